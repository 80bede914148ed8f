// Whole-synthesizer workloads: held chords rendered block by block as a host drives the plug-in,
// reported as a real-time factor (seconds of audio per second of CPU).

#include "bench/BenchHome.h"
#include "bench/HeldNotesLoop.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kSeconds = 10.0;

// Two oscillators into the 24 dB low-pass with both envelopes; no effects.
void plainPatch(CLayer& layer)
{
    layer.Layer_Active = 1;
    layer.Osc1_Waveform = 1;
    layer.Osc2_Waveform = 2;
    layer.Osc_Mix = { 0.5f, 0.0f };
    layer.Filter_Type = 1;
    layer.Fil_Freq = { 0.6f, 0.0f };
    layer.Fil_Resonance = { 0.3f, 0.0f };
    layer.Fil_Env_Amt = { 0.4f, 0.0f };
    layer.Amp_Sustain = { 0.8f, 0.0f };
}

void withEffects(CLayer& layer)
{
    plainPatch(layer);
    layer.Misc_Unison = 1 | 2;          // chorus and phaser
    layer.Dly_Level = { 0.4f, 0.0f };
}

void renderHeld(benchmark::State& state, int layers, int quality, const std::function<void(CLayer&)>& patch)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    auto processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    // These settings are process-wide, set after construction and before prepareToPlay; 128 voices
    // leaves room for the 16 notes struck.
    processWide().settings.polyphony = 128;
    processWide().settings.renderQuality = uint8_t(quality);
    processor->setRateAndBufferSizeDetails(kRate, kBlock);
    processor->prepareToPlay(kRate, kBlock);
    auto& program = processor->getCurrentProgramRecord();
    // Every layer is switched off first; only the first `layers` are patched, and each patch
    // switches its layer back on.
    for (int l = 0; l < kNumLayers; ++l)
    {
        program.layers[l].Layer_Active = 0;
        if (l < layers)
            patch(program.layers[l]);
    }

    // The buffer has as many channels as the processor outputs.
    juce::AudioBuffer<float> buffer(processor->getTotalNumOutputChannels(), kBlock);
    juce::MidiBuffer notes;
    // Sixteen notes on channel 1, keys 40, 43, …, 85, struck at sample offsets 0 to 15 of the
    // first block.
    for (int i = 0; i < 16; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1, 40 + 3 * i, uint8_t(100)), i);
    // int(10 × 48,000 / 512) truncates 937.5 to 937 blocks, about 9.995 s of audio, while the
    // real-time factor counts 10 s.
    const int blocks = int(kSeconds * kRate / kBlock);
    renderHeldNotes(state, *processor, buffer, notes, blocks, kSeconds);
}

void BM_SixteenVoices(benchmark::State& state) { renderHeld(state, 1, 1, plainPatch); }
void BM_FourLayersWithEffects(benchmark::State& state) { renderHeld(state, 4, 1, withEffects); }
void BM_FourLayersWithEffectsDoubleRate(benchmark::State& state) { renderHeld(state, 4, 2, withEffects); }
} // namespace

// Wall-clock time is used, so the real-time factor reflects elapsed time rather than CPU time
// alone.
BENCHMARK(BM_SixteenVoices)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FourLayersWithEffects)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FourLayersWithEffectsDoubleRate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
