#pragma once
// Reproducible random bytes for filling records in tests.

#include "core/util/Random15.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> randomBytes(size_t n, uint32_t seed)
{
    Lcg15 random(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = uint8_t(random.draw());
    return bytes;
}
