/*
 * Keeps a list of the animators of one world and advances them from a hook in the frame's
 * Animation phase. Animators enter and leave the list through the world's service lookup, even in
 * the middle of a step, so the step walks by index and treats null slots as gone.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace cd {

AnimationSystem::AnimationSystem(World& world) : world_(world)
{
    world_.provide<AnimationSystem>(this);
    hook_ = world_.addHook(FramePhase::Animation, [this](float seconds) { step(seconds); });
    // Animators enabled before the system existed.
    world_.forEachObject([this](GameObject& o) {
        // An animator found here may also add itself later; add() ignores duplicates, so it is
        // still stepped once a frame.
        for (Animator* a : o.getComponents<Animator>())
            if (a->isActiveAndEnabled()) add(*a);
    });
}

AnimationSystem::~AnimationSystem()
{
    world_.removeHook(hook_);
    // Withdraws the service only if it is still this one, so a system provided later stays
    // registered.
    if (world_.service<AnimationSystem>() == this) world_.provide<AnimationSystem>(nullptr);
}

void AnimationSystem::add(Animator& animator)
{
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator)
{
    // Erasing during a step would shift later animators under the walking index and skip one.
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (stepping_)
        *it = nullptr; // compacted when the step ends
    else
        animators_.erase(it);
}

std::size_t AnimationSystem::animatorCount() const
{
    return std::size_t(std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimationSystem::step(float scaledSeconds)
{
    // Real time is capped, so a long stall does not throw unscaled animators far ahead.
    const float unscaled = std::min(world_.time().unscaledDeltaTime(), Time::maximumDeltaTime);
    stepping_ = true;
    // Animators enabled by event handlers during this walk wait for the next step.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled()) a->advance(a->unscaledTime() ? unscaled : scaledSeconds);
    }
    stepping_ = false;
    std::erase(animators_, nullptr);
}

} // namespace cd
