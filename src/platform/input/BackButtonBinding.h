#pragma once

#include "platform/ui/OperationBinding.h"

#include <vector>

namespace cd {

// What the back key (Esc, Android's back) does: onBack's bindings, in the same form as a
// button's onClick. Of all the active bindings only the last in hierarchy order
// answers, so an open dialog placed after the screen it covers takes the key from it:
//   HUD:          onBack -> GameManager.Pause
//   PausePanel:   onBack -> GameManager.Resume   (active only while paused)
class BackButtonBinding : public Component {
public:
    std::vector<OperationBinding> onBack;

    void fire();

    static void describe(ClassBuilder<BackButtonBinding>& c) { c.field("onBack", &BackButtonBinding::onBack); }
};

} // namespace cd
