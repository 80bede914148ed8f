#pragma once
// The counters of a benchmark that renders one voice a block per iteration: samples rendered, and
// the share of one core that the voice takes in real time.

#include <benchmark/benchmark.h>

inline void reportVoiceLoad(benchmark::State& state, int blockSize, double sampleRate)
{
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["core%"] = benchmark::Counter(double(blockSize) / sampleRate / 100.0,
                                                 benchmark::Counter::kIsIterationInvariantRate
                                                     | benchmark::Counter::kInvert);
}
