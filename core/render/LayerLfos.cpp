/*
 * Generates a layer's two LFO signals sample by sample into caller buffers. Each call loads its
 * running state from the layer record with relaxed loads, repairs non-finite or out-of-range
 * values, and stores the state back at the end, so successive calls continue one waveform. LFO 1
 * moves a target by its shape and glides its output toward it. LFO 2 advances a sine phase.
 * restartLfo1 rewrites LFO 1's state, and the next runLfo1 starts from that state.
 */
#include "core/render/LayerLfos.h"

#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831853071795864f;

enum Shape { RandomSteps = 0, FallingRamp = 1, Triangle = 2, Square = 3, SmoothRandom = 4 };

int shapeOf(uint8_t waveform)
{
    // Waveforms 5..9 fold onto shapes 0..4, and any value above 9 counts as 9, which is
    // SmoothRandom.
    return std::min<int>(waveform, 9) % 5;
}

// State read from files may be anything: keep it finite and in range before it drives the output.
void sanitizeLfo1(float& value, float& target, int32_t& counter, int period)
{
    if (!std::isfinite(value))
        value = 0.0f;
    if (!std::isfinite(target))
        target = 0.0f;
    if (counter < 0 || counter > period)
        counter = 0;
}
} // namespace

void runLfo1(CLayer& layer, const Lfo1Settings& s, float* out, int n, RandomSource& random)
{
    const float periodF = std::max(s.periodF, 1.0f);
    const int period = std::max(1, int(periodF));
    const float amp = s.amp;
    const int shape = shapeOf(loadRelaxed(layer.Lfo1_Waveform));
    // SmoothRandom glides a 1/periodF share of the gap per sample. The other shapes use a fixed
    // 256/internalRate, about 0.0058 at 44.1 kHz.
    const float follow = shape == SmoothRandom ? 1.0f / periodF : 256.0f / s.internalRate;
    // Running state in the record, which another thread may copy meanwhile: read and written whole.
    float value = loadRelaxed(layer.lfo1_value);
    float target = loadRelaxed(layer.lfo1_target);
    int32_t counter = loadRelaxed(layer.lfo1_counter);
    sanitizeLfo1(value, target, counter, period);
    for (int i = 0; i < n; ++i)
    {
        out[i] = value;
        value += (target - value) * follow;
        switch (shape)
        {
            case RandomSteps:
            case SmoothRandom:
                if (counter + 1 >= period)
                {
                    // A 15-bit draw is mapped to the range -amp to just under amp: 0 gives -amp,
                    // and 16384 gives 0.
                    target = (float(random.next15() & 0x7FFF) / 16384.0f - 1.0f) * amp;
                    counter = 0;
                }
                else
                    ++counter;
                break;
            case FallingRamp:
                // A falling sawtooth: the target drops 2·amp over periodF samples and jumps back
                // up by 2·amp once it reaches -amp.
                target -= 2.0f * amp / periodF;
                if (target <= -amp)
                    target += 2.0f * amp;
                break;
            case Triangle:
                // Here the counter is a direction flag: 1 means falling and any other value means
                // rising. Each slope covers 2·amp in half a period.
                if (counter == 1)
                {
                    target -= 4.0f * amp / periodF;
                    if (target <= -amp) { target = -amp; counter = 0; }
                }
                else
                {
                    target += 4.0f * amp / periodF;
                    if (target >= amp) { target = amp; counter = 1; }
                }
                break;
            case Square:
                // The output is high for the first period/2 samples: with period 5, counts 0 and 1
                // give amp and counts 2..4 give -amp.
                target = counter < period / 2 ? amp : -amp;
                if (++counter >= period)
                    counter = 0;
                break;
            default:
                break;
        }
    }
    storeRelaxed(layer.lfo1_value, value);
    storeRelaxed(layer.lfo1_target, target);
    storeRelaxed(layer.lfo1_counter, counter);
}

void restartLfo1(CLayer& layer, float amp)
{
    const uint8_t waveform = loadRelaxed(layer.Lfo1_Waveform);  // the host may store it meanwhile
    if (waveform < 5 || waveform > 9)
        return;
    storeRelaxed(layer.lfo1_counter, int32_t(0));
    // The ramp restarts at amp and falls. The triangle restarts at -amp with counter 0, so it
    // rises. Waveforms 5, 8 and 9 restart only the counter.
    if (waveform == 6 || waveform == 7)
    {
        const float start = waveform == 6 ? amp : -amp;
        storeRelaxed(layer.lfo1_value, start);
        storeRelaxed(layer.lfo1_target, start);
    }
}

void runLfo2(CLayer& layer, float amp, float period, float* out, int n)
{
    const float increment = kTwoPi / std::max(period, 1.0f);
    float phase = loadRelaxed(layer.lfo2_value);
    if (!std::isfinite(phase))
        phase = 0.0f;
    else if (phase < 0.0f || phase >= kTwoPi)
    {
        double wrapped = std::fmod(double(phase), double(kTwoPi));
        if (wrapped < 0.0)
            wrapped += double(kTwoPi);
        // Float rounding of a value just below 2π can give 2π itself, which is mapped to 0 so the
        // phase stays in [0, 2π).
        phase = float(wrapped) < kTwoPi ? float(wrapped) : 0.0f;
    }
    for (int i = 0; i < n; ++i)
    {
        out[i] = std::sin(phase) * amp;
        phase += increment;
        if (phase >= kTwoPi)
            phase -= kTwoPi;
    }
    storeRelaxed(layer.lfo2_value, phase);
}
