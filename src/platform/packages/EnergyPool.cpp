/*
 * Counts energy units against a clock that only moves forward and keeps the result in the settings
 * store. Each operation that changes the pool first calls refill, which advances the pool's time
 * and credits the units that have come due, then saves and updates the labels. update does the
 * same refill every frame, so the countdown moves without any call from the game. nextUnitAt_ and
 * poolTime_ share one time scale, and everything about waiting is worked out from their
 * difference.
 */
#include "platform/packages/EnergyPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/World.h"
#include "platform/packages/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cd {

void registerEnergyPoolComponents() { ComponentRegistry::instance().add<EnergyPool>("EnergyPool"); }

void EnergyPool::describe(ClassBuilder<EnergyPool>& c)
{
    c.field("maximumEnergy", &EnergyPool::maximumEnergy)
        .field("secondsPerUnit", &EnergyPool::secondsPerUnit)
        .field("timeLabel", &EnergyPool::timeLabel)
        .field("energyLabel", &EnergyPool::energyLabel)
        .field("fullText", &EnergyPool::fullText);
}

const WallClock& EnergyPool::clock() const
{
    static const SystemWallClock systemClock;
    const WallClock* provided = world().service<WallClock>();
    return provided ? *provided : systemClock;
}

std::int64_t EnergyPool::now()
{
    // Only whole seconds are moved over, and the fraction stays behind the mark: from mark 100.0
    // to clock 102.7, 2 seconds are added and the mark becomes 102.0, so 0.7 counts next time.
    const double elapsed = std::floor(clock().monotonicSeconds() - monotonicMark_);
    if (elapsed > 0) {
        poolTime_ += std::int64_t(elapsed);
        monotonicMark_ += elapsed;
    }
    poolTime_ = std::max(poolTime_, clock().unixSeconds() - epochUnixSeconds);
    return poolTime_;
}

void EnergyPool::awake()
{
    // refill divides by this value, so it must be at least 1 before anything below runs.
    secondsPerUnit = std::max(secondsPerUnit, 1);
    SettingsStore& store = world().store();
    poolTime_ = store.read(poolTimeKey);
    // The stored time and this mark must both be set before the first call of now(), which builds
    // on them.
    monotonicMark_ = clock().monotonicSeconds();
    maximum_ = store.read(maximumKey);
    if (maximum_ <= 0) {
        // A fresh installation starts full.
        maximum_ = std::max(maximumEnergy, 1);
        energy_ = maximum_;
        nextUnitAt_ = now() + secondsPerUnit;
        save();
    } else {
        energy_ = std::clamp(store.read(energyKey), 0, maximum_);
        nextUnitAt_ = store.read(nextUnitKey);
    }
    refill();
    publish();
}

void EnergyPool::update()
{
    refill();
    publish();
}

void EnergyPool::refill()
{
    const std::int64_t t = now();
    // While the pool is full the next arrival is pushed ahead, so time spent full earns nothing.
    if (energy_ >= maximum_) {
        nextUnitAt_ = t + secondsPerUnit;
        return;
    }
    if (nextUnitAt_ > t + secondsPerUnit) {
        // A damaged or older store: never wait longer than one interval.
        nextUnitAt_ = t + secondsPerUnit;
        save();
        return;
    }
    if (t < nextUnitAt_) return;
    // With an interval of 1200, a unit due at 1000 and t at 3500, this gives 1 + 2500 / 1200 = 3
    // units; the next is due at 4600, so the part already waited is kept.
    const std::int64_t units = 1 + (t - nextUnitAt_) / secondsPerUnit;
    energy_ = int(std::min<std::int64_t>(maximum_, energy_ + units));
    nextUnitAt_ += units * secondsPerUnit;
    if (energy_ >= maximum_) nextUnitAt_ = t + secondsPerUnit;
    save();
}

void EnergyPool::consumeOne()
{
    refill();
    if (energy_ <= 0) return;
    // The wait for a unit starts when the pool drops below its maximum.
    if (energy_ >= maximum_) nextUnitAt_ = now() + secondsPerUnit;
    --energy_;
    save();
    publish();
}

void EnergyPool::give(int units)
{
    if (units <= 0) return;
    refill();
    // The sum is taken in 64 bits so that a huge gift cannot overflow before it is cut to the
    // maximum.
    energy_ = int(std::min<std::int64_t>(maximum_, std::int64_t(energy_) + units));
    save();
    publish();
}

void EnergyPool::fill() { give(maximum_); }

void EnergyPool::addSlots(int slots)
{
    if (slots <= 0) return;
    // Units already due are credited under the old maximum, before the new slots make room for
    // more.
    refill();
    const bool wasFull = energy_ >= maximum_;
    maximum_ += slots;
    if (wasFull) nextUnitAt_ = now() + secondsPerUnit;
    save();
    publish();
}

int EnergyPool::secondsToNextUnit() const
{
    if (energy_ >= maximum_) return 0;
    return int(std::clamp<std::int64_t>(nextUnitAt_ - poolTime(), 0, secondsPerUnit));
}

std::string EnergyPool::timeToNextText() const
{
    if (energy_ >= maximum_) {
        // fullText is a translation name: the players' language shows it.
        const Localization* localization = Localization::of(world());
        return localization ? localization->translate(fullText) : fullText;
    }
    const int seconds = secondsToNextUnit();
    char text[16];
    // 754 seconds read "12:34"; minutes stop at 99 to keep two digits, so 7265 seconds read
    // "99:05".
    std::snprintf(text, sizeof text, "%02d:%02d", std::min(seconds / 60, 99), seconds % 60);
    return text;
}

void EnergyPool::save() const
{
    SettingsStore& store = world().store();
    store.write(energyKey, energy_);
    store.write(maximumKey, maximum_);
    // Times beyond 32 bits are held at the limit instead of wrapping round to a wrong moment.
    store.write(nextUnitKey, std::int32_t(std::clamp<std::int64_t>(nextUnitAt_, INT32_MIN, INT32_MAX)));
    store.write(poolTimeKey, std::int32_t(std::clamp<std::int64_t>(poolTime_, 0, INT32_MAX)));
}

void EnergyPool::publish()
{
    if (Text* label = timeLabel.get()) label->setText(timeToNextText());
    if (Text* label = energyLabel.get()) label->setText(std::to_string(energy_));
}

} // namespace cd
