// The voice's oscillators and mix over a chunk: two band-limited oscillators with FM, ring
// modulation and hard sync, oscillator 2's noise, the wave oscillator and the dither.

#include "core/voice/VoiceBlock.h"

#include <array>

#if HALVEXA_FLOAT_LANES_SSE
    #include <xmmintrin.h>
#endif

using namespace voice_block;

namespace
{
// Brings a phase back into [0, 2 pi) in one step, however far it ran; a phase that is no number
// restarts at 0. True when it ran forward past 2 pi (a cycle ended).
inline bool wrapPhase(float& phase)
{
    if (phase >= 0.0f && phase < kTwoPi)
        return false;
    if (!std::isfinite(phase))
    {
        phase = 0.0f;
        return false;
    }
    const bool forward = phase >= kTwoPi;
    phase -= kTwoPi * std::floor(phase / kTwoPi);
    if (!(phase >= 0.0f && phase < kTwoPi))
        phase = 0.0f;
    return forward;
}

inline float dither(LocalLcg15& random)
{
    return float((random.draw() & 0x7FFF) - 16384) * (1.0f / 4294967296.0f);
}

// count dithers as dither(random) draws them one after another. Four states are formed from the
// state before each group of four in one step each, so the draws do not wait on one another.
void fillDither(LocalLcg15& random, float* out, int count)
{
    // State k+1 after a state s is s * multiplier[k] + increment[k].
    struct Step
    {
        uint32_t multiplier, increment;
    };
    static constexpr std::array<Step, 4> steps = [] {
        constexpr uint32_t multiplier = Lcg15::step(1u) - Lcg15::step(0u), increment = Lcg15::step(0u);
        std::array<Step, 4> s {};
        Step step { 1u, 0u };
        for (auto& each : s)
        {
            step = { step.multiplier * multiplier, step.increment * multiplier + increment };
            each = step;
        }
        return s;
    }();
    uint32_t state = random.state;
    int j = 0;
    for (; j + 4 <= count; j += 4)
    {
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t s = state * steps[size_t(k)].multiplier + steps[size_t(k)].increment;
            out[j + k] = float(int(Lcg15::output(s)) - 16384) * (1.0f / 4294967296.0f);
        }
        state = state * steps[3].multiplier + steps[3].increment;
    }
    random.state = state;
    for (; j < count; ++j)
        out[j] = dither(random);
}

inline float whiteNoise(LocalLcg15& random)
{
    return float(random.draw() & 0x7FFF) * (1.0f / 16384.0f) - 1.0f;
}

// The bank of a band-limited waveform number (the pulse reads the saw twice); -1 for silence.
inline int bankOfWaveform(uint8_t waveform)
{
    switch (waveform)
    {
        case 0: return 2;
        case 1: return 2;
        case 2: return 0;
        case 4: return 1;
        case 5: return 3;
        default: return -1;
    }
}

// One of the band-limited shapes by waveform number; the pulse is the difference of two saw reads.
inline float readOscillator(const WavetableImage& image, uint8_t waveform, int level, float phase, float width)
{
    const int bank = bankOfWaveform(waveform);
    if (bank < 0)
        return 0.0f;
    const float v = readBankLevel(image, bank, level, phase);
    return waveform == 0 ? v - readBankLevel(image, bank, level, phase + width) : v;
}

// Four reads as readBankLevelLanes gives them. A lane's four neighbouring entries lie side by side
// unless the read wraps around the table's end, so in all but a few reads each lane takes one
// vector load and a transpose forms the four taps.
inline FloatLanes readLevelLanes(const float* const* tables, const float* phases)
{
#if HALVEXA_FLOAT_LANES_SSE
    constexpr uint32_t mask = kWaveCycle - 1;
    // tablePosition on four lanes: a position that is no number or out of range reads entry 0.
    const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(phases), _mm_set1_ps(tables::kTableScale));
    const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(scaled, _mm_setzero_ps()),
                                      _mm_cmplt_ps(scaled, _mm_set1_ps(16777216.0f)));
    const __m128 position = _mm_and_ps(scaled, inRange);
    const __m128i whole = _mm_cvttps_epi32(position);
    const __m128 fraction = _mm_sub_ps(position, _mm_cvtepi32_ps(whole));
    alignas(16) uint32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_and_si128(whole, _mm_set1_epi32(int(mask))));
    if (std::max(std::max(index[0], index[1]), std::max(index[2], index[3])) <= mask - 3)
    {
        __m128 tap0 = _mm_loadu_ps(tables[0] + index[0]);
        __m128 tap1 = _mm_loadu_ps(tables[1] + index[1]);
        __m128 tap2 = _mm_loadu_ps(tables[2] + index[2]);
        __m128 tap3 = _mm_loadu_ps(tables[3] + index[3]);
        _MM_TRANSPOSE4_PS(tap0, tap1, tap2, tap3);
        return catmullRomOf(FloatLanes(tap0), FloatLanes(tap1), FloatLanes(tap2), FloatLanes(tap3),
                            FloatLanes(fraction));
    }
