#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// A bright flash (an explosion's, a hit's): with the reduced-motion switch on it puts its
// object out as soon as it is shown, so that nothing flashes.
class ScreenFlash : public Component {
public:
    static void describe(ClassBuilder<ScreenFlash>&) {}

protected:
    void onEnable() override;
};

} // namespace cd
