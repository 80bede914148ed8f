#pragma once
// Four floats worked on at once: SSE where the target has it, plain arrays elsewhere. Every
// operation rounds each lane exactly as the same scalar operation would, so code written once for
// float and FloatLanes gives the same results either way.

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    #include <emmintrin.h>
    #define HALVEXA_FLOAT_LANES_SSE 1
#endif

struct FloatLanes
{
    static constexpr int size = 4;

#if HALVEXA_FLOAT_LANES_SSE
    __m128 v;
    FloatLanes() : v(_mm_setzero_ps()) {}
    FloatLanes(float x) : v(_mm_set1_ps(x)) {}
    explicit FloatLanes(__m128 x) : v(x) {}
    static FloatLanes load(const float* p) { return FloatLanes(_mm_loadu_ps(p)); }
    // Built in registers: a vector load of four floats just stored one by one would stall.
    static FloatLanes of(float a, float b, float c, float d) { return FloatLanes(_mm_setr_ps(a, b, c, d)); }
    void store(float* p) const { _mm_storeu_ps(p, v); }
    friend FloatLanes operator+(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_add_ps(a.v, b.v)); }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_sub_ps(a.v, b.v)); }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_mul_ps(a.v, b.v)); }
    friend FloatLanes operator/(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_div_ps(a.v, b.v)); }
    // Argument orders as std::max(a, b) and std::min(a, b), which return a when the two are unordered.
    friend FloatLanes lanesMax(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_max_ps(b.v, a.v)); }
    friend FloatLanes lanesMin(FloatLanes a, FloatLanes b) { return FloatLanes(_mm_min_ps(b.v, a.v)); }
    friend FloatLanes lanesAbs(FloatLanes a) { return FloatLanes(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)); }
#else
    float v[size];
    FloatLanes() : v {} {}
    FloatLanes(float x) : v { x, x, x, x } {}
    static FloatLanes load(const float* p)
    {
        FloatLanes r;
        std::copy(p, p + size, r.v);
        return r;
    }
    void store(float* p) const { std::copy(v, v + size, p); }
    static FloatLanes of(float a, float b, float c, float d)
    {
        FloatLanes r;
        r.v[0] = a;
        r.v[1] = b;
        r.v[2] = c;
        r.v[3] = d;
        return r;
    }
    template <typename Op>
    static FloatLanes apply(FloatLanes a, FloatLanes b, Op op)
    {
        FloatLanes r;
        for (int i = 0; i < size; ++i)
            r.v[i] = op(a.v[i], b.v[i]);
        return r;
    }
    friend FloatLanes operator+(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return x + y; }); }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return x - y; }); }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return x * y; }); }
    friend FloatLanes operator/(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return x / y; }); }
    friend FloatLanes lanesMax(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return std::max(x, y); }); }
    friend FloatLanes lanesMin(FloatLanes a, FloatLanes b) { return apply(a, b, [](float x, float y) { return std::min(x, y); }); }
    friend FloatLanes lanesAbs(FloatLanes a) { return apply(a, a, [](float x, float) { return std::fabs(x); }); }
#endif

    // Sample j of four buffers.
    static FloatLanes gather(const float* const* p, int j) { return of(p[0][j], p[1][j], p[2][j], p[3][j]); }

    FloatLanes& operator+=(FloatLanes b) { return *this = *this + b; }
    FloatLanes& operator-=(FloatLanes b) { return *this = *this - b; }
};

// The same names for single floats, so that one template serves both.
inline float lanesMax(float a, float b) { return std::max(a, b); }
inline float lanesMin(float a, float b) { return std::min(a, b); }
inline float lanesAbs(float a) { return std::fabs(a); }
