#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Turns an object steadily about its own x axis, then its own y axis, each frame.
class Rotator : public Component {
public:
    float rightSpeed = 10.0f; // degrees per second
    float upSpeed = 10.0f;    // degrees per second

    static void describe(ClassBuilder<Rotator>& c);

protected:
    void update() override;
};

} // namespace cd
