#include "core/fx/DcBlocker.h"

#include <cmath>

void DcBlockerState::setRate(int internalRate)
{
    // Below about 95 Hz the pole leaves the unit circle; the processor never asks for such a rate,
    // but the filter stays stable whatever it is given.
    const double fs = internalRate >= 400 ? double(internalRate) : 400.0;
    x1L = x1R = y1L = y1R = 0.0;
    coefficient = 1.0 - 188.49555921538757 / fs;  // 2 pi 30 Hz
}

namespace
{
inline double blockSample(double x, double& x1, double& y1, double r)
{
    constexpr double kTiny = 1.0 / 4294967296.0;
    double y = x - x1 + r * y1;
    if (std::fabs(y) < kTiny)
        y = 0.0;
    x1 = x;
    y1 = y;
    return y;
}
} // namespace

void processDcBlocker(DcBlockerState& state, float* bufferL, float* bufferR, int n)
{
    // Both channels in one pass: two independent recursions run side by side.
    double x1L = state.x1L, y1L = state.y1L, x1R = state.x1R, y1R = state.y1R;
    const double r = state.coefficient;
    for (int i = 0; i < n; ++i)
    {
        bufferL[i] = float(blockSample(bufferL[i], x1L, y1L, r));
        bufferR[i] = float(blockSample(bufferR[i], x1R, y1R, r));
    }
    state.x1L = x1L; state.y1L = y1L;
    state.x1R = x1R; state.y1R = y1R;
}
