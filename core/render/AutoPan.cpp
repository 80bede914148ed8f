#include "core/render/AutoPan.h"

#include "core/tables/LookupTables.h"
#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoTo32 = 4294967296.0;

uint32_t phaseToAngle(float radians)
{
    if (!std::isfinite(radians))
        return 0;
    double turns = double(radians) / kTwoPi;
    turns -= std::floor(turns);
    return uint32_t(std::min(turns * kTwoTo32, kTwoTo32 - 1.0));
}
} // namespace

void runAutoPan(CLayer& layer, const AutoPanSettings& s, float* left, float* right, int n)
{
    // Running state in the record, which another thread may copy meanwhile: read and written whole.
    uint32_t phase = phaseToAngle(loadRelaxed(layer.Pan_Phase));
    const uint32_t increment = uint32_t(std::clamp(kTwoTo32 / std::max(double(s.period), 1.0), 0.0, kTwoTo32 - 1.0));
    const float follow = 256.0f / s.internalRate;
    const float storedFollower = loadRelaxed(layer.pan_follower);
    float follower = std::isfinite(storedFollower) ? storedFollower : 1.0f;

    if (s.amp == 0.0f && n > 0)
    {
        // Without the LFO a follower that a step no longer moves stays where it is: the gains are
        // constant (usually both 1, leaving the signal as it is) and the phase moves on alone.
        const float next = follower + (0.0f + s.centre - follower + 1e-14f) * follow;
        if (next == follower)
        {
            const float gainL = std::clamp(2.0f - follower, 0.0f, 1.0f);
            const float gainR = std::clamp(follower, 0.0f, 1.0f);
            if (!s.bypassed)
            {
                if (gainL != 1.0f)
                    for (int i = 0; i < n; ++i)
                        left[i] *= gainL;
                if (gainR != 1.0f)
                    for (int i = 0; i < n; ++i)
                        right[i] *= gainR;
            }
            phase += uint32_t(uint64_t(increment) * uint64_t(n));
            storeRelaxed(layer.pan_follower, follower);
            storeRelaxed(layer.Pan_Phase, float(double(phase) / kTwoTo32 * kTwoPi));
            return;
        }
    }

    for (int i = 0; i < n; ++i)
    {
        const float lfo = s.amp != 0.0f ? sineFromPhase(phase) * s.amp : 0.0f;
        follower += (lfo + s.centre - follower + 1e-14f) * follow;
        if (!s.bypassed)
        {
            left[i] *= std::clamp(2.0f - follower, 0.0f, 1.0f);
            right[i] *= std::clamp(follower, 0.0f, 1.0f);
        }
        phase += increment;
    }
    storeRelaxed(layer.pan_follower, follower);
    storeRelaxed(layer.Pan_Phase, float(double(phase) / kTwoTo32 * kTwoPi));
}
