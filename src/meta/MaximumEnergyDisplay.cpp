/*
 * Writes the pool's maximum as a label such as "/5", once at start and again on each
 * UpdateMaximumEnergy call.
 */
#include "meta/MaximumEnergyDisplay.h"

#include "platform/engine/SceneLookup.h"
#include "platform/packages/EnergyPool.h"
#include "platform/ui/Text.h"

namespace cd {

void MaximumEnergyDisplay::describe(ClassBuilder<MaximumEnergyDisplay>& c)
{
    c.field("MaxlivesText", &MaximumEnergyDisplay::MaxlivesText)
        .operation("UpdateMaximumEnergy", &MaximumEnergyDisplay::UpdateMaximumEnergy);
}

void MaximumEnergyDisplay::start()
{
    // The pool must be bound before the first update below; without it the label keeps the text it
    // had.
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    requireField(*this, MaxlivesText, "MaxlivesText");
    UpdateMaximumEnergy();
}

void MaximumEnergyDisplay::UpdateMaximumEnergy()
{
    if (!energyPool || !MaxlivesText) return;
    MaxlivesText->setText("/" + std::to_string(energyPool->maximum()));
}

} // namespace cd
