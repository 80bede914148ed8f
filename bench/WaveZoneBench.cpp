// One voice on the wave oscillator alone at 48 kHz in blocks of 256 samples, over a set of many
// zones that all lie on key 127 (as a small hostile SoundFont or sample map makes them): note 127
// plays the first zone, note 60 is held by none. Both should cost what a set of one zone costs.

#include "core/bank/ProgramBankOps.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/voice/CVoice.h"
#include "waves/CWaveSet.h"

#include "VoiceLoad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;

std::unique_ptr<CWaveSet> zonesOnOneKey(int zones)
{
    constexpr uint32_t kFrames = 4096;
    auto set = std::make_unique<CWaveSet>();
    for (int z = 0; z < zones; ++z)
    {
        auto wave = std::make_unique<Wave>();
        if (z == 0)
        {
            wave->allocateSamples(kFrames);
            for (uint32_t i = 0; i < kFrames + Wave::kSpareSamples; ++i)
                wave->samples[i] = int16_t(12000.0 * std::sin(2.0 * M_PI * double(i % 128) / 128.0));
        }
        else
        {
            // The zones share one copy of the data, as a font's zones naming one sample do.
            wave->samples = set->waves[0]->samples;
            wave->numFrames = kFrames;
        }
        wave->sampleRate = 22050;
        wave->smplHeader.numLoops = 1;
        wave->firstLoop.loopEnd = int32_t(kFrames);
        wave->setKeyRange(127, 127);
        set->add(std::move(wave));
    }
    set->setSampleRate(kRate);
    set->indexKeys();  // as the wave loaders do before a set reaches a layer
    return set;
}

void renderWaveZones(benchmark::State& state)
{
    static const bool tables = [] {
        generateBuiltInWavetables();
        return true;
    }();
    (void) tables;
    const int zones = int(state.range(0));
    const int note = int(state.range(1));
    const auto set = zonesOnOneKey(zones);

    CProgram program {};
    initProgram(program);
    CLayer& l = program.layers[0];
    l.Osc_Enable = 0;
    float bend = 0.5f, wheel = 0.0f;
    CVoice voice;
    voice.pitchBend = &bend;
    voice.modWheel = &wheel;
    voice.noteOn({ uint8_t(note), 100, 0, &l, false, false, kRate, 0, 0.0f, 0.0f, -1, true });

    std::vector<float> out(kBlock), zero(kBlock, 0.0f), gate(kBlock, 1.0f);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        voice.render(out.data(), kBlock, kRate, zero.data(), zero.data(), gate.data(), 44100.0f / kRate, zero.data(),
                     set.get(), 0.0f);
        benchmark::DoNotOptimize(out.data());
    }
    reportVoiceLoad(state, kBlock, double(kRate));
}
} // namespace

BENCHMARK(renderWaveZones)
    ->ArgNames({ "zones", "note" })
    ->Args({ 1, 127 })
    ->Args({ 65534, 127 })
    ->Args({ 65534, 60 });
