#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Spins an interface element clockwise (as seen on screen) at `speed` degrees per second
// about its own z axis; a negative speed spins it the other way.
class RotateUI : public Component {
public:
    float speed = 0.0f;

    static void describe(ClassBuilder<RotateUI>& c);

protected:
    void update() override;
};

} // namespace cd
