/*
 * Builds a small level as JSON text and runs it, for tests of the level's rules. A test fills a
 * LevelSetup; loadLevel turns it into a scene with levelSceneJson, loads it and runs one frame,
 * after which the accessors find components by path and the touch helpers play throws. The order
 * of the weapon kinds is shared by the stock, the name tables and the generated fields, and the
 * helpers look up the object names written in the JSON, so a rename or reorder has to be made in
 * all these places.
 */
#pragma once

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "core/PlayerWeapons.h"
#include "platform/anim/Animator.h"
#include "platform/input/Touchpad.h"
#include "platform/packages/EnergyPool.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace cd::test {

// What a small level scene holds. Counts are in the kind order of the weapon bar.
struct LevelSetup {
    // Tests fill this with designated initializers such as {.axe = 3, .enemies = 0, .threeStars =
    // 3}, which C++ accepts only in declaration order, so moving a field can stop them compiling.
    int axe = 0, hammer = 0, sword = 0, frostAxe = 0, fireAxe = 0, shield = 0, meleeWeapon = 0;
    int enemies = 1;
    int twoStars = 1, threeStars = 3, spawnDecider = 2;
    bool gameOnHold = false;
    std::string weaponOnUse{};   // "" leaves the first selection to the inventory
    std::set<std::string> omit{}; // top-level objects left out ("Player", "Touchpad", ...)
    bool axeButtonShown = false; // the scene's own visibility of the axe button
};

// Used for object names: kind k has the button "Canvas/Bar/" + kindNames[k] and, except for the
// last, the thrown template "Thrown" + kindNames[k].
inline const char* const kindNames[] = {"Axe", "Hammer", "Sword", "FrostAxe", "FireAxe", "Shield", "MeleeWeapon"};
// Stem of the PlayerWeapons fields: "axe" yields axe, axeButton, axeText, axeSelected, axeDisabled
// and _axe.
inline const char* const kindFields[] = {"axe", "hammer", "sword", "frostAxe", "fireAxe", "shield", "meleeWeapon"};
// The character's hand model of each kind, in the same order.
inline const char* const handModels[] = {"AxeModel", "HammerModel", "SwordModel", "FrostAxeModel",
                                         "FireAxeModel", "ShieldModel", "MeleeModel"};

// The scene as JSON text. The player comes before the level manager, and the inventory
// before the manager on their object, so only the start order puts them right. The
// player has the joints the character's animation poses ("Body/Torso/ArmR", ...).
inline std::string levelSceneJson(const LevelSetup& s)
{
    // Must follow the order of kindNames and kindFields, since the loop below pairs them by index;
    // a swap would give one kind another's count.
    const std::array<int, 7> stock = {s.axe, s.hammer, s.sword, s.frostAxe, s.fireAxe, s.shield, s.meleeWeapon};
    // Asked only for Player, Touchpad, LifeSystem-Classic, SoundManager and DialogBox; another
    // name in omit changes nothing. Touchpad is a child of Canvas, not a root object.
    auto kept = [&](const char* name) { return !s.omit.count(name); };
    // Adds the quotes but escapes nothing, so names and weaponOnUse must be free of quotes and
    // backslashes.
    auto q = [](const std::string& text) { return "\"" + text + "\""; };
    std::string objects;
    // Puts the comma before each object but the first, so the list stays valid JSON whichever
    // objects are omitted.
    auto add = [&](const std::string& object) { objects += (objects.empty() ? "" : ",\n") + object; };

    if (kept("Player")) {
        std::string models;
        for (const char* model : handModels) models += std::string(",{\"name\": ") + q(model) + ", \"active\": false}";
        add(R"({"name": "Player", "components": [{"type": "Animator", "controller": "Player"},
              {"type": "PlayerController", "target": "Target", "meleeTarget": "MeleeTarget",
               "weaponSpawnPosition": "Player/WeaponSpawn",
               "playerWeaponAxe": "Player/AxeModel", "playerWeaponAxeFrost": "Player/FrostAxeModel",
               "playerWeaponAxeFire": "Player/FireAxeModel", "playerWeaponShield": "Player/ShieldModel",
               "playerWeaponSword": "Player/SwordModel", "playerWeaponHammer": "Player/HammerModel",
               "playerWeaponMelee": "Player/MeleeModel", "meleeAttackCollider": "Player/MeleeVolume",
               "meleeAttackParticle": "Player/MeleeEffect"}],
            "children": [{"name": "WeaponSpawn", "position": [0.5, 1.5, 1], "rotation": [0, 30, 0]},
                         {"name": "MeleeVolume", "position": [0, 1, 1], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1}]},
                         {"name": "MeleeEffect", "active": false},
                         {"name": "Body", "children": [{"name": "Torso", "children": [{"name": "Head"},
                             {"name": "ArmR", "children": [{"name": "ForearmR"}]}, {"name": "ArmL", "children": [{"name": "ForearmL"}]}]}]})" +
            models + "]}");
    }

    std::string weapons = R"({"type": "PlayerWeapons")";
    for (int k = 0; k < 7; ++k) {
        const std::string f = kindFields[k];
        weapons += ", " + q(f) + ": " + std::to_string(stock[std::size_t(k)]);
        weapons += ", " + q(f + "Button") + ": " + q("Canvas/Bar/" + std::string(kindNames[k]));
        weapons += ", " + q(f + "Text") + ": " + q("Canvas/Bar/" + std::string(kindNames[k]) + "/Count");
        weapons += ", " + q(f + "Selected") + ": " + q("Canvas/Bar/" + std::string(kindNames[k]) + "/Selected");
        weapons += ", " + q(f + "Disabled") + ": " + q("Canvas/Bar/" + std::string(kindNames[k]) + "/Disabled");
        // Kinds 0 to 5 name a thrown template, for example "_hammer": "ThrownHammer"; kind 6,
        // MeleeWeapon, gets no such field.
        if (k < 6) weapons += ", " + q("_" + f) + ": " + q("Thrown" + std::string(kindNames[k]));
    }
    // Left out when empty, so the component keeps its own default instead of being given an empty
    // string.
    if (!s.weaponOnUse.empty()) weapons += R"(, "WeaponOnUse": )" + q(s.weaponOnUse);
    weapons += "}";
    add(R"({"name": "GameManager", "components": [)" + weapons + R"(,
          {"type": "GameManager", "twoStars": )" + std::to_string(s.twoStars) + R"(, "threeStars": )" + std::to_string(s.threeStars) +
        R"(, "spawnDecider": )" + std::to_string(s.spawnDecider) + R"(, "gameOnHold": )" + (s.gameOnHold ? "true" : "false") + R"(,
           "chestObject": "Chest", "levelCompletedUI": "Canvas/LevelCompleted", "secondChanceUI": "Canvas/SecondChance",
           "levelFailedUI": "Canvas/LevelFailed", "playerDiedUI": "Canvas/PlayerDied", "NotEnoughEnergy": "Canvas/NotEnoughEnergy",
           "secondStarIcon": "Canvas/LevelCompleted/SecondStar", "secondStarSplash": "Canvas/LevelCompleted/SecondSplash",
           "thirdStarIcon": "Canvas/LevelCompleted/ThirdStar", "thirdStarSplash": "Canvas/LevelCompleted/ThirdSplash",
           "secondChanceIndicator": "Canvas/SecondChance/Indicator", "cooldownText": "Canvas/SecondChance/Digit"},
          {"type": "PlayerUpgrades", "aimParticle": "AimTrail"}]})");

    std::string bar;
    for (int k = 0; k < 7; ++k) {
        // Buttons start hidden, except the axe's on request, so a visible button of another kind
        // was shown by the running level.
        const bool shown = k == 0 && s.axeButtonShown;
        bar += std::string(k ? "," : "") + R"({"name": )" + q(kindNames[k]) + R"(, "active": )" + (shown ? "true" : "false") +
               R"(, "children": [{"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                                {"name": "Selected", "active": false}, {"name": "Disabled", "active": false}]})";
    }
    std::string canvas = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    // The pad spans the full width and half the height. Its entry ends in a comma, which is right
    // because Bar follows in any case.
    if (kept("Touchpad"))
        canvas += R"({"name": "Touchpad", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}, {"type": "Touchpad"}]},)";
    canvas += R"({"name": "Bar", "children": [)" + bar + R"(]},
        {"name": "LevelCompleted", "active": false, "children": [{"name": "SecondStar", "active": false}, {"name": "SecondSplash", "active": false},
                                                                 {"name": "ThirdStar", "active": false}, {"name": "ThirdSplash", "active": false}]},
        {"name": "SecondChance", "active": false, "children": [
            {"name": "Indicator", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Digit", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]},
        {"name": "LevelFailed", "active": false}, {"name": "PlayerDied", "active": false}, {"name": "NotEnoughEnergy", "active": false}]})";
    add(canvas);

    add(R"({"name": "AimTrail", "components": [{"type": "ParticleSystem"}]})");
    add(R"({"name": "Target", "active": false})");
    add(R"({"name": "MeleeTarget", "active": false})");
    add(R"({"name": "AimPosition", "position": [0, 1, 12]})");
    add(R"({"name": "Chest", "active": false})");
    if (kept("LifeSystem-Classic")) add(R"({"name": "LifeSystem-Classic", "components": [{"type": "EnergyPool", "maximumEnergy": 5}]})");
    if (kept("SoundManager")) add(R"({"name": "SoundManager", "components": [{"type": "SoundManager"}]})");
    if (kept("DialogBox")) add(R"({"name": "DialogBox", "components": [{"type": "Animator", "controller": "TestDialogBox"}]})");
    for (int e = 0; e < s.enemies; ++e) add(R"({"name": "Enemy)" + std::to_string(e + 1) + R"(", "tag": "Enemy", "position": [0, 0, 10]})");
    add(R"({"name": "DeadEnemy", "tag": "Enemy", "active": false})"); // inactive: not counted
    return "{\"objects\": [\n" + objects + "\n]}";
}

