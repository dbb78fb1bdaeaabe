/*
 * Replays a chosen animation on the character's Animator and keeps the weapon models and strike
 * spark in step with it. play() stores the request and restart() puts it on stage; update() calls
 * restart() again for one-shot animations. Clip events change only what is visible, never the
 * stored request, so each repeat begins with the weapon back in the hand.
 */
#include "shell/PreviewCharacter.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "shell/AnimationPreview.h"

#include <string_view>
#include <utility>

namespace cd {

namespace {

// Where the character template keeps each weapon it can hold.
constexpr std::pair<std::string_view, std::string_view> weaponModels[] = {
    {"Axe", "Body/Torso/ArmR/ForearmR/HandR/Grip/Axe"},
    {"FrostAxe", "Body/Torso/ArmR/ForearmR/HandR/Grip/FrostAxe"},
    {"FireAxe", "Body/Torso/ArmR/ForearmR/HandR/Grip/FireAxe"},
    {"Hammer", "Body/Torso/ArmR/ForearmR/HandR/Grip/Hammer"},
    {"Sword", "Body/Torso/ArmR/ForearmR/HandR/Grip/Sword"},
    {"MeleeWeapon", "Body/Torso/ArmR/ForearmR/HandR/Grip/MeleeWeapon"},
    {"Shield", "Body/Torso/ArmL/ForearmL/HandL/Shield"},
};

} // namespace

void PreviewCharacter::describe(ClassBuilder<PreviewCharacter>& c)
{
    c.field("repeatSeconds", &PreviewCharacter::repeatSeconds)
        .operation("ThrowWeapon", &PreviewCharacter::ThrowWeapon)
        .operation("ThrowShield", &PreviewCharacter::ThrowShield)
        .operation("MeleeAttackStartedEvent", &PreviewCharacter::MeleeAttackStartedEvent)
        .operation("MeleeAttackOn", &PreviewCharacter::MeleeAttackOn)
        .operation("MeleeAttackOff", &PreviewCharacter::MeleeAttackOff)
        .operation("MeleeAttackEndedEvent", &PreviewCharacter::MeleeAttackEndedEvent);
}

// Copies the request into members, so later repeats do not need `animation`. A new request
// replaces the current one at once and resets the repeat timer.
void PreviewCharacter::play(const PreviewAnimation& animation)
{
    state_ = std::string(animation.state);
    heldWeapon_ = std::string(animation.heldWeapon);
    loops_ = animation.loops;
    restart();
}

void PreviewCharacter::update()
{
    // Looping animations need no replay, and before the first play() there is no state to start.
    if (loops_ || state_.empty()) return;
    sinceStart_ += world().time().deltaTime();
    // The time counts from the start of the animation, not its end: at the default 2 seconds, a
    // clip of 0.5 seconds is followed by a pause of about 1.5.
    if (sinceStart_ >= repeatSeconds) restart();
}

void PreviewCharacter::restart()
{
    sinceStart_ = 0.0f;
    hold(heldWeapon_);
    // A clip cut off between MeleeAttackOn and MeleeAttackOff would otherwise leave its spark
    // showing.
    showStrike(false);
    if (auto* animator = getComponent<Animator>()) animator->play(state_);
}

// The weapon leaves the hand at the release frame, as a thrown one would.
void PreviewCharacter::ThrowWeapon() { hold({}); }
void PreviewCharacter::ThrowShield() { hold({}); }

void PreviewCharacter::hold(const std::string& weapon)
{
    // Visits every model, so at most one listed weapon is shown. A name that is not in the table
    // empties both hands, which is how the throws let go; models this character lacks are skipped.
    for (const auto& [name, path] : weaponModels)
        if (GameObject* model = gameObject().findChild(path)) model->setActive(name == weapon);
}

void PreviewCharacter::showStrike(bool shown)
{
    if (GameObject* strike = gameObject().findChild("MeleeAttack/Strike")) strike->setActive(shown);
}

} // namespace cd
