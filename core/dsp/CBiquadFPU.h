#pragma once
// A second-order section, y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2 (the feedback terms are added).
// Results that are zero or subnormal are stored and returned as exactly 0.

#include <cstdint>
#include <cstring>

class CBiquadFPU
{
public:
    struct Section
    {
        float a1, a2, b0, b1, b2;
        float x1, x2, y1, y2;
    };

    CBiquadFPU() { std::memset(sections, 0, sizeof(sections)); }
    CBiquadFPU(const CBiquadFPU&) = default;
    CBiquadFPU& operator=(const CBiquadFPU&) = default;
    virtual ~CBiquadFPU() = default;

    void setCoefficients(float a1, float a2, float b0, float b1, float b2)
    {
        auto& s = sections[0];
        s.a1 = a1; s.a2 = a2; s.b0 = b0; s.b1 = b1; s.b2 = b2;
    }

    void reset()
    {
        auto& s = sections[0];
        s.x1 = s.x2 = s.y1 = s.y2 = 0.0f;
    }

    float processSample(float x)
    {
        auto& s = sections[0];
        const float y = flushSubnormal(s.b0 * x + s.b1 * s.x1 + s.b2 * s.x2 + s.a1 * s.y1 + s.a2 * s.y2);
        s.x2 = s.x1; s.x1 = x;
        s.y2 = s.y1; s.y1 = y;
        return y;
    }

    // In place, unrolled by four.
    void processBlock(float* buffer, int n)
    {
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            buffer[i] = processSample(buffer[i]);
            buffer[i + 1] = processSample(buffer[i + 1]);
            buffer[i + 2] = processSample(buffer[i + 2]);
            buffer[i + 3] = processSample(buffer[i + 3]);
        }
        for (; i < n; ++i)
            buffer[i] = processSample(buffer[i]);
    }

    const Section& firstSection() const { return sections[0]; }

    static float flushSubnormal(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return (bits & 0x7F800000u) == 0 ? 0.0f : v;
    }

private:
    Section sections[4];
    [[maybe_unused]] int32_t numSections = 1;  // every filter here runs the first section alone
};