#endif
    return readBankLevelLanes(tables, phases);
}

// An oscillator's samples for a chunk from its phases and band-limit levels, four at a time.
void readOscillatorChunk(const WavetableImage& image, uint8_t waveform, const int* levels, const float* phases,
                         const float* width, float* out, int count)
{
    const int bank = bankOfWaveform(waveform);
    if (bank < 0)
    {
        std::fill_n(out, count, 0.0f);
        return;
    }
    constexpr int lanes = FloatLanes::size;
    int j = 0;
    for (; j + lanes <= count; j += lanes)
    {
        const float* tables[lanes];
        for (int v = 0; v < lanes; ++v)
            tables[v] = image.level(bank, levels[j + v]);
        FloatLanes value = readLevelLanes(tables, phases + j);
        if (waveform == 0)
        {
            float shifted[lanes];
            for (int v = 0; v < lanes; ++v)
                shifted[v] = phases[j + v] + width[j + v];
            value = value - readLevelLanes(tables, shifted);
        }
        value.store(out + j);
    }
    for (; j < count; ++j)
        out[j] = readOscillator(image, waveform, levels[j], phases[j], width[j]);
}
} // namespace

// Oscillators and mix, sample by sample: used where the two oscillators depend on each other
// within a sample (hard sync resets oscillator 2) or noise draws interleave with the dither.
void VoiceBlock::oscillatorsInterleaved(int done)
{
    fillHeldIncrements();
    CVoice& v = *voice;
    const float* L1 = in->lfo1 + done;
    const float* L2 = in->lfo2 + done;
    const VoiceWaveSet* waveSet = in->waveSet;
    for (int j = 0; j < m; ++j)
    {
        float out2 = 0.0f;
        if (s.oscEnabled)
        {
            if (osc2Noise)
            {
                if (s.sync)
                    out2 = noiseSegment[v.noiseIndex++];
                else
                {
                    const float E = modLevel[j];
                    float white = whiteNoise(random);
                    if (s.osc2Waveform == 6)
                        white = processSoftFilterSample(v.colouredNoiseState, white, *softFilter);
                    float c = noiseCutoffBase;
                    if (envOsc2) c *= 1.0f + E * E * envSigned;
                    if (lfo1Osc2) c += L1[j];
                    if (lfo2Pitch) c += 8.0f * L2[j];
                    c = clampOrLow(c, 0.001f, 0.999f);
                    const float q = 1.0f - c;
                    const float p = c + 0.8f * c * q;
                    v.noiseFilter.update(white, p, 2.0f * p - 1.0f);
                    out2 = v.noiseFilter.b2;
                }
            }
            else
            {
                out2 = readOscillator(*image, s.osc2Waveform, levelOsc2(inc2[j]), v.osc2Phase, width[j]);
                v.osc2Phase += inc2[j];
                wrapPhase(v.osc2Phase);
            }
        }

        const float waveOut = waveSet != nullptr ? playWave(v.wavePlay, waveSet, waveRate[j]) : 0.0f;

        float out1 = 0.0f;
        if (s.oscEnabled)
        {
            const float source = s.waveIsFmSource ? waveOut : out2;
            const float inc = inc1[j] + fm[j] * source;
            if (s.osc1Waveform == 3)
                out1 = readSingleCycle(*image, v.osc1Phase);
            else
                out1 = readOscillator(*image, s.osc1Waveform, levelOsc1(std::fabs(inc)), v.osc1Phase, width[j]);
            v.osc1Phase += inc;
            if (wrapPhase(v.osc1Phase) && s.sync)
            {
                v.osc2Phase = 0.0f;
                v.noiseIndex = 0;
            }
            if (s.ring)
                out2 *= out1;
        }

        float sample = dither(random) + waveOut * waveGain;
        if (s.oscEnabled)
            sample += out2 * mix + out1 * (1.0f - mix);
        x[j] = sample;
    }
}

void VoiceBlock::fillHeldIncrements()
{
    if (inc1Holds)
        std::fill_n(inc1 + 1, m - 1, inc1[0]);
    if (fmHolds)
        std::fill_n(fm + 1, m - 1, fm[0]);
    inc1Holds = fmHolds = false;
}

bool VoiceBlock::oscillator2Unheard() const
{
    // Mixed out (ring modulation reaches the mix through it too) and no FM from it in this chunk;
    // hard sync takes the interleaved path.
    if (mix != 0.0f)
        return false;
    if (s.waveIsFmSource)
        return true;
    if (fmHolds)
        return !(fm[0] != 0.0f);
    // Without an early exit the scan runs on vectors.
    int heard = 0;
    for (int j = 0; j < m; ++j)
        heard |= fm[j] != 0.0f ? 1 : 0;
    return heard == 0;
}

void VoiceBlock::oscillators(int done)
{
    if (!s.oscEnabled || osc2Noise || s.sync)
    {
        oscillatorsInterleaved(done);
        return;
    }

    // Oscillator 2 runs on its own; oscillator 1 then takes it (or the wave) as its FM source.
    CVoice& v = *voice;
    float out2[kChunk], out1[kChunk], waveOut[kChunk], phases[kChunk];
    int levels[kChunk];

    if (in->waveSet != nullptr)
        for (int j = 0; j < m; ++j)
            waveOut[j] = playWave(v.wavePlay, in->waveSet, waveRate[j]);
    else
        std::fill_n(waveOut, m, 0.0f);

    const float* source = s.waveIsFmSource ? waveOut : out2;
    const bool singleCycle = s.osc1Waveform == 3;
    CachedLevel level = levelOsc1;
    float phase = v.osc1Phase;
    // Oscillator 1's increment at each sample: its pitch's plus the FM, read from one value where
    // the pitch and the FM depth hold over the chunk.
    const auto steps = [&](auto increment) {
        // Oscillator 1's phase and band-limit level at sample j, then its step.
        const auto stepOscillator1 = [&](int j) {
            const float inc = increment(j);
            phases[j] = phase;
            if (!singleCycle)
                levels[j] = level(std::fabs(inc));
            phase += inc;
            wrapPhase(phase);
        };
        if (oscillator2Unheard())
        {
            // Nothing hears oscillator 2: its phase moves on as it would have, its samples are not
            // read. Its phase steps beside oscillator 1's, so that neither waits on the other.
            std::fill_n(out2, m, 0.0f);
            float phase2 = v.osc2Phase;
            for (int j = 0; j < m; ++j)
            {
                stepOscillator1(j);
                phase2 += inc2[j];
                wrapPhase(phase2);
            }
            v.osc2Phase = phase2;
        }
        else
        {
            CachedLevel level2 = levelOsc2;
            float phase2 = v.osc2Phase;
            for (int j = 0; j < m; ++j)
            {
                phases[j] = phase2;
                levels[j] = level2(inc2[j]);
                phase2 += inc2[j];
                wrapPhase(phase2);
            }
            v.osc2Phase = phase2;
            levelOsc2 = level2;
            readOscillatorChunk(*image, s.osc2Waveform, levels, phases, width, out2, m);

            for (int j = 0; j < m; ++j)
                stepOscillator1(j);
        }
    };
    if (inc1Holds && fmHolds)
    {
        const float pitchIncrement = inc1[0], depth = fm[0];
        steps([pitchIncrement, depth, source](int j) { return pitchIncrement + depth * source[j]; });
    }
    else
    {
        fillHeldIncrements();
        steps([this, source](int j) { return inc1[j] + fm[j] * source[j]; });
    }
    v.osc1Phase = phase;
    levelOsc1 = level;
    if (singleCycle)
        for (int j = 0; j < m; ++j)
            out1[j] = readSingleCycle(*image, phases[j]);
    else
        readOscillatorChunk(*image, s.osc1Waveform, levels, phases, width, out1, m);
    if (s.ring)
        for (int j = 0; j < m; ++j)
            out2[j] *= out1[j];

    fillDither(random, x, m);
    for (int j = 0; j < m; ++j)
        x[j] = (x[j] + waveOut[j] * waveGain) + (out2[j] * mix + out1[j] * (1.0f - mix));
}
