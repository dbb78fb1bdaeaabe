#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <array>
#include <string_view>

namespace cd {

class PreviewCharacter;
class Text;

// One named animation of the character: the controller state to play and the weapon in
// hand while it plays (empty: none).
struct PreviewAnimation {
    std::string_view name;
    std::string_view state;
    std::string_view heldWeapon;
    bool loops;
};

// The thirteen animations the preview steps through, in the order shown.
extern const std::array<PreviewAnimation, 13> previewAnimations;

// The animation preview screen: plays one named animation at a time on every character
// under `playerGroup`; Previous and Next (bound to two on-screen buttons) step through
// the list and wrap around, and `animationName` shows the current name and place.
class AnimationPreview : public Component {
public:
    Ref<GameObject> playerGroup;
    Ref<Text> animationName;
    int startAnimation = 0; // the place in the list shown first

    void Next();
    void Previous();

    std::size_t current() const { return current_; }

    static void describe(ClassBuilder<AnimationPreview>& c);

protected:
    void start() override;

private:
    void show(std::size_t index);

    std::size_t current_ = 0;
};

} // namespace cd
