// The render tool's path with many notes at one instant, as a MIDI file may hold them: the file
// read, and 1.5 s rendered at 44.1 kHz in 512-sample blocks with the notes starting at 0 and ending
// at 1 s. The processor takes the first 1024 events of a block; what reading and passing them all
// costs should grow with their number, not with its square.

#include "bench/BenchHome.h"
#include "processor/CHalvexa.h"
#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
// count notes on every key and channel in turn, all struck at 0 and let go at 1 s.
juce::MidiMessageSequence notesAtOneInstant(int count, double ticksPerSecond)
{
    juce::MidiMessageSequence notes;
    for (int i = 0; i < count; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1 + i % 16, i % 128, uint8_t(100)), 0.0);
    for (int i = 0; i < count; ++i)
        notes.addEvent(juce::MidiMessage::noteOff(1 + i % 16, i % 128), ticksPerSecond);
    return notes;
}

void readMidiFile(benchmark::State& state)
{
    const int notes = int(state.range(0));
    juce::MidiFile file;
    file.setTicksPerQuarterNote(960);
    file.addTrack(notesAtOneInstant(notes, 1920.0));  // 120 bpm
    juce::MemoryOutputStream bytes;
    file.writeTo(bytes);
    for (auto _ : state)
    {
        juce::MidiMessageSequence sequence;
        double seconds = 0.0;
        benchmark::DoNotOptimize(readMidiFileBytes(bytes.getData(), bytes.getDataSize(), sequence, seconds));
    }
    state.SetComplexityN(notes);
}

void renderNotesAtOneInstant(benchmark::State& state)
{
    const int notes = int(state.range(0));
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    CHalvexa processor;
    processor.waitForWaveLoads();
    RenderRequest request;
    request.seconds = 1.5;
    request.midi = notesAtOneInstant(notes, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOffline(processor, request).audio.getNumSamples());
    state.SetComplexityN(notes);
}
} // namespace

BENCHMARK(readMidiFile)
    ->Name("BM_ReadMidiFileNotesAtOneInstant")
    ->ArgName("notes")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

BENCHMARK(renderNotesAtOneInstant)
    ->Name("BM_OfflineRenderNotesAtOneInstant")
    ->ArgName("notes")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
