// PAD rendering: a 22-zone set and an eco set on the threaded runner, a cached 22-zone set loaded,
// one zone on one thread, and the band loop against the loop over every bin. Run the set figures
// under `taskset -c 0,1` for the two-core goal.

#include "BenchHome.h"
#include "waves/CInputStream.h"
#include "waves/pad/PadCache.h"
#include "waves/pad/PadGenerator.h"
#include "waves/pad/PadHarmonics.h"
#include "waves/pad/PadRenderer.h"
#include "waves/pad/PadBands.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// A single-cycle saw of 1,024 frames: all 1,024 harmonics of the analysis are non-zero.
std::unique_ptr<Wave> sawSource()
{
    juce::MemoryBlock bytes;
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::MemoryOutputStream(bytes, false), 44100.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> buffer(1, 1024);
        for (int i = 0; i < 1024; ++i)
            buffer.setSample(0, i, 0.5f * (1.0f - 2.0f * float(i) / 1024.0f));
        writer->writeFromAudioSampleBuffer(buffer, 0, 1024);
    }
    CMemoryInputStream stream(bytes.getData(), bytes.getSize());
    auto wave = std::make_unique<Wave>();
    wave->loadWav(stream);
    // The root key of the cycle's own pitch (43.07 Hz), as the reader gives a detected single cycle.
    const float key = 12.0f * std::log2(44100.0f / 1024.0f / 440.0f) + 69.0f;
    wave->smplHeader.rootKey = int32_t(key);
    wave->fineTune = key - float(wave->smplHeader.rootKey);
    return wave;
}

void renderSet(benchmark::State& state, bool eco)
{
    TemporaryHome home;
    const auto source = sawSource();
    const auto folder = home.folder.getChildFile("pad");
    folder.createDirectory();
    for (auto _ : state)
    {
        folder.getChildFile("ps.sfz").deleteFile();
        benchmark::DoNotOptimize(generatePadWaves(folder, *source, eco));
    }
}

void BM_PadRenderNormalSet(benchmark::State& state) { renderSet(state, false); }
void BM_PadRenderEcoSet(benchmark::State& state) { renderSet(state, true); }

// The whole CPU cost of a 22-zone set: the pure renderer, one zone after another on one thread.
void BM_PadRenderNormalSetOneThread(benchmark::State& state)
{
    TemporaryHome home;
    const auto source = sawSource();
    const auto folder = home.folder.getChildFile("pad");
    folder.createDirectory();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPadSet(folder, *source, false, 1));
}

void BM_PadLoadCachedNormalSet(benchmark::State& state)
{
    TemporaryHome home;
    const auto bank = padCacheRoot(home.folder, false).getChildFile("Bank");
    loadPadWaves(sawSource(), bank, "Saw", true);
    for (auto _ : state)
    {
        auto set = loadPadWaves(sawSource(), bank, "Saw", true);
        if (set->waves.size() != 22)
            state.SkipWithError("the cached set did not load");
    }
}

void BM_PadRenderOneZone(benchmark::State& state)
{
    const auto harmonics = analysePadSource(*sawSource());
    PadParams params;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPadWave(int(state.range(0)), params, harmonics, 1));
}

void BM_PadAnalyseSource(benchmark::State& state)
{
    const auto source = sawSource();
    for (auto _ : state)
        benchmark::DoNotOptimize(analysePadSource(*source));
}

void BM_PadBands(benchmark::State& state)
{
    const auto harmonics = analysePadSource(*sawSource());
    const float f0 = padZoneFundamental(21);
    PadParams params;
    const bool everyBin = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(everyBin ? padBandAmplitudesEveryBin(f0, params, harmonics.data(), int(harmonics.size()))
                                          : padBandAmplitudes(f0, params, harmonics.data(), int(harmonics.size())));
}
} // namespace

BENCHMARK(BM_PadRenderNormalSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PadRenderEcoSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PadRenderNormalSetOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PadLoadCachedNormalSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PadRenderOneZone)->Arg(21)->Arg(60)->Arg(105)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadAnalyseSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadBands)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
