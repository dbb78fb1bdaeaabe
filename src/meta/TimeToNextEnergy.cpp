/*
 * Copies one label's text into another each frame, once both scene fields are set.
 */
#include "meta/TimeToNextEnergy.h"

#include "platform/engine/SceneLookup.h"
#include "platform/ui/Text.h"

namespace cd {

void TimeToNextEnergy::describe(ClassBuilder<TimeToNextEnergy>& c)
{
    c.field("timeToNextLife", &TimeToNextEnergy::timeToNextLife)
        .field("originalTimeToNextLife", &TimeToNextEnergy::originalTimeToNextLife);
}

void TimeToNextEnergy::start()
{
    requireField(*this, timeToNextLife, "timeToNextLife");
    requireField(*this, originalTimeToNextLife, "originalTimeToNextLife");
}

void TimeToNextEnergy::update()
{
    // Comparing first means setText runs only when the text differs. With either label missing,
    // the frame does nothing.
    if (timeToNextLife && originalTimeToNextLife && timeToNextLife->text != originalTimeToNextLife->text)
        timeToNextLife->setText(originalTimeToNextLife->text);
}

} // namespace cd
