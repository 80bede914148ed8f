#pragma once
// The host sample rates the engine renders at. Outside this range (or not finite) the processor
// treats the rate as unsupported: its output stays silent and every rate-dependent set-up uses
// kFallbackHostRate, so no coefficient, length or conversion is computed from a nonsensical rate.

#include <cmath>

constexpr double kMinHostRate = 1000.0;
constexpr double kMaxHostRate = 800000.0;
constexpr double kFallbackHostRate = 44100.0;

inline bool isSupportedHostRate(double rate)
{
    return std::isfinite(rate) && rate >= kMinHostRate && rate <= kMaxHostRate;
}

// A processor never told its rate (0) renders at the fallback rate, as before; any other rate
// outside the range renders silence.
inline bool canRenderAtHostRate(double rate)
{
    return rate == 0.0 || isSupportedHostRate(rate);
}

// The rate to compute with: the host rate when supported, the fallback otherwise.
inline double usableHostRate(double rate)
{
    return isSupportedHostRate(rate) ? rate : kFallbackHostRate;
}
