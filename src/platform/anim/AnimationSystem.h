#pragma once

#include <cstddef>
#include <vector>

namespace cd {

class Animator;
class World;

// Steps every enabled Animator of one world in the frame's Animation phase (after
// routines, before late steps), so that late steps see this frame's poses and event
// handlers run at a fixed point of the frame. Create it after the World and destroy it
// before; it makes itself known as world.service<AnimationSystem>().
class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Animators join when enabled and leave when disabled.
    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t animatorCount() const;

    // One step: scaled animators get `scaledSeconds`, unscaled ones the frame's real time.
    void step(float scaledSeconds);

private:
    World& world_;
    int hook_ = 0;
    std::vector<Animator*> animators_;
    bool stepping_ = false;
};

} // namespace cd
