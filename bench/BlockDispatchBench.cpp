// Cost of taking a block's MIDI events over, sorting and dispatching them (the renderer's share is
// measured separately). Runs the processor in a temporary HOME so the real data folder stays
// untouched.

#include "bench/BenchHome.h"
#include "processor/CHalvexa.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int kBlock = 512;

void runBlocks(benchmark::State& state, const juce::MidiBuffer& events)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    auto processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                juce::PluginHostType::UnknownHost);
    processor->setRateAndBufferSizeDetails(48000.0, kBlock);
    processor->prepareToPlay(48000.0, kBlock);
    juce::AudioBuffer<float> buffer(10, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(size_t(events.getNumEvents()) * 8 + 64);
    for (auto _ : state)
    {
        midi = events;
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * events.getNumEvents());
    processor.reset();
}

// A played chord with a moving controller: note-ons and note-offs of 8 keys and 48 controller values.
void BM_DispatchTypicalBlock(benchmark::State& state)
{
    juce::MidiBuffer events;
    for (int i = 0; i < 8; ++i)
        events.addEvent(juce::MidiMessage::noteOn(1, 60 + i, uint8_t(100)), i * 3);
    for (int i = 0; i < 48; ++i)
        events.addEvent(juce::MidiMessage::controllerEvent(1, 74, i), 10 + i * 10);
    for (int i = 0; i < 8; ++i)
        events.addEvent(juce::MidiMessage::noteOff(1, 60 + i), 500 + i);
    runBlocks(state, events);
}
BENCHMARK(BM_DispatchTypicalBlock);

// The most a block can bring: 1,024 controllers, two per sample position.
void BM_DispatchFullBlock(benchmark::State& state)
{
    juce::MidiBuffer events;
    for (int i = 0; i < 1024; ++i)
    {
        const uint8_t bytes[] = { 0xB0, 74, uint8_t(i & 0x7F) };
        events.addEvent(bytes, 3, i / 2);
    }
    runBlocks(state, events);
}
BENCHMARK(BM_DispatchFullBlock);
} // namespace
