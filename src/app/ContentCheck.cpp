/*
 * Builds each scene and template in turn, walks its object tree and gathers into one Findings the
 * sound names it asks for, the sound registries it holds and the level starts it offers. What can
 * be judged on the spot goes straight into the problem list. Sounds and level starts are compared
 * only after the last template, because a registry may turn up later than the objects that use its
 * sounds. A failed load adds its message and the run goes on, so one pass reports as much as it
 * can.
 */
#include "app/ContentCheck.h"

#include "app/TranslationCheck.h"

#include "audio/SoundManager.h"
#include "core/LevelName.h"
#include "meta/LevelButton.h"
#include "meta/LevelButtonController.h"
#include "platform/anim/AnimationValidation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/Translations.h"
#include "platform/render/Material.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "shell/SceneNames.h"

#include <algorithm>
#include <set>

namespace cd {

namespace {

// Sound names that components play from code rather than from scene data.
const char* const soundsPlayedByCode[] = {"Button",        "MainTheme",     "InGameMusic", "WeaponThrow01",
                                          "WeaponThrow02", "WeaponThrow03", "EnemyHit02",  "EnemyHit03",
                                          "Hammer",        "FrostAxe",      "FireAxe"};

// A stop names its sound just as a play does, so a wrong name in either is caught.
bool playsSound(std::string_view operation) { return operation == "PlaySound" || operation == "StopSound"; }

// A sound name some content asks for, and where.
struct SoundUse {
    // Both strings are copies: the scene they were read from is already gone when checkSounds
    // compares them.
    std::string name;
    std::string where;
};

// A scene some content starts, and where.
struct SceneUse {
    std::string scene;
    std::string where;
};

struct Findings {
    std::vector<std::string> problems;
    std::vector<SceneUse> starts; // level starts of buttons and map markers
    bool inScenes = true;         // a template's markers get their levels from the scene
    std::set<std::string> registered; // every name of every sound registry found
    // Kept apart from `registered`, since a SoundManager with an empty list counts as found and
    // then gets one line for each missing name.
    bool sawRegistry = false;
    std::vector<SoundUse> uses;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Visits the object, then its children depth first. `path` is the chain of object names from the
// root, joined with slashes, and serves only to tell the reader where a finding sits.
void collect(const GameObject& object, const std::string& path, const std::string& file, Findings& out)
{
    if (const auto* manager = object.getComponent<SoundManager>()) {
        out.sawRegistry = true;
        for (const Sound& sound : manager->sounds) out.registered.insert(sound.name);
    }
    for (const Button* button : object.getComponents<Button>()) {
        for (const OperationBinding& binding : button->onClick) {
            // get_if gives null when the argument holds another type, so a sound operation without
            // a text argument, or a StartLevel without an int, records nothing here.
            const auto* name = std::get_if<std::string>(&binding.argument);
            if (playsSound(binding.operation) && name) out.uses.push_back({*name, file + ": " + inQuotes(path) + ", button"});
            const auto* level = std::get_if<int>(&binding.argument);
            if (binding.operation == "StartLevel" && level && out.inScenes)
                out.starts.push_back({levelSceneName(*level), file + ": " + inQuotes(path) + ", button StartLevel " + std::to_string(*level)});
        }
    }
    // A 3D marker loads the scene named like the object its tap hits; a panel marker
    // stands for its level's number.
    const auto* marker = out.inScenes ? object.getComponent<LevelButton>() : nullptr;
    if (marker) {
        // The collider may sit on another object than the marker, and its object's name is what
        // counts as the scene to load. That name is recorded as the start even when it disagrees
        // with the marker's level, so a wrong name can bring two lines: one for the mismatch here
        // and one from checkLevelStarts if no such scene exists.
        const std::string hit = marker->sphereCollider ? marker->sphereCollider->gameObject().name() : object.name();
        out.starts.push_back({hit, file + ": " + inQuotes(path) + ", LevelButton"});
        if (hit != levelSceneName(marker->level))
            out.problems.push_back(file + ": " + inQuotes(path) + ", LevelButton: level " + std::to_string(marker->level) +
                                   " is tapped as " + inQuotes(hit));
    }
    const auto* listMarker = out.inScenes ? object.getComponent<LevelButtonController>() : nullptr;
    if (listMarker) out.starts.push_back({levelSceneName(listMarker->level), file + ": " + inQuotes(path) + ", LevelButtonController"});
    for (const Animator* animator : object.getComponents<Animator>()) {
        const AnimatorController* controller = animator->controller().get();
        if (!controller) continue;
        // Clips are walked once per animator, not once per controller: three objects sharing a
        // controller with one unknown sound give three lines, each naming its own object.
        for (const auto& clip : controller->clips())
            for (const auto& event : clip.events) {
                const auto* name = std::get_if<std::string>(&event.argument);
                if (playsSound(event.function) && name)
                    out.uses.push_back({*name, controller->file() + ": clip " + inQuotes(clip.name) + " (on " + inQuotes(path) + ")"});
            }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        collect(child, path + "/" + child.name(), file, out);
    }
}

void checkObject(const GameObject& root, const std::string& file, Findings& out)
{
    for (std::string& line : validateAnimationEvents(root)) out.problems.push_back(file + ": " + line);
    collect(root, root.name(), file, out);
}

void checkSounds(Findings& out)
{
    // Without a registry every name would be reported as missing, so a single line stands for them
    // all.
    if (!out.sawRegistry) {
        out.problems.push_back("no scene holds a \"SoundManager\" with a sound registry");
        return;
    }
    for (const char* name : soundsPlayedByCode)
        if (!out.registered.count(name)) out.problems.push_back("the sound registry has no " + inQuotes(name) + ", which the game plays");
    for (const SoundUse& use : out.uses)
        if (!out.registered.count(use.name)) out.problems.push_back(use.where + ": the sound registry has no " + inQuotes(use.name));
}

void checkLevelStarts(const ContentLibrary& content, Findings& out)
{
    for (const SceneUse& start : out.starts)
        if (!content.hasScene(start.scene)) out.problems.push_back(start.where + ": starts " + inQuotes(start.scene) + ", which has no scene");
}

// The end screen's next level is the level after the played one; only the last level
// leads to the chapter overview instead, so a gap would end the game early.
void checkNextLevels(const ContentLibrary& content, Findings& out)
{
    std::vector<int> levels;
    // The number must turn back into the very same name. A scene whose name yields a number but is
    // spelled differently from levelSceneName is no level here and cannot raise `last`.
    for (const std::string& name : content.sceneNames())
        if (auto number = levelNumberOfScene(name); number && levelSceneName(*number) == name) levels.push_back(*number);
    // max_element on an empty list returns its end, which must not be dereferenced below.
    if (levels.empty()) return;
    const int last = *std::max_element(levels.begin(), levels.end());
    for (int level : levels) {
        const std::string next = levelSceneName(level + 1);
        // With levels 1, 2 and 4, `last` is 4: level 2 is reported because 3 has no scene, while
        // level 4 is exempt as the last one.
        if (level < last && !content.hasScene(next))
            out.problems.push_back((content.root() / "scenes" / (levelSceneName(level) + ".json")).string() + ": NextLevel leads to " +
                                   inQuotes(next) + ", which has no scene");
    }
}

// Looks up each controller by name only for the error text; the controller itself is not used.
// This also covers controllers that no scene or template refers to.
void checkControllers(Findings& out)
{
    AnimatorControllerLibrary& controllers = AnimatorControllerLibrary::instance();
    for (const std::string& name : controllers.names()) {
        std::string error;
        if (!controllers.find(name, error)) out.problems.push_back(error);
    }
}

} // namespace

std::vector<std::string> checkContent(const std::filesystem::path& contentRoot)
{
    Findings found;
    ContentLibrary content(contentRoot);
    // The library is shared by the whole process, so it is pointed at this content's folder before
    // checkControllers asks it for names.
    AnimatorControllerLibrary::instance().setFolder(content.root() / "animations");
    if (auto error = content.loadBuildList()) found.problems.push_back(*error);
    if (auto error = MaterialLibrary::instance().loadFrom(content.root())) found.problems.push_back(*error);
    if (auto error = TranslationLibrary::instance().loadFrom(content.root())) found.problems.push_back(*error);
    TranslationCheck translations;
    checkControllers(found);

    for (const std::string& name : content.sceneNames()) {
        BuiltScene scene = content.buildScene(name);
        const std::string file = (content.root() / "scenes" / (name + ".json")).string();
        // A scene that failed to build adds nothing but its error. If it held the only registry,
        // checkSounds will also report that none was found.
        if (!scene.ok()) {
            found.problems.push_back(scene.error);
            continue;
        }
        for (const auto& root : scene.roots) {
            checkObject(*root, file, found);
            translations.check(*root, file, found.problems);
        }
    }
    // Must stay between the two loops. From here on collect skips markers and StartLevel buttons,
    // but still gathers sounds and registries from templates.
    found.inScenes = false;
    for (const std::string& name : content.templateNames()) {
        std::string error;
        auto made = content.findTemplate(name, error);
        if (!made) {
            found.problems.push_back(error);
            continue;
        }
        checkObject(made->original(), (content.root() / "templates" / (name + ".json")).string(), found);
    }
    // Compares the build list with the files on disk, separately from the loop over sceneNames
    // above.
    for (const std::string& name : content.buildList())
        if (!std::filesystem::exists(content.root() / "scenes" / (name + ".json")))
            found.problems.push_back((content.root() / "build.json").string() + ": the scene " + inQuotes(name) + " has no file scenes/" + name + ".json");
    checkSounds(found);
    checkLevelStarts(content, found);
    checkNextLevels(content, found);
    return found.problems;
}

} // namespace cd
