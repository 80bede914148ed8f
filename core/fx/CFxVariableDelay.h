#pragma once
// A 256-sample line with a fractional, cubic-interpolated read. The 8-bit write index wraps the
// line by its width.

#include "core/tables/LookupTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

class CFxVariableDelay
{
public:
    static constexpr int kLength = 256;

    CFxVariableDelay() { clear(); }
    virtual ~CFxVariableDelay() = default;

    void clear()
    {
        std::memset(buffer, 0, sizeof(buffer));
        index = 0;
    }

    // Reads `delay` samples behind the write position (0 < delay < 256), then writes x there and
    // advances.
    float readThenWrite(float delay, float x)
    {
        float pos = float(index) - delay;
        if (pos < 0.0f)
            pos += float(kLength);
        const float whole = std::floor(pos);
        const float f = pos - whole;
        const auto i = uint32_t(int32_t(whole));
        const float p0 = buffer[i & 255u];
        const float p1 = buffer[(i + 1) & 255u];
        const float p2 = buffer[(i + 2) & 255u];
        const float p3 = buffer[(i + 3) & 255u];
        buffer[index] = x;
        ++index;
        return catmullRom(p0, p1, p2, p3, f);
    }

private:
    float buffer[kLength];
    uint8_t index = 0;
};
