#pragma once
// The built-in wavetables of "Cache/Wave.dat": a single-cycle table and four band-limited banks,
// one process-wide image that the oscillators read.
//
// File layout (little-endian floats, no header): 2,048 floats of the single cycle, then banks 0..3,
// each 1,024 levels of 2,048 floats. Level L holds the bank's cycle with at most L harmonics; level
// 0 is never read. In memory, levels alike are kept once (WavetableImage.h).

#include "core/dsp/FloatLanes.h"
#include "core/tables/LookupTables.h"
#include "core/tables/WavetableImage.h"

#include <juce_core/juce_core.h>

#include <functional>

constexpr juce::int64 kWaveDatSize = 33562624;
static_assert(kWaveImageFloats * sizeof(float) == size_t(kWaveDatSize));

// Largest magnitude a plausible image holds (the levels overshoot 1 by their Gibbs ripple).
constexpr float kMaxWavetableMagnitude = 2.0f;

// Smallest peak of any 1,024-value half of a cycle that is read (the single cycle, levels 1..1023).
// A band-limited cycle is never that quiet over half a period; a block of zeros or denormals is
// what a crash or a full disk leaves behind.
constexpr float kMinWavetableBlockPeak = 1.0e-6f;

// True when every value of the image is finite and within kMaxWavetableMagnitude, and every half
// cycle that the oscillators read holds a signal of normal floats (at least kMinWavetableBlockPeak).
bool isPlausibleWavetableImage(const WavetableImage& image);
bool isPlausibleWavetableImage(const float* flatImage);

// The process-wide image the oscillators read: every table silent until it is filled.
const WavetableImage& builtInWavetables();

// Reads the file into the process-wide image when it is a regular file of exactly kWaveDatSize
// bytes. A file of another size leaves the image as it was; a file whose values are not
// plausible (damaged, not finite, absurdly large) gives false with the image overwritten, to be
// generated.
bool loadBuiltInWavetables(const juce::File& waveDat);

// Computes the tables by additive synthesis: the single cycle is a sine; bank 0 a triangle, bank 1
// a square, bank 2 a zero-mean sawtooth, bank 3 a sine. Into a flat image of the file's layout
// (kWaveImageFloats floats), or, without an argument, into the process-wide image.
void generateBuiltInWavetables(float* flatImage);
void generateBuiltInWavetables();

// The process-wide image silent again, as in a process that has not filled it yet.
void clearBuiltInWavetablesForTesting();

// How the image was filled.
enum class WavetableSource
{
    computedForStampedFile,  // the file is the one found sound before and holds the generated tables
    readFromFile,            // read whole and found sound (a stamp now records it)
    generatedWriting,        // missing, wrongly sized or damaged: generated, the file being rewritten
};

// Fills the process-wide image from the file, or, when it is missing, of another size or damaged,
// generates it and writes the file (through a temporary) on a background thread
// (WavetableCacheWriter.h), so that later starts read it: the image is ready when this returns, the
// file later. A file that a stamp names as holding the generated tables is not read: computing them
// is cheaper. The image is usable whatever it returns. onWriteFailure runs on the writing thread
// when the file could not be written.
WavetableSource fillBuiltInWavetablesWritingInBackground(const juce::File& waveDat,
                                                         std::function<void()> onWriteFailure);

// The level of a bank for a phase increment in radians per sample.
inline int bandLimitLevel(float phaseIncrement)
{
    const float l = tables::kPi / std::fabs(phaseIncrement);
    if (l >= 1023.0f)
        return 1023;
    return l >= 1.0f ? int(l) : 1;
}

// One sample of a band-limited bank level (0..3, level from bandLimitLevel) at a phase in [0, 2 pi)
// (a pulse's second read may reach 4 pi; the index wraps). The cubic runs between entries i+1 and
// i+2, one entry behind the phase.
inline float readBankLevel(const WavetableImage& image, int bank, int level, float phase)
{
    const float* table = image.level(bank, level);
    const auto p = tablePosition(phase * tables::kTableScale);
    constexpr uint32_t mask = kWaveCycle - 1;
    return catmullRom(table[p.index & mask], table[(p.index + 1) & mask], table[(p.index + 2) & mask],
                      table[(p.index + 3) & mask], p.fraction);
}

// Four reads as readBankLevel gives them, one bank-level table and phase per lane; the cubics run
// in one vector.
inline FloatLanes readBankLevelLanes(const float* const* levelTables, const float* phases)
{
    static_assert(FloatLanes::size == 4);
    constexpr uint32_t mask = kWaveCycle - 1;
    TablePosition p[4];
    for (int v = 0; v < 4; ++v)
        p[v] = tablePosition(phases[v] * tables::kTableScale);
    auto tap = [&](uint32_t offset) {
        return FloatLanes::of(levelTables[0][(p[0].index + offset) & mask], levelTables[1][(p[1].index + offset) & mask],
                              levelTables[2][(p[2].index + offset) & mask], levelTables[3][(p[3].index + offset) & mask]);
    };
    return catmullRomOf(tap(0), tap(1), tap(2), tap(3),
                        FloatLanes::of(p[0].fraction, p[1].fraction, p[2].fraction, p[3].fraction));
}

inline float readBandLimited(const WavetableImage& image, int bank, float phaseIncrement, float phase)
{
    return readBankLevel(image, bank, bandLimitLevel(phaseIncrement), phase);
}

inline float readSingleCycle(const WavetableImage& image, float phase)
{
    const float* table = image.singleCycle;
    const auto p = tablePosition(phase * tables::kTableScale);
    constexpr uint32_t mask = kWaveCycle - 1;
    return (1.0f - p.fraction) * table[(p.index + 1) & mask] + p.fraction * table[(p.index + 2) & mask];
}
