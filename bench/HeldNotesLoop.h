#pragma once
// The timed loop of the polyphony benchmarks: notes start in the first block and are held for the
// given number of blocks; between iterations (untimed) every sound is stopped. Reports how many
// voices sounded and the real-time factor.

#include "processor/CHalvexa.h"

#include <benchmark/benchmark.h>

inline void renderHeldNotes(benchmark::State& state, CHalvexa& processor, juce::AudioBuffer<float>& buffer,
                            const juce::MidiBuffer& notes, int blocks, double seconds)
{
    juce::MidiBuffer none;
    int sounding = 0;
    for (auto _ : state)
    {
        juce::MidiBuffer events = notes;   // the block replaces its MIDI with the MIDI output
        processor.processBlock(buffer, events);
        for (int b = 1; b < blocks; ++b)
            processor.processBlock(buffer, none);
        benchmark::DoNotOptimize(buffer.getReadPointer(0)[0]);
        state.PauseTiming();
        sounding = processor.soundingVoices;
        juce::MidiBuffer off;
        off.addEvent(juce::MidiMessage::allSoundOff(1), 0);
        processor.processBlock(buffer, off);
        state.ResumeTiming();
    }
    state.counters["voices"] = sounding;
    state.counters["realtime_x"] = benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
