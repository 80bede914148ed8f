/*
 * Fills the shared tables once during static initialisation: a quarter sine, tanh, the mantissa
 * bits of 2^(i/256) and a 127-point windowed sinc, which CSincTable then splits into 16 phase rows
 * of 8 taps.
 */
#include "core/tables/LookupTables.h"

namespace tables
{
namespace
{
// A 127-point low-pass at 16 times oversampling: a sinc whose centre value is 0.053945 (zero
// crossings every 18.54 points), Blackman-windowed.
void fillSincKernel(float* k)
{
    const double centre = 0.053945;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < kSincKernelSize; ++i)
    {
        // d runs from -63 to 63, so the kernel is symmetric about index 63, and d == 0 takes the
        // sinc's limit of 1.
        const double d = double(i - 63);
        const double sinc = d == 0.0 ? 1.0 : std::sin(pi * centre * d) / (pi * centre * d);
        const double w = 0.42 - 0.5 * std::cos(2.0 * pi * (i + 1) / 128.0)
                         + 0.08 * std::cos(4.0 * pi * (i + 1) / 128.0);
        k[i] = float(centre * sinc * w);
    }
}
} // namespace

ComputedTables::ComputedTables()
{
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < kQuarterSineSize; ++i)
        quarterSine[i] = float(std::sin(i * pi / 1024.0));
    for (int i = 0; i < kTanhSize; ++i)
        tanh[i] = std::tanh(float(i) / 256.0f);
    for (int i = 0; i < kExp2Size; ++i)
        exp2[i] = uint32_t((std::pow(2.0, i / 256.0) - 1.0) * 8388608.0);
    fillSincKernel(sincKernel);
}

const ComputedTables computed;
} // namespace tables

CSincTable::CSincTable()
{
    for (int r = 0; r < numPhases; ++r)
    {
        rows[r] = storage[r];
        for (int t = 0; t < numTaps; ++t)
        {
            // Row r takes every 16th kernel point; r = 0, t = 7 gives k = 127, past the kernel, so
            // it is 0.
            const int k = (t + 1) * numPhases - r - 1;
            storage[r][t] = k < tables::kSincKernelSize ? 16.0f * tables::computed.sincKernel[k] : 0.0f;
        }
    }
}

const CSincTable& sincTable()
{
    static const CSincTable table;
    return table;
}
