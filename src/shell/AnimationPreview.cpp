/*
 * Steps through a fixed table of animations and plays the current one on each character of a
 * group. start, Next and Previous only work out an index; show stores it, plays the row and
 * rewrites the label, so the three stay in agreement.
 */
#include "shell/AnimationPreview.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "shell/PreviewCharacter.h"

#include <string>

namespace cd {

// The size is also part of the header's declaration, so adding a row means changing both. Rows may
// share a state: the five that play "Aim" differ only in the weapon held.
const std::array<PreviewAnimation, 13> previewAnimations{{
    {"Idle", "Idle", "Axe", true},
    {"Aim: Axe", "Aim", "Axe", true},
    {"Aim: Fire Axe", "Aim", "FireAxe", true},
    {"Aim: Frost Axe", "Aim", "FrostAxe", true},
    {"Aim: Hammer", "Aim", "Hammer", true},
    {"Aim: Sword", "Aim", "Sword", true},
    {"Aim: Shield", "AimShield", "Shield", true},
    {"Aim: Mace", "AimMelee", "MeleeWeapon", true},
    {"Throw: Axe", "Throw", "Axe", false},
    {"Throw: Hammer", "Throw", "Hammer", false},
    {"Shield Throw", "ThrowShield", "Shield", false},
    {"Melee Strike", "MeleeAttack", "MeleeWeapon", false},
    {"Death", "Death", "", false},
}};

void AnimationPreview::describe(ClassBuilder<AnimationPreview>& c)
{
    c.field("playerGroup", &AnimationPreview::playerGroup)
        .field("animationName", &AnimationPreview::animationName)
        .field("startAnimation", &AnimationPreview::startAnimation)
        .operation("Next", &AnimationPreview::Next)
        .operation("Previous", &AnimationPreview::Previous);
}

void AnimationPreview::start()
{
    // The negative test comes before the cast, which would turn -1 into a huge index. Places 0 to
    // 12 are valid; 13 logs the warning and shows place 0.
    if (startAnimation < 0 || std::size_t(startAnimation) >= previewAnimations.size()) {
        world().log().warning("AnimationPreview: startAnimation " + std::to_string(startAnimation) + " is not 0 to " +
                              std::to_string(previewAnimations.size() - 1) + "; showing the first");
        startAnimation = 0;
    }
    show(std::size_t(startAnimation));
}

void AnimationPreview::Next() { show((current_ + 1) % previewAnimations.size()); }

// Adding the size less one avoids going below zero in an unsigned type: from 0, (0 + 12) % 13
// gives 12, the last row.
void AnimationPreview::Previous() { show((current_ + previewAnimations.size() - 1) % previewAnimations.size()); }

void AnimationPreview::show(std::size_t index)
{
    current_ = index;
    const PreviewAnimation& animation = previewAnimations[index];
    // Only direct children are visited, and those without a PreviewCharacter are passed over.
    if (GameObject* group = playerGroup.get())
        for (std::size_t i = 0; i < group->childCount(); ++i)
            if (auto* character = group->child(i).getComponent<PreviewCharacter>()) character->play(animation);
    if (Text* label = animationName.get())
        label->setText(std::string(animation.name) + "  <color=#FFFFFF99>" + std::to_string(index + 1) + " / " +
                       std::to_string(previewAnimations.size()) + "</color>");
}

} // namespace cd
