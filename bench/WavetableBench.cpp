// Generating the built-in wavetable image when "Wave.dat" is missing (it must stay well under a
// second, since it runs while the first processor is built).

#include "core/tables/BuiltInWavetables.h"

#include <benchmark/benchmark.h>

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
