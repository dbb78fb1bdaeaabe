#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Caps the game at 60 frames per second when it first runs.
class FrameCap : public Component {
public:
    static constexpr int targetFrameRate = 60;

    static void describe(ClassBuilder<FrameCap>&) {}

protected:
    void start() override;
};

} // namespace cd
