#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class EnergyPool;
class Text;

// The maximum-energy label on "LivesFull": "/" and the pool's maximum, beside the pool's
// own count. It changes only at start and when a maximum-energy gain asks it to.
class MaximumEnergyDisplay : public Component {
public:
    Ref<EnergyPool> energyPool; // on "LifeSystem-Classic", found at start
    Ref<Text> MaxlivesText;

    void UpdateMaximumEnergy();

    static void describe(ClassBuilder<MaximumEnergyDisplay>& c);

protected:
    void start() override;
};

} // namespace cd
