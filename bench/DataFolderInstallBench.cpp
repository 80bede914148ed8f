// What a first start pays to install the data folder: the wave bank the program computes, the
// starter bank, and the whole installation into an empty folder (the wavetable cache apart, see
// WavetableBench.cpp).

#include "bench/BenchHome.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "patches/StarterContent.h"
#include "waves/HalvexaWaveBank.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_MakeHalvexaWaveBank(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(makeHalvexaWaveBank());
}
BENCHMARK(BM_MakeHalvexaWaveBank)->Unit(benchmark::kMillisecond);

void BM_InstallHalvexaWaveBank(benchmark::State& state)
{
    TemporaryHome home;
    for (auto _ : state)
    {
        const auto waves = home.folder.getNonexistentChildFile("Waves", "", false);
        waves.createDirectory();
        benchmark::DoNotOptimize(installHalvexaWaveBank(waves));
        state.PauseTiming();
        waves.deleteRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstallHalvexaWaveBank)->Unit(benchmark::kMillisecond);

void BM_InstallStarterContent(benchmark::State& state)
{
    TemporaryHome home;
    for (auto _ : state)
    {
        const auto data = home.folder.getNonexistentChildFile("Data", "", false);
        data.getChildFile("Banks").createDirectory();
        data.getChildFile("Presets").createDirectory();
        installStarterContent(data);
        state.PauseTiming();
        data.deleteRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstallStarterContent)->Unit(benchmark::kMillisecond);

// Every folder and file of a first start but the wavetable cache.
void BM_ScanAnEmptyDataFolder(benchmark::State& state)
{
    TemporaryHome home;
    for (auto _ : state)
    {
        state.PauseTiming();
        resetProcessWideForTesting();
        getUserDataFolder().deleteRecursively();
        state.ResumeTiming();
        scanDataFolders();
    }
}
BENCHMARK(BM_ScanAnEmptyDataFolder)->Unit(benchmark::kMillisecond);
} // namespace
