// One voice rendered at 48 kHz in blocks of 256 samples: classic and new filter, waveshaper with
// and without its 2x path, the cutoff swept by LFO 1 (every sample a new cutoff) or held.

#include "core/bank/ProgramBankOps.h"
#include "processor/ProcessWide.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/voice/CVoice.h"

#include "VoiceLoad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// The voice is rendered at 48 kHz, but the rate ratio passed to render is 44100 / 48000 = 0.91875.
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;

void renderVoice(benchmark::State& state)
{
    // The static initialiser generates the built-in wavetables once per process, on the first
    // argument set run; later argument sets reuse them.
    static const bool tables = [] {
        generateBuiltInWavetables();
        return true;
    }();
    (void) tables;
    const uint8_t model = uint8_t(state.range(0));
    // hqDistortion is process-wide, so each argument set must set it before the voice renders; the
    // value stays until the next set overwrites it.
    processWide().settings.hqDistortion = uint8_t(state.range(1));
    const bool sweep = state.range(2) != 0;

    CProgram program {};
    initProgram(program);
    CLayer& l = program.layers[0];
    l.Filter_Model = model;
    l.Filter_Type = 1;
    l.Fil_Freq = { 0.6f, 0.0f };
    l.Fil_Resonance = { 0.6f, 0.0f };
    l.Filter_Distorsion = 2;
    l.Osc_Mix = { 0.5f, 0.0f };
    l.Lfo1_Destination = 1;
    float bend = 0.5f, wheel = 0.0f;
    CVoice voice;
    voice.pitchBend = &bend;
    voice.modWheel = &wheel;
    voice.noteOn({ 48, 100, 0, &l, false, false, kRate, 0, 0.0f, 0.0f, -1, true });

    std::vector<float> out(kBlock), lfo1(kBlock), zero(kBlock, 0.0f), gate(kBlock, 1.0f);
    float phase = 0.0f;
    for (auto _ : state)
    {
        // With sweep, phase advances 0.001 rad per sample and wraps at 2π, so one LFO cycle is
        // about 6283 samples, or roughly 24.5 blocks. The phase carries over between blocks, so
        // consecutive blocks continue the same sine.
        for (auto& v : lfo1)
        {
            v = sweep ? 0.2f * std::sin(phase) : 0.0f;
            phase = std::fmod(phase + 0.001f, 6.2831853f);
        }
        // Clearing out before each render gives every block the same silent starting buffer.
        std::fill(out.begin(), out.end(), 0.0f);
        voice.render(out.data(), kBlock, kRate, lfo1.data(), zero.data(), gate.data(), 44100.0f / kRate, zero.data(),
                     nullptr, 0.0f);
        benchmark::DoNotOptimize(out.data());
    }
    // The items reported are iterations × 256 samples; the core% counter derives from the 256 /
    // 48000 s each block represents.
    reportVoiceLoad(state, kBlock, double(kRate));
}
} // namespace

BENCHMARK(renderVoice)
    ->ArgNames({ "model", "hq", "sweep" })
    ->Args({ 0, 0, 1 })
    ->Args({ 0, 1, 1 })
    ->Args({ 2, 0, 1 })
    ->Args({ 2, 1, 1 })
    ->Args({ 2, 0, 0 });
