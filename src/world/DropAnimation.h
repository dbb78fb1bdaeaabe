#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Rigidbody;

// A dropped coin's jump: one random impulse on its first frame after each enabling.
// Each component is drawn from -5 to +6, so coins drift a little toward +x, +y and +z.
class DropAnimation : public Component {
public:
    Ref<Rigidbody> rb;
    float impulseRandomizerX = 0.0f;
    float impulseRandomizerY = 0.0f;
    float impulseRandomizerZ = 0.0f;
    bool m_oneTime = false;

    static constexpr float lowestImpulse = -5.0f;
    static constexpr float highestImpulse = 6.0f;

    static void describe(ClassBuilder<DropAnimation>& c);

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void drawImpulse();
};

} // namespace cd
