/*
 * Draws from one shared engine, so a seed repeats results only if the calls come in the same
 * order.
 */
#include "platform/engine/Random.h"

namespace cd {

int Random::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<std::int64_t> dist(minInclusive, std::int64_t(maxExclusive) - 1);
    return int(dist(engine_));
}

float Random::range(float min, float max)
{
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    // 2^24 + 1 evenly spaced steps so that both ends are drawn.
    constexpr std::uint32_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> dist(0, steps);
    const float t = float(dist(engine_)) / float(steps);
    const float v = min + (max - min) * t;
    // Rounding in the sum could pass max slightly.
    return v > max ? max : v;
}

} // namespace cd
