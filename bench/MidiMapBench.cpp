// The controller-map lookups that run on the audio thread: the control id of a parameter key
// (every host parameter change) and a learned assignment.

#include "core/midi/CMidiMap.h"

#include <benchmark/benchmark.h>

static void BM_MidiMapDefaultControllerLastKey(benchmark::State& state)
{
    juce::CriticalSection lock;
    const CMidiMap map { lock };
    const juce::String key("padmode");
    for (auto _ : state)
        benchmark::DoNotOptimize(map.getDefaultController(key));
}
BENCHMARK(BM_MidiMapDefaultControllerLastKey);

static void BM_MidiMapDefaultControllerUnknownKey(benchmark::State& state)
{
    juce::CriticalSection lock;
    const CMidiMap map { lock };
    const juce::String key("lfo2_destination");
    for (auto _ : state)
        benchmark::DoNotOptimize(map.getDefaultController(key));
}
BENCHMARK(BM_MidiMapDefaultControllerUnknownKey);

static void BM_MidiMapLearn(benchmark::State& state)
{
    juce::CriticalSection lock;
    CMidiMap map { lock };
    int controller = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.learn(controller, 19));
        controller = (controller + 1) & 127;
    }
}
BENCHMARK(BM_MidiMapLearn);
