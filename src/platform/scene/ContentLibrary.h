#pragma once

#include "platform/engine/SceneSource.h"
#include "platform/scene/Template.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class Value;
struct AssembledObjects;
struct ParsedFile;

// The game's content folder: the build list, scenes, and templates, all JSON.
//
//   content/build.json            {"scenes": ["Launch", "MainMenu", ...]}
//   content/scenes/NAME.json      {"include": "Base", "objects": [ object, ... ]}
//   content/templates/NAME.json   one object
//
// An object is {"name", "tag", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": "Class", field: value, ...}], "children": [...]},
// or {"template": "NAME", ...} for a copy of a template with overrides. A component may
// also say "enabled": false to start switched off (a strike volume a behaviour turns on). Overrides and
// an including scene merge into what they build on: a component of the same type gets
// its fields replaced, a child (or top-level object) of the same name is merged
// recursively, anything else is added.
//
// References are object paths: from the top of the scene ("Canvas/Panel"), or inside a
// template from its own top object ("Blade/Trail"; "" is the top object itself).
//
// Any broken file, field, type, reference or template fails the whole load with one
// message that names the file, the object path, the component and the field.
class ContentLibrary final : public SceneSource {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary() override;

    // Reads build.json; returns the error if it is missing or broken (then the list is empty).
    std::optional<std::string> loadBuildList();
    const std::vector<std::string>& buildList() const override { return buildList_; }
    BuiltScene buildScene(std::string_view name) override;
    bool hasScene(std::string_view name) const override;

    // Builds a scene from JSON text instead of a file (tests, the fuzzer). `fileLabel`
    // stands for the file name in messages.
    BuiltScene buildSceneFromText(std::string_view text, std::string_view fileLabel);

    // The template of that name, built once and kept; null and `error` if it is broken.
    std::shared_ptr<const Template> findTemplate(std::string_view name, std::string& error);

    const std::filesystem::path& root() const { return root_; }
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> templateNames() const;

    // Where the game's own content lives when no --content is given.
    static std::filesystem::path builtInRoot();

private:
    friend class SceneAssembler;
    const ParsedFile* readFile(const std::filesystem::path& path, std::string& error);
    using AssembledByName = std::map<std::string, std::unique_ptr<const AssembledObjects>, std::less<>>;

    std::filesystem::path root_;
    std::vector<std::string> buildList_;
    // Every file read, kept: the descriptions below point into them.
    std::map<std::filesystem::path, std::unique_ptr<const ParsedFile>> parsedFiles_;
    // Scene and template files with their includes, templates and overrides merged, as
    // first assembled: later loads build from these instead of reading the files again.
    AssembledByName assembledScenes_, assembledTemplates_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::set<std::string, std::less<>> templatesBeingBuilt_;
};

// True for names that may become file names: letters, digits, '_', '-', '.', not starting with '.'.
bool isSafeContentName(std::string_view name);

} // namespace cd
