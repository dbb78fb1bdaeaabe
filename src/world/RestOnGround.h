#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

#include <optional>

namespace cd {

class GameObject;

// A stopped weapon whose colliders are off falls through everything. This lets it fall
// only as far as the ground below the point where it stopped, and leaves it lying there
// on its flat side; with no ground below (it stopped past the arena's edge), it is
// removed once it has fallen out of sight.
class RestOnGround : public Component {
public:
    // Starts the fall of a weapon whose colliders have just gone off; once per weapon.
    // `flatSide` is the weapon's own axis that ends up pointing up (or down), and
    // `restHeight` how high its origin then lies above the ground.
    static void beginFor(GameObject& weapon, Vec3 flatSide, float restHeight);

    static constexpr float lostDepth = 30.0f; // below its stopping point, when no ground is found

    static void describe(ClassBuilder<RestOnGround>&) {}

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void layFlat();

    Vec3 flatSide_{axis::right};
    float restHeight_ = 0.0f;
    std::optional<float> groundHeight_;
    float stopHeight_ = 0.0f;
    bool resting_ = false;
};

} // namespace cd
