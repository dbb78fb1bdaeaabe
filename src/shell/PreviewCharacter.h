#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

struct PreviewAnimation;

// A character of the animation preview: plays what the preview asks on its own Animator,
// holds the matching weapon, and plays a one-shot animation again after a pause so that
// it can be watched more than once. It receives the clips' events in place of the
// level's player controller: the throws let go of the weapon, the strike shows its spark
// while it is on, and the strike's start and end need nothing.
class PreviewCharacter : public Component {
public:
    // Seconds between the starts of a one-shot animation's repeats.
    float repeatSeconds = 2.0f;

    void play(const PreviewAnimation& animation);
    const std::string& heldWeapon() const { return heldWeapon_; }

    void ThrowWeapon();
    void ThrowShield();
    void MeleeAttackStartedEvent() {}
    void MeleeAttackOn() { showStrike(true); }
    void MeleeAttackOff() { showStrike(false); }
    void MeleeAttackEndedEvent() {}

    static void describe(ClassBuilder<PreviewCharacter>& c);

protected:
    void update() override;

private:
    void restart();
    void hold(const std::string& weapon);
    void showStrike(bool shown);

    std::string state_;
    std::string heldWeapon_;
    bool loops_ = true;
    float sinceStart_ = 0.0f;
};

} // namespace cd
