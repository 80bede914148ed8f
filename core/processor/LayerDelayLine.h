#pragma once
// The stereo delay line of one layer: 65,536 samples per side, indexed modulo the length.

#include <array>
#include <cstdint>
#include <memory>

struct LayerDelayLine
{
    static constexpr int kLength = 65536;

    int32_t writeIndex = 0;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    float guard = 1e-14f;   // alternating offset that keeps the feedback path out of subnormals
    std::array<float, kLength> left {};
    std::array<float, kLength> right {};

    void clear()
    {
        writeIndex = 0;
        lastLeft = lastRight = 0.0f;
        guard = 1e-14f;
        left.fill(0.0f);
        right.fill(0.0f);
    }
};

// The four layers' lines, half a megabyte each, kept on the heap.
class LayerDelayLines
{
public:
    LayerDelayLines() : lines(std::make_unique<std::array<LayerDelayLine, 4>>()) {}
    LayerDelayLine& operator[](int layer) { return (*lines)[size_t(layer)]; }

private:
    std::unique_ptr<std::array<LayerDelayLine, 4>> lines;
};