// A level on the real platform: the fixture folder gives the build list and the thrown
// weapon templates ("ThrownAxe", ...); the character's controller is the game's own.
class LevelTest : public ::testing::Test {
protected:
    // Has to lie inside the Touchpad rectangle of the scene, which covers half the screen height;
    // change the two together.
    static constexpr Vec2 onTouchpad{0.5f, 0.75f};

    LevelTest() : game(std::filesystem::path(COPPERDRAKE_TEST_FIXTURES) / "core")
    {
        // The library is one shared instance, so what is set here outlasts the fixture; each new
        // fixture sets the same values again.
        AnimatorControllerLibrary& controllers = AnimatorControllerLibrary::instance();
        controllers.setFolder(ContentLibrary::builtInRoot() / "animations");
        std::string error;
        // The trigger moves Shown to Leaving, which has no way out, so a test can still see that
        // state frames later.
        controllers.addFromText("TestDialogBox", R"({"parameters": [{"name": "GameStarting", "type": "trigger"}],
            "states": [{"name": "Shown"}, {"name": "Leaving"}],
            "transitions": [{"from": "Shown", "to": "Leaving", "conditions": [{"parameter": "GameStarting"}]}]})",
                                "TestDialogBox.json", error);
        // Fatal gtest assertions cannot be used in a constructor, so a bad controller text is
        // reported by throwing.
        if (!error.empty()) throw std::runtime_error(error);
    }

    // Loads the setup as the scene `name` and runs its first frame (the start steps).
    void loadLevel(const LevelSetup& setup, const std::string& name = "Level003")
    {
        game.addScene(name, levelSceneJson(setup));
        const std::string error = game.load(name);
        // On a load error this returns from loadLevel only, before the first frame is run.
        ASSERT_EQ(error, "");
        game.step();
    }

    // Looked up by path at each call, so it yields the current scene's component even after a
    // reload; a reference kept across a load belongs to the old run.
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    PlayerWeapons& weapons() const { return game.component<PlayerWeapons>("GameManager"); }
    PlayerUpgrades& upgrades() const { return game.component<PlayerUpgrades>("GameManager"); }
    PlayerController& player() const { return game.component<PlayerController>("Player"); }
    Animator& playerAnimator() const { return game.component<Animator>("Player"); }

    // Finger down on the touchpad, held for `heldSeconds`, lifted; one frame after the lift.
    void aimAndLift(float heldSeconds = 0.1f)
    {
        game.fingerDown(onTouchpad);
        game.stepSeconds(heldSeconds);
        game.fingerUp(onTouchpad);
        // One more frame, so that the lift is handled before the caller looks; tests measure the
        // hold-off from here.
        game.step();
    }
    // A whole throw: aim, lift, and wait out the release and the input cooldown.
    void throwOnce()
    {
        aimAndLift();
        game.stepSeconds(0.4f);
    }

    // Top-level objects with this name (copies made at run time).
    std::vector<GameObject*> objectsNamed(std::string_view name) const
    {
        std::vector<GameObject*> found;
        for (std::size_t i = 0; i < game.world->rootCount(); ++i) {
            GameObject& root = game.world->root(i);
            // An object marked for removal can still be in the root list, so it is filtered out.
            if (root.name() == name && !root.isBeingRemoved()) found.push_back(&root);
        }
        return found;
    }
    // Names of the visible models in handModels order, joined by spaces, or "" for none, so one
    // comparison also catches a model that should be hidden.
    std::string shownHandModels() const
    {
        std::string shown;
        for (const char* model : handModels)
            if (game.shown("Player/" + std::string(model))) shown += (shown.empty() ? "" : " ") + std::string(model);
        return shown;
    }
    // The same for a child of the weapon buttons: marker "Selected" yields "Axe" when only the
    // axe's is shown.
    std::string shownMarkers(const char* marker) const
    {
        std::string shown;
        for (const char* kind : kindNames)
            if (game.shown("Canvas/Bar/" + std::string(kind) + "/" + marker)) shown += (shown.empty() ? "" : " ") + std::string(kind);
        return shown;
    }
    std::string label(std::string_view path) const { return game.component<Text>(path).text; }
    // Counts lines, not matches: a line holding the fragment twice adds one, and an empty fragment
    // matches each line. No check here tells errors from other lines.
    int errorLinesMentioning(std::string_view fragment) const
    {
        int n = 0;
        for (const std::string& line : game.log.lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    GameHarness game;
};

} // namespace cd::test
