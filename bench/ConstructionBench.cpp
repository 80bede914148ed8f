// What a host pays to load an instance: constructing the processor (tables, data-folder scan,
// settings, MIDI maps, bank and waves) and preparing it, first in a fresh process, then as a new
// process finds an existing data folder (the file cache warm), and then again with the
// process-wide data already in place.

#include "bench/BenchHome.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
// Registered first, so it is the process's first instance: it builds the process-wide tables and
// generates the wavetable cache in an empty data folder.
void BM_FirstConstructionInAnEmptyDataFolder(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    for (auto _ : state)
    {
        CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        synth.prepareToPlay(48000.0, 512);
    }
}
BENCHMARK(BM_FirstConstructionInAnEmptyDataFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every iteration starts as a new process would: the process-wide data is dropped, the files of
// the data folder (written by a first start) stay.
void BM_NewProcessConstructAndPrepareOnAnExistingDataFolder(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    for (int start = 0; start < 2; ++start)
    {
        resetProcessWideForTesting();
        CHalvexa first(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        resetProcessWideForTesting();
        state.ResumeTiming();
        auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                juce::PluginHostType::UnknownHost);
        synth->prepareToPlay(48000.0, 512);
        benchmark::DoNotOptimize(synth.get());
        state.PauseTiming();
        synth.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewProcessConstructAndPrepareOnAnExistingDataFolder)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ConstructAndPrepare(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    TemporaryHome home;
    for (auto _ : state)
    {
        auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                juce::PluginHostType::UnknownHost);
        synth->prepareToPlay(48000.0, 512);
        benchmark::DoNotOptimize(synth.get());
    }
}
BENCHMARK(BM_ConstructAndPrepare)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace
