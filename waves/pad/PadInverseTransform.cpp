// The 2^18-point inverse transform through FFTW (double precision). One plan serves every job:
// FFTW's planner is not thread-safe, so the plan is made once under a lock, and each job executes
// it on arrays of its own (fftw_malloc gives them the plan's alignment).
#include "waves/pad/PadBands.h"

#include <fftw3.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace
{
struct FftwFree
{
    void operator()(void* p) const { fftw_free(p); }
};

// cos and sin of every phase step, interleaved; the same numbers as computing them per bin.
// Never destroyed, like the plan: PAD jobs may still run while the process exits.
const std::vector<double>& phaseTable()
{
    static const auto& table = *new std::vector<double>([] {
        std::vector<double> t(2 * size_t(kPadPhaseSteps));
        for (int s = 0; s < kPadPhaseSteps; ++s)
        {
            const double phase = double(s) / double(kPadPhaseSteps) * 2.0 * M_PI;
            t[2 * size_t(s)] = std::cos(phase);
            t[2 * size_t(s) + 1] = std::sin(phase);
        }
        return t;
    }());
    return table;
}

fftw_plan inversePlan()
{
    static auto& planMutex = *new std::mutex;
    static fftw_plan plan = nullptr;
    const std::lock_guard<std::mutex> lock(planMutex);
    if (plan == nullptr)
    {
        std::unique_ptr<fftw_complex, FftwFree> in(fftw_alloc_complex(padwave::kBins + 1));
        std::unique_ptr<double, FftwFree> out(fftw_alloc_real(padwave::kWaveLength));
        if (in != nullptr && out != nullptr)
            plan = fftw_plan_dft_c2r_1d(padwave::kWaveLength, in.get(), out.get(), FFTW_ESTIMATE);
    }
    return plan;
}
} // namespace

std::vector<double> inverseTransform(const std::vector<float>& amplitudes, const std::vector<uint16_t>& phases)
{
    std::vector<double> wave(size_t(padwave::kWaveLength), 0.0);
    const fftw_plan plan = inversePlan();
    std::unique_ptr<fftw_complex, FftwFree> in(fftw_alloc_complex(padwave::kBins + 1));
    std::unique_ptr<double, FftwFree> out(fftw_alloc_real(padwave::kWaveLength));
    if (plan == nullptr || in == nullptr || out == nullptr || amplitudes.size() < size_t(padwave::kBins)
        || phases.size() < size_t(padwave::kBins))
        return wave;
    const auto& table = phaseTable();
    fftw_complex* x = in.get();
    for (int i = 0; i < padwave::kBins; ++i)
    {
        const size_t step = size_t(phases[size_t(i)] % kPadPhaseSteps);
        x[i][0] = double(amplitudes[size_t(i)]) * table[2 * step];
        x[i][1] = double(amplitudes[size_t(i)]) * table[2 * step + 1];
    }
    // Bin 0 counts with its real part only, as in the real part of the full complex transform.
    x[padwave::kBins][0] = x[padwave::kBins][1] = 0.0;
    fftw_execute_dft_c2r(plan, x, out.get());
    std::copy(out.get(), out.get() + padwave::kWaveLength, wave.begin());
    return wave;
}
