#pragma once

#include <cstdint>
#include <random>

namespace cd {

// The game's one random source. Tests and `--seed` seed it for repeatable runs.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends reachable; min when max < min.
    float range(float min, float max);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace cd
