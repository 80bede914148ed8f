#pragma once
// Clamping that also catches a NaN (std::clamp passes one through): values that come from files
// or automation must never carry a NaN into an index or a filter state.

inline float clampOrLow(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo;
}
