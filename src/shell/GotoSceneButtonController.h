#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

// A plain button that loads a named scene at once: no transition, no sound, no energy.
class GotoSceneButtonController : public Component {
public:
    std::string GotoSceneName;

    void OnButtonPressed();

    static void describe(ClassBuilder<GotoSceneButtonController>& c);
};

} // namespace cd
