#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Text;

// Mirrors the energy pool's time-to-next-unit text into a second label, every frame.
class TimeToNextEnergy : public Component {
public:
    Ref<Text> timeToNextLife;
    Ref<Text> originalTimeToNextLife;

    static void describe(ClassBuilder<TimeToNextEnergy>& c);

protected:
    void start() override;
    void update() override;
};

} // namespace cd
