// The whole plug-in as a host drives it: a fresh processor with its default program (program 0 of
// the first bank), prepared at 48 kHz for 512- or 32-sample blocks, 1, 4 or 16 held notes rendered
// for ten seconds through processBlock, at render quality 1 (host rate) and 2 (double rate).
// Reported as a real-time factor: seconds of audio per second of CPU. Small blocks and few voices
// should cost little more per voice-sample than full blocks of many.

#include "bench/BenchHome.h"
#include "bench/HeldNotesLoop.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kSeconds = 10.0;

void renderDefaultProgram(benchmark::State& state)
{
    const int voices = int(state.range(0));
    const int quality = int(state.range(1));
    const int block = int(state.range(2));
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    auto processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    processWide().settings.renderQuality = uint8_t(quality);
    processor->setRateAndBufferSizeDetails(kRate, block);
    processor->prepareToPlay(kRate, block);

    juce::AudioBuffer<float> buffer(processor->getTotalNumOutputChannels(), block);
    juce::MidiBuffer notes;
    // The notes the comparison host plays: from C2 up in minor thirds.
    for (int i = 0; i < voices; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1, 36 + 3 * i, uint8_t(100)), 0);
    const int blocks = int(kSeconds * kRate / block);
    renderHeldNotes(state, *processor, buffer, notes, blocks, kSeconds);
}
} // namespace

// Arguments: held notes, render quality, block size.
BENCHMARK(renderDefaultProgram)
    ->Name("BM_WholePluginDefaultProgram")
    ->ArgNames({ "notes", "quality", "block" })
    ->Args({ 1, 1, 512 })
    ->Args({ 4, 1, 512 })
    ->Args({ 16, 1, 512 })
    ->Args({ 1, 1, 32 })
    ->Args({ 16, 1, 32 })
    ->Args({ 1, 2, 512 })
    ->Args({ 16, 2, 512 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

namespace
{
// The first block after loading: a fresh processor prepared as a host prepares it, then one block
// with 16 notes starting. Includes whatever the first block touches for the first time.
void firstBlockAfterPrepare(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                    juce::PluginHostType::UnknownHost);
        processor->setRateAndBufferSizeDetails(kRate, kBlock);
        processor->prepareToPlay(kRate, kBlock);
        juce::AudioBuffer<float> buffer(processor->getTotalNumOutputChannels(), kBlock);
        juce::MidiBuffer notes;
        notes.ensureSize(4096);
        for (int i = 0; i < 16; ++i)
            notes.addEvent(juce::MidiMessage::noteOn(1, 36 + 3 * i, uint8_t(100)), 0);
        state.ResumeTiming();
        processor->processBlock(buffer, notes);
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(firstBlockAfterPrepare)->Name("BM_FirstBlockAfterPrepare")->Unit(benchmark::kMicrosecond)->Iterations(5);
