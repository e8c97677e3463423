#pragma once
// The engine's seeded random numbers: same seed and same inputs give the same run.
#include <cstdint>

#include "Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Integer in [min, max): max excluded; min when the range is empty.
    int Range(int min, int max);
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    Vec2 insideUnitCircle();
    std::uint32_t NextU32();

private:
    std::uint64_t state_ = 0, inc_ = 0;
};

}  // namespace engine
