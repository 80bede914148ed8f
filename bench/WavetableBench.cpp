// Generating the built-in wavetable image when "Wave.dat" is missing (it must stay well under a
// second, since it runs while the first processor is built).

#include "bench/BenchHome.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/tables/WavetableCacheStamp.h"
#include "core/tables/WavetableCacheWriter.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace
{
void BM_GenerateBuiltInWavetables(benchmark::State& state)
{
    std::vector<float> image(kWaveImageFloats);
    for (auto _ : state)
    {
        generateBuiltInWavetables(image.data());
        benchmark::DoNotOptimize(image.data());
    }
}
} // namespace

BENCHMARK(BM_GenerateBuiltInWavetables)->Unit(benchmark::kMillisecond);

namespace
{
// Checking a whole image for damage (what a start does after reading an unstamped file).
void BM_CheckBuiltInWavetables(benchmark::State& state)
{
    std::vector<float> image(kWaveImageFloats);
    generateBuiltInWavetables(image.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(isPlausibleWavetableImage(image.data()));
}

void BM_HashBuiltInWavetables(benchmark::State& state)
{
    std::vector<float> image(kWaveImageFloats);
    generateBuiltInWavetables(image.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(wavetableImageHash(image.data()));
}

// What the process-wide image holds in memory: its distinct tables (levels alike are kept once; the
// file lays out 32 MiB).
double storedMebibytes()
{
    std::set<const float*> tables;
    builtInWavetables().forEachTableInFileOrder([&tables](const float* t) { tables.insert(t); });
    return double(tables.size() * kWaveTableBytes) / double(1 << 20);
}

// Filling the process-wide image from an existing "Cache/Wave.dat" (the file cache warm): argument 0
// reads and checks the file (no stamp), 1 computes the tables for a stamped file.
void BM_FillBuiltInWavetablesFromTheCache(benchmark::State& state)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile("Cache").getChildFile("Wave.dat");
    fillBuiltInWavetablesWritingInBackground(file, {});
    finishWavetableCacheWrite();
    fillBuiltInWavetablesWritingInBackground(file, {});
    const bool stamped = state.range(0) != 0;
    for (auto _ : state)
    {
        if (!stamped)
        {
            state.PauseTiming();
            wavetableStampFile(file).deleteFile();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(fillBuiltInWavetablesWritingInBackground(file, {}));
    }
    state.counters["stored_MiB"] = storedMebibytes();
}

// A first start: no "Cache/Wave.dat" yet, so the tables are generated and the file is written
// (the write waited for).
void BM_FillBuiltInWavetablesInAnEmptyCache(benchmark::State& state)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile("Cache").getChildFile("Wave.dat");
    for (auto _ : state)
    {
        state.PauseTiming();
        file.getParentDirectory().deleteRecursively();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fillBuiltInWavetablesWritingInBackground(file, {}));
        finishWavetableCacheWrite();
    }
}

// As a first processor does it: the image is ready when the fill returns, the file is written on a
// thread of its own (finished outside the timing).
void BM_FillBuiltInWavetablesInAnEmptyCacheWritingInBackground(benchmark::State& state)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile("Cache").getChildFile("Wave.dat");
    for (auto _ : state)
    {
        state.PauseTiming();
        finishWavetableCacheWrite();
        file.getParentDirectory().deleteRecursively();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fillBuiltInWavetablesWritingInBackground(file, {}));
    }
    finishWavetableCacheWrite();
}
} // namespace

BENCHMARK(BM_FillBuiltInWavetablesInAnEmptyCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBuiltInWavetablesInAnEmptyCacheWritingInBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBuiltInWavetables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashBuiltInWavetables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBuiltInWavetablesFromTheCache)->ArgNames({ "stamped" })->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
