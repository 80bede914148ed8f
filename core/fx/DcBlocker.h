#pragma once
// The master output's DC blocker: a one-pole, one-zero high-pass at 30 Hz, in double precision.

struct DcBlockerState
{
    double x1L = 0.0, x1R = 0.0, y1L = 0.0, y1R = 0.0;
    double coefficient = 0.0;  // the pole, 1 - 2 pi 30 / rate

    // Sets the pole for an internal rate in whole samples per second and clears the history.
    void setRate(int internalRate);
};

// In place over both channels.
void processDcBlocker(DcBlockerState& state, float* bufferL, float* bufferR, int n);
