// The zero-delay filter's lanes eight wide, for processors with AVX2. This file alone is compiled
// for AVX2 (without FMA, so that every lane rounds as the scalar filter does); runNewFilterLanes
// calls it only when the processor reports AVX2. Its vector type has internal linkage, so none of
// the code instantiated here can stand in for the baseline code elsewhere.

#include "core/voice/VoiceFiltersAvx2.h"

#include "core/voice/FilterLaneKernel.h"

#include <immintrin.h>

namespace
{
struct FloatLanes8
{
    static constexpr int size = 8;

    __m256 v;
    FloatLanes8() : v(_mm256_setzero_ps()) {}
    FloatLanes8(float x) : v(_mm256_set1_ps(x)) {}
    explicit FloatLanes8(__m256 x) : v(x) {}
    static FloatLanes8 load(const float* p) { return FloatLanes8(_mm256_loadu_ps(p)); }
    void store(float* p) const { _mm256_storeu_ps(p, v); }
    static FloatLanes8 gather(const float* const* p, int j)
    {
        return FloatLanes8(_mm256_setr_ps(p[0][j], p[1][j], p[2][j], p[3][j], p[4][j], p[5][j], p[6][j], p[7][j]));
    }
    friend FloatLanes8 operator+(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_add_ps(a.v, b.v)); }
    friend FloatLanes8 operator-(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_sub_ps(a.v, b.v)); }
    friend FloatLanes8 operator*(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_mul_ps(a.v, b.v)); }
    friend FloatLanes8 operator/(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_div_ps(a.v, b.v)); }
    // Argument orders as std::max(a, b) and std::min(a, b), which return a when the two are unordered.
    friend FloatLanes8 lanesMax(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_max_ps(b.v, a.v)); }
    friend FloatLanes8 lanesMin(FloatLanes8 a, FloatLanes8 b) { return FloatLanes8(_mm256_min_ps(b.v, a.v)); }
    friend FloatLanes8 lanesAbs(FloatLanes8 a) { return FloatLanes8(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), a.v)); }
    FloatLanes8& operator+=(FloatLanes8 b) { return *this = *this + b; }
    FloatLanes8& operator-=(FloatLanes8 b) { return *this = *this - b; }
};
} // namespace

void runNewFilterLanesAvx2(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count, int used)
{
    filter_lanes::run<FloatLanes8>(lanes, x, g, type, count, used);
}
