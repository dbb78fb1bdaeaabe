#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <cstdint>
#include <unordered_set>

namespace cd {

class BoxCollider;
class SphereCollider;

// An explosive crate, a tool for the player: anything but the ground sets it off. It
// shakes the camera, shows its blast, pushes the rigid bodies around it away and opens
// its blast volume (carrying the crate's tag) until both colliders go off 0.5 s later.
// It keeps no exploded flag: every touch in that half second sets it off again, except
// by what was made after it first went off (the coins of the foes it killed, the pieces
// of the props it broke), which would otherwise keep feeding it from inside. Each repeat
// shakes again, but pushes only bodies its earlier blasts did not: a coin caught in a
// dozen repeats would leave the arena at tens of metres a second.
class ExplosiveCrate : public Component {
public:
    Ref<BoxCollider> boxCollider;
    Ref<SphereCollider> sphereCollider;
    Ref<GameObject> explosiveEffect;
    Ref<GameObject> explosiveCrate;
    float radius = 0.0f;
    float power = 0.0f;

    static constexpr float upwardModifier = 3.0f;
    static constexpr float blastSeconds = 0.5f;

    static void describe(ClassBuilder<ExplosiveCrate>& c);

protected:
    void start() override;
    void onContactEnter(const ContactInfo& contact) override;
    void onTriggerEnter(Collider& other) override;

private:
    bool setsItOff(const GameObject& other, std::string_view tag) const;
    void explode();
    void pushBodiesAround();
    Routine shutDownLater();

    std::uint64_t newestBeforeBlast_ = 0; // creation order of the newest object when it first went off
    std::unordered_set<std::uint64_t> pushed_; // creation orders of the objects its blasts pushed
};

} // namespace cd
