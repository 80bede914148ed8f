// One layer's effect chain with every effect on, and the master's resampling and DC stages, per
// sample at 48 kHz in blocks of 512.

#include "core/dsp/COversampler.h"
#include "core/fx/LayerEffects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
// Every benchmark here works in place on blocks of 512 samples at this rate, and each reports
// items as samples per channel, so the figures read as cost per sample.
constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::vector<float> noise(int count)
{
    // The fixed seed of 1 gives every benchmark and every run the same input, so their figures
    // compare.
    std::vector<float> s(static_cast<size_t>(count));
    uint32_t seed = 1;
    for (auto& v : s)
    {
        // A 32-bit linear congruential step that wraps on overflow; the top 24 bits scaled by 2^24
        // fall in [0, 1), shifted to [-0.5, 0.5). From seed 1 the first step gives 1015568748,
        // shifted right by 8 to 3967065, about 0.2365, so the first sample is about -0.2635.
        seed = seed * 1664525u + 1013904223u;
        v = (float(seed >> 8) / 16777216.0f - 0.5f);  // about -6 dB peak: every gate stays open
    }
    return s;
}

// The layer chain in its order: limiter, phaser, chorus (modulated or classic), soft filter.
struct LayerChain
{
    CFxLimiter limiterL, limiterR;
    PhaserState phaserL {}, phaserR {};
    // The two channels' chorus objects are built with different arguments, so left and right are
    // not processed identically.
    CFxModChorus modChorusL { 68, 230, 0.0f }, modChorusR { 83, 247, 0.5f };
    CFxChorus chorus;
    SoftFilterState softL {}, softR {};
    // Computed once for kRate and shared by both channels' filter states.
    SoftFilterCoefficients soft = softFilterCoefficientsFor(kRate);

    LayerChain()
    {
        // The modulated chorus objects get their rate here once, before any process call.
        modChorusL.setSampleRate(kRate);
        modChorusR.setSampleRate(kRate);
    }

    // Every stage writes back into l and r, so each stage reads the previous stage's output.
    void process(float* l, float* r, int n, bool classicChorus)
    {
        limiterL.process(l, n, float(kRate));
        limiterR.process(r, n, float(kRate));
        processPhaser(phaserL, phaserR, l, r, n, float(kRate));
        if (classicChorus)
        {
            // The classic chorus takes both channels in one call, reading and writing the same
            // buffers.
            chorus.process(l, r, l, r, n, float(kRate), true);
        }
        else
        {
            // The modulated chorus runs one channel per call, with input and output the same
            // buffer.
            modChorusR.process(r, r, n);
            modChorusL.process(l, l, n);
        }
        processSoftFilter(softL, l, n, soft);
        processSoftFilter(softR, r, n, soft);
    }
};

void runLayerChain(benchmark::State& state, bool classicChorus)
{
    const auto source = noise(kBlock);
    std::vector<float> l(source), r(source);
    LayerChain chain;
    for (auto _ : state)
    {
        // Both channels are restored from the noise before each pass; without it every pass would
        // process the previous pass's output.
        std::copy(source.begin(), source.end(), l.begin());
        std::copy(source.begin(), source.end(), r.begin());
        chain.process(l.data(), r.data(), kBlock, classicChorus);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
    }
    // Counts samples per channel, not per stereo pair.
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void LayerEffectChainModulatedChorus(benchmark::State& state) { runLayerChain(state, false); }
void LayerEffectChainClassicChorus(benchmark::State& state) { runLayerChain(state, true); }

// Each effect alone on one channel, to see where the chain's time goes.
template <typename Effect>
void runSingleEffect(benchmark::State& state, Effect effect)
{
    const auto source = noise(kBlock);
    std::vector<float> buffer(source);
    for (auto _ : state)
    {
        // Restores the input before each pass, since the effect overwrites the buffer.
        std::copy(source.begin(), source.end(), buffer.begin());
        effect(buffer.data(), kBlock);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void SingleLimiter(benchmark::State& state)
{
    CFxLimiter limiter;
    runSingleEffect(state, [&](float* b, int n) { limiter.process(b, n, float(kRate)); });
}

void SinglePhaser(benchmark::State& state)
{
    PhaserState phaser {};
    runSingleEffect(state, [&](float* b, int n) { processPhaser(phaser, b, n, float(kRate)); });
}

void StereoPhaser(benchmark::State& state)
{
    PhaserState left {}, right {};
    // Only b is restored by runSingleEffect; other receives the right channel's output and carries
    // it into the next pass.
    std::vector<float> other(noise(kBlock));
    runSingleEffect(state, [&](float* b, int n) { processPhaser(left, right, b, other.data(), n, float(kRate)); });
}

void SingleModulatedChorus(benchmark::State& state)
{
    CFxModChorus chorus(68, 230, 0.0f);
    chorus.setSampleRate(kRate);
    runSingleEffect(state, [&](float* b, int n) { chorus.process(b, b, n); });
}

void SingleClassicChorusMonoIn(benchmark::State& state)
{
    CFxChorus chorus;
    std::vector<float> right(kBlock);
    // No right input is passed: the left buffer is the only input, and the effect writes both b
    // and right.
    runSingleEffect(state, [&](float* b, int n) { chorus.process(b, nullptr, b, right.data(), n, float(kRate), true); });
}

void SingleSoftFilter(benchmark::State& state)
{
    SoftFilterState soft {};
    const auto c = softFilterCoefficientsFor(kRate);
    runSingleEffect(state, [&](float* b, int n) { processSoftFilter(soft, b, n, c); });
}

// A host block's master path at double rate: decimation of 2n internal samples, then the DC blocker.
void MasterDecimationAndDcBlocker(benchmark::State& state)
{
    // Twice a block of samples, as the internal rate holds 1,024 samples per 512-sample host
    // block.
    const auto source = noise(2 * kBlock);
    COversampler oversampler;
    oversampler.setBufferSize(2 * kBlock);
    oversampler.setMode(COversampler::kDecimate);
    DcBlockerState dc;
    dc.setRate(2 * kRate);
    std::vector<float> l(kBlock), r(kBlock);
    for (auto _ : state)
    {
        // The noise is written straight into the oversampler's internal buffers, so no upsampling
        // is timed.
        std::copy(source.begin(), source.end(), oversampler.getInternalLeft());
        std::copy(source.begin(), source.end(), oversampler.getInternalRight());
        // The DC blocker runs on the internal samples before decimation, which is why its rate is
        // set to 2 × 48,000 = 96,000.
        processDcBlocker(dc, oversampler.getInternalLeft(), oversampler.getInternalRight(), 2 * kBlock);
        // Reduces the 1,024 internal samples per channel to the 512 host samples in l and r.
        oversampler.process(l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize(l.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
} // namespace

BENCHMARK(LayerEffectChainModulatedChorus);
BENCHMARK(LayerEffectChainClassicChorus);
BENCHMARK(MasterDecimationAndDcBlocker);
BENCHMARK(SingleLimiter);
BENCHMARK(SinglePhaser);
BENCHMARK(StereoPhaser);
BENCHMARK(SingleModulatedChorus);
BENCHMARK(SingleClassicChorusMonoIn);
BENCHMARK(SingleSoftFilter);
