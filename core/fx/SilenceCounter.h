#pragma once
// The quiet-sample counter behind the effects' silence gates: it counts samples below 2^-16 and
// restarts at the first louder one. It saturates instead of wrapping, so hours of silence never
// reopen the gate.

#include <cmath>
#include <cstdint>
#include <limits>

inline void countQuietSample(int32_t& counter, float x)
{
    constexpr float kQuiet = 1.0f / 65536.0f;
    if (std::fabs(x) < kQuiet)
    {
        if (counter < std::numeric_limits<int32_t>::max())
            ++counter;
    }
    else if (counter > 0)
    {
        counter = 0;
    }
}
