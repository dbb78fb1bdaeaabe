#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class GameObject;

// A scene built but not yet in the world: either its top-level objects, or the error
// that kept it from loading (and then nothing of it exists).
struct BuiltScene {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Where the world gets its scenes from: the content folder in the game, fixtures in tests.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Scene names in build order; a scene's build index is its place in this list.
    virtual const std::vector<std::string>& buildList() const = 0;
    virtual BuiltScene buildScene(std::string_view name) = 0;
    // Whether a scene of that name is there to build (in the build list or not).
    virtual bool hasScene(std::string_view name) const = 0;
};

} // namespace cd
