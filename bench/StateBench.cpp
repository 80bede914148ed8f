// A host's state save: the processor's whole state (the bank, the current program, the numbers
// and the bank name), as hosts ask for it after loading an instance and on every save.

#include "bench/BenchHome.h"
#include "processor/CHalvexa.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
void BM_GetStateInformation(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        synth.getStateInformation(block);
        benchmark::DoNotOptimize(block.getData());
    }
}
BENCHMARK(BM_GetStateInformation)->Unit(benchmark::kMicrosecond);
} // namespace
