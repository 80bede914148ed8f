/*
 * Runs the zero-delay filter for many voices at once, one voice per vector lane. run turns the
 * filter type into a template constant, runType picks how many vectors the used lanes need, and
 * runVectors loads each vector's state from NewFilterLanes, steps all vectors sample by sample,
 * then stores the state back. Each lane reads its samples from its own buffer x[lane] and gain
 * from g[lane] and writes the output back over its input.
 */
#pragma once
// Private to the zero-delay filter's lanes (VoiceFilters.cpp, VoiceFiltersAvx2.cpp): the lane
// kernel written once for any vector type V with V::size lanes, load/store/gather and the
// arithmetic of FloatLanes. Each translation unit instantiates it for its own vector type.

#include "core/voice/VoiceFilters.h"

#include <array>

namespace filter_lanes
{
// One vector of lanes: its state and where its voices' samples are.
template <typename V>
struct LaneVector
{
    // k is loaded with the state, but save never stores it back.
    V s0, s1, s2, s3, hPrev, k;
    // x and g start at this vector's first lane, so lane v uses x[v] and g[v].
    float* const* x;
    const float* const* g;

    LaneVector() = default;
    LaneVector(const NewFilterLanes& lanes, int first, float* const* xs, const float* const* gs)
        : s0(V::load(lanes.s0 + first)), s1(V::load(lanes.s1 + first)), s2(V::load(lanes.s2 + first)),
          s3(V::load(lanes.s3 + first)), hPrev(V::load(lanes.hPrev + first)), k(V::load(lanes.k + first)),
          x(xs + first), g(gs + first)
    {
    }

    void save(NewFilterLanes& lanes, int first) const
    {
        s0.store(lanes.s0 + first);
        s1.store(lanes.s1 + first);
        s2.store(lanes.s2 + first);
        s3.store(lanes.s3 + first);
        hPrev.store(lanes.hPrev + first);
    }

    template <int Type>
    void step(int j)
    {
        const V in = V::gather(x, j);
        const V gain = V::gather(g, j);
        // The output goes through y because each lane's sample belongs to a separate buffer, which
        // one vector store cannot reach.
        float y[V::size];
        const auto taps = stepNewFilter(s0, s1, s2, s3, hPrev, in, gain, k);
        newFilterOutput(Type, taps).store(y);
        for (int v = 0; v < V::size; ++v)
            x[v][j] = y[v];
    }
};

template <typename V, int Type, int Vectors>
void runVectors(NewFilterLanes& lanes, float* const* x, const float* const* g, int count)
{
    std::array<LaneVector<V>, size_t(Vectors)> vectors;
    for (int i = 0; i < Vectors; ++i)
        vectors[size_t(i)] = LaneVector<V>(lanes, i * V::size, x, g);
    // For each sample, every vector steps before the next sample begins.
    for (int j = 0; j < count; ++j)
        for (auto& vector : vectors)
            vector.template step<Type>(j);
    for (int i = 0; i < Vectors; ++i)
        vectors[size_t(i)].save(lanes, i * V::size);
}

template <typename V, int Type>
void runType(NewFilterLanes& lanes, float* const* x, const float* const* g, int count, int used)
{
    // Lanes must form whole vectors, at most four, which is the most cases the switch covers. For
    // example, used = 5 with V::size = 4 gives (5 + 3) / 4 = 2 vectors.
    static_assert(kFilterLanes % V::size == 0 && kFilterLanes / V::size <= 4);
    switch ((used + V::size - 1) / V::size)
    {
        case 1: runVectors<V, Type, 1>(lanes, x, g, count); break;
        case 2: runVectors<V, Type, 2>(lanes, x, g, count); break;
        // if constexpr skips vector counts beyond kFilterLanes, and such a case does nothing.
        case 3: if constexpr (kFilterLanes / V::size >= 3) runVectors<V, Type, 3>(lanes, x, g, count); break;
        case 4: if constexpr (kFilterLanes / V::size >= 4) runVectors<V, Type, 4>(lanes, x, g, count); break;
        // used = 0 runs nothing.
        default: break;
    }
}

template <typename V>
void run(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count, int used)
{
    switch (type)
    {
        case LowPass12: runType<V, LowPass12>(lanes, x, g, count, used); break;
        case LowPass24: runType<V, LowPass24>(lanes, x, g, count, used); break;
        case HighPass24: runType<V, HighPass24>(lanes, x, g, count, used); break;
        case BandPass24: runType<V, BandPass24>(lanes, x, g, count, used); break;
        case BandReject24: runType<V, BandReject24>(lanes, x, g, count, used); break;
        case HighPass12: runType<V, HighPass12>(lanes, x, g, count, used); break;
        // Any other type leaves the samples as they are.
        default: break;
    }
}
} // namespace filter_lanes
