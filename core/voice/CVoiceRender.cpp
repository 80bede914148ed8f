// The per-block evaluation and per-sample work of a voice: modulation routing, oscillators, mix,
// filter, waveshaper and amplifier.

#include "core/fx/SoftFilterSample.h"
#include "core/processor/ProcessWide.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/util/Random15.h"
#include "core/util/SafeClamp.h"
#include "core/voice/CVoice.h"
#include "core/voice/MorphPair.h"
#include "core/voice/VoiceSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
constexpr float kPi = tables::kPi;
constexpr float kTwoPi = tables::kTwoPi;
constexpr float kHalfPi = kPi * 0.5f;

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

inline float glideToward(float pitch, float target, float coefficient)
{
    return pitch + (target - pitch + 1e-14f) * coefficient;
}

inline float dither(Lcg15& random)
{
    return float((random.draw() & 0x7FFF) - 16384) * (1.0f / 4294967296.0f);
}

inline float whiteNoise(Lcg15& random)
{
    return float(random.draw() & 0x7FFF) * (1.0f / 16384.0f) - 1.0f;
}

// One of the band-limited shapes by waveform number; the pulse is the difference of two saw reads.
inline float readOscillator(const float* image, uint8_t waveform, int level, float phase, float width)
{
    switch (waveform)
    {
        case 0: return readBankLevel(image, 2, level, phase) - readBankLevel(image, 2, level, phase + width);
        case 1: return readBankLevel(image, 2, level, phase);
        case 2: return readBankLevel(image, 0, level, phase);
        case 4: return readBankLevel(image, 1, level, phase);
        case 5: return readBankLevel(image, 3, level, phase);
        default: return 0.0f;
    }
}

// A function of one float, recomputed only when its argument moved: pitches and increments rest
// while nothing modulates them.
template <typename Result, Result (*function)(float)>
struct Cached
{
    float argument = std::nanf("");
    Result value {};
    Result operator()(float v)
    {
        if (v != argument)
        {
            argument = v;
            value = function(v);
        }
        return value;
    }
};
using CachedExp2 = Cached<float, fastExp2>;
using CachedLevel = Cached<int, bandLimitLevel>;

struct FilterSetup
{
    bool newFilter;
    float drive, compensation;
    int ladderMode;
};

FilterSetup filterSetup(const VoiceSettings& s)
{
    FilterSetup f {};
    f.newFilter = s.filterType <= HighPass12 && s.filterModel != 0;
    f.drive = s.filterModel == 2 ? 2.0f : s.filterModel == 3 ? 4.0f : 1.0f;
    f.compensation = s.filterModel == 2 ? 0.5f : s.filterModel == 3 ? 0.25f : 1.0f;
    static constexpr int ladderModes[4] = { 1, 0, 3, 2 };
    f.ladderMode = s.filterType >= XFilter12 ? ladderModes[s.filterType - XFilter12] : 0;
    return f;
}

// One classic four-stage filter sample with its resonance feedback.
inline ClassicStages& classicStep(ClassicStages& st, float x, float f, float resonance, float& in)
{
    const auto c = ClassicCoefficients::forCutoff(f);
    in = x - resonance * c.feedbackScale * st.b4;
    st.update(in, c.p, c.kk);
    return st;
}
} // namespace

void CVoice::render(float* out, int n, float sampleRate, const float* lfo1, const float* lfo2, const float* gate,
                    float rateScale, const float* modSeq, const CWaveSet* waveSet, float aftertouch)
{
    if (!isSounding() || layer == nullptr || n <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    const CLayer& l = *layer;
    const VoiceSettings s = readVoiceSettings(l);
    const float* image = waveTableImage();
    const float* noise = noiseTable();
    const auto& softFilter = processWide().softFilter;
    const bool highQualityShaper = processWide().settings.hqDistortion != 0;
    const float wheelPosition = wheel();
    Lcg15& random = processRandom();

    // Once per block: targets and morphed values.
    const auto targets = computePitches(l, note, sampleRate, aftertouch);
    const float fmAmount = morph(&CLayer::Osc1_FM_Amt, aftertouch);
    const float osc1Target = targets.osc1 + (s.ring ? fmAmount : 0.0f);
    const float fmTarget = (s.wheelMode == 1 ? wheelPosition : 0.0f) + (s.ring ? 0.0f : fmAmount);
    const float osc2Target = targets.osc2;
    const float waveTarget = targets.wave;

    const float coarse = morph(&CLayer::Osc2_Coarse, aftertouch);
    const float noiseCutoffBase = std::exp2((coarse - 1.0f) * 10.0f);
    const float* noiseSegment = noise + 256 * (int(coarse * 8.0f) & 7);
    const float pulseBase = kPi - morph(&CLayer::Osc_PWidth, aftertouch) * kPi;
    const float mix = morph(&CLayer::Osc_Mix, aftertouch);
    const float waveGain = morph(&CLayer::Wave_Level, aftertouch) * 4.0f;
    const float envAmount = morph(&CLayer::ModEnd_Amount, aftertouch) * 2.0f - 1.0f;
    const float envSigned = std::fabs(envAmount) * envAmount;
    const float envPW = -envSigned * kHalfPi;
    const float envPitch = envSigned * 8.0f;
    const float portTime = morph(&CLayer::Port_Time, aftertouch);
    const float glideBase = 1.0f - 0.8f * portTime;
    const float glideCoef = glideBase * glideBase * glideBase * glideBase * 32.0f * glideSpan / sampleRate;
    const float smooth128 = 128.0f / sampleRate;
    const float ampGainTarget = morph(&CLayer::Amp_Gain, aftertouch);

    float envDepth = morph(&CLayer::Fil_Env_Amt, aftertouch);
    if (s.filterVelocity)
        envDepth *= float(velocity) / 127.0f;
    const float resonance = morph(&CLayer::Fil_Resonance, aftertouch);
    const float cutoffBase = morph(&CLayer::Fil_Freq, aftertouch) + float(note) * 0.001f * float(s.filterKbdTrack)
                             + (s.wheelMode == 0 ? wheelPosition : 0.0f);
    const int rampSamples = int(2205.0f / rateScale);

    if (latchGain)
    {
        gain = ampGainTarget;
        latchGain = 0;
    }
    if (firstRender)
    {
        fmDepth = fmTarget;
        cutoffRamp.value = cutoffRamp.target = cutoffBase;
        cutoffRamp.step = 0.0f;
        firstRender = 0;
    }

    // Routes, hoisted out of the sample loop.
    const bool lfo1Width = s.lfo1Destination == 0, lfo1Cutoff = s.lfo1Destination == 1;
    const bool lfo1Osc2 = s.lfo1Destination == 2 || s.lfo1Destination == 3, lfo1Both = s.lfo1Destination == 3;
    const bool lfo1Fm = s.lfo1Destination == 4;
    const bool lfo2Cutoff = s.lfo2Destination == 0, lfo2Amp = s.lfo2Destination == 1, lfo2Pitch = s.lfo2Destination == 2;
    const bool envOsc2 = s.modEnvDestination == 0 || s.modEnvDestination == 4, envFm = s.modEnvDestination == 1;
    const bool envWidth = s.modEnvDestination == 2, envWave = s.modEnvDestination == 4;
    const bool seqPitch = s.seqDestination == 0, seqFm = s.seqDestination == 1, seqWidth = s.seqDestination == 2;
    const bool seqCutoff = s.seqDestination == 3;
    const bool osc2Noise = s.osc2Waveform == 3 || s.osc2Waveform == 6;
    const FilterSetup filter = filterSetup(s);
    const float k = 4.0f * resonance;

    CachedExp2 exp2Osc1, exp2Osc2, exp2Wave;
    CachedLevel levelOsc1, levelOsc2;
    float lastCutoff = std::nanf("");
    float g = 0.0f;

    // The block is worked in chunks, each in passes (envelopes, modulation, oscillators, filter,
    // amplifier), so that the long dependency chains of one pass do not hold up the independent
    // work of the others.
    constexpr int kChunk = 64;
    float modLevel[kChunk], filterLevel[kChunk], ampGain[kChunk];
    float width[kChunk], inc1[kChunk], inc2[kChunk], waveRate[kChunk], fm[kChunk], cutoff[kChunk], x[kChunk];

    for (int done = 0; done < n; done += kChunk)
    {
        const int count = std::min(kChunk, n - done);
        const float* L1 = lfo1 + done;
        const float* L2 = lfo2 + done;
        const float* S = modSeq + done;

        // Envelopes: each sample sees the levels before its step; the voice ends after the sample
        // at which the amplifier envelope goes idle.
        int m = count;
        for (int j = 0; j < count; ++j)
        {
            modLevel[j] = modEnv.level;
            filterLevel[j] = filterEnv.level;
            ampGain[j] = ampEnv.gain();
            modEnv.step(false);
            filterEnv.step(true);
            ampEnv.step(false);
            if (!isSounding())
            {
                m = j + 1;
                break;
            }
        }

        // Modulation routing.
        for (int j = 0; j < m; ++j)
        {
            const float E = modLevel[j];
            float wd = pulseBase;
            if (lfo1Width) wd -= L1[j] * kHalfPi;
            if (envWidth) wd += envPW * E;
            if (seqWidth) wd -= S[j] * kHalfPi;
            width[j] = clampOrLow(wd, 0.04f, 3.14f);

            if (!osc2Noise)
                osc2Pitch = glideToward(osc2Pitch, osc2Target, glideCoef);
            float p2 = osc2Pitch;
            if (lfo1Osc2) p2 += 8.0f * L1[j];
            if (lfo2Pitch) p2 += 8.0f * L2[j];
            if (envOsc2) p2 += envPitch * E;
            if (seqPitch) p2 += 8.0f * S[j];
            inc2[j] = exp2Osc2(p2);

            wavePitch = glideToward(wavePitch, waveTarget, glideCoef);
            if (waveSet != nullptr)
            {
                float pw = wavePitch;
                if (seqPitch) pw += 8.0f * S[j];
                if (s.waveKbdTrack && lfo1Both) pw += 8.0f * L1[j];
                if (s.waveKbdTrack && lfo2Pitch) pw += 8.0f * L2[j];
                if (envWave) pw += envPitch * E;
                waveRate[j] = exp2Wave(pw);
            }

            osc1Pitch = glideToward(osc1Pitch, osc1Target, glideCoef);
            float p1 = osc1Pitch;
            if (lfo1Both) p1 += 8.0f * L1[j];
            if (lfo2Pitch) p1 += 8.0f * L2[j];
            inc1[j] = exp2Osc1(p1);

            float d = fmDepth;
            fmDepth += (fmTarget - fmDepth + 1e-14f) * smooth128;
            if (lfo1Fm) d += L1[j];
            if (envFm) d += envSigned * E;
            if (seqFm) d += S[j];
            const float d2 = d * d;
            fm[j] = d2 * d2 * d * kHalfPi;

            if (cutoffBase != cutoffRamp.target)
            {
                cutoffRamp.target = cutoffBase;
                if (rampSamples < 1)
                {
                    cutoffRamp.value = cutoffBase;
                    cutoffRamp.step = 0.0f;
                }
                else
                    cutoffRamp.step = (cutoffBase - cutoffRamp.value) / float(rampSamples);
            }
            updateGlide(cutoffRamp);
            float c = envDepth * filterLevel[j] + cutoffRamp.value;
            if (lfo1Cutoff) c += L1[j];
            if (lfo2Cutoff) c += L2[j];
            if (seqCutoff) c += S[j];
            cutoff[j] = c;
        }

        // Oscillators and mix.
        for (int j = 0; j < m; ++j)
        {
            float out2 = 0.0f;
            if (s.oscEnabled)
            {
                if (osc2Noise)
                {
                    if (s.sync)
                        out2 = noiseSegment[noiseIndex++];
                    else
                    {
                        const float E = modLevel[j];
                        float white = whiteNoise(random);
                        if (s.osc2Waveform == 6)
                            white = processSoftFilterSample(colouredNoiseState, white, softFilter);
                        float c = noiseCutoffBase;
                        if (envOsc2) c *= 1.0f + E * E * envSigned;
                        if (lfo1Osc2) c += L1[j];
                        if (lfo2Pitch) c += 8.0f * L2[j];
                        c = clampOrLow(c, 0.001f, 0.999f);
                        const float q = 1.0f - c;
                        const float p = c + 0.8f * c * q;
                        noiseFilter.update(white, p, 2.0f * p - 1.0f);
                        out2 = noiseFilter.b2;
                    }
                }
                else
                {
                    out2 = readOscillator(image, s.osc2Waveform, levelOsc2(inc2[j]), osc2Phase, width[j]);
                    osc2Phase += inc2[j];
                    wrapPhase(osc2Phase);
                }
            }

            const float waveOut = waveSet != nullptr ? playWave(wavePlay, waveSet, waveRate[j]) : 0.0f;

            float out1 = 0.0f;
            if (s.oscEnabled)
            {
                const float source = s.waveIsFmSource ? waveOut : out2;
                const float inc = inc1[j] + fm[j] * source;
                if (s.osc1Waveform == 3)
                    out1 = readSingleCycle(image, osc1Phase);
                else
                    out1 = readOscillator(image, s.osc1Waveform, levelOsc1(std::fabs(inc)), osc1Phase, width[j]);
                osc1Phase += inc;
                if (wrapPhase(osc1Phase) && s.sync)
                {
                    osc2Phase = 0.0f;
                    noiseIndex = 0;
                }
                if (s.ring)
                    out2 *= out1;
            }

            float v = dither(random) + waveOut * waveGain;
            if (s.oscEnabled)
                v += out2 * mix + out1 * (1.0f - mix);
            x[j] = v;
        }

        // Filter.
        if (filter.newFilter)
        {
            // The warped gains first (exp and tan only where the cutoff moved), then the filter's
            // own tight loop.
            float* gains = cutoff;
            for (int j = 0; j < m; ++j)
            {
                if (cutoff[j] != lastCutoff)
                {
                    lastCutoff = cutoff[j];
                    g = newFilterGain(lastCutoff, sampleRate);
                }
                gains[j] = g;
            }
            for (int j = 0; j < m; ++j)
                x[j] = processNewFilter(newFilter, x[j] * filter.drive, gains[j], k, s.filterType) * 8.0f
                       * filter.compensation;
        }
        else
        {
            for (int j = 0; j < m; ++j)
            {
                const float cc = clampOrLow(cutoff[j], 0.01f, 0.99f);
                float f;
                if (s.filterType >= XFilter12)
                    f = fastExp2(cc * 0.5f) - 1.0f;
                else
                {
                    const float c2 = cc * cc;
                    f = c2 * c2;
                }
                f *= rateScale;
                const float in0 = x[j];
                float y, in;
                switch (s.filterType)
                {
                    case Formant24:
                    {
                        float inA, inB;
                        const auto& a = classicStep(formantBand, in0, 0.1f * rateScale - 0.1f * f, resonance, inA);
                        const auto& b = classicStep(classic, in0, 0.01f * rateScale + 0.1f * f, resonance, inB);
                        y = 3.0f * (a.b3 - a.b4) + 3.0f * (b.b3 - b.b4);
                        break;
                    }
                    case Phaser8:
                        y = processAllpassChain(allpass, 0.3f * in0, f, resonance);
                        break;
                    case XFilter12:
                    case XFilter24:
                    case YFilter12:
                    case YFilter24:
                        y = processLadder(ladder, in0, f, resonance, filter.ladderMode);
                        break;
                    default:
                        classicStep(classic, in0, f, resonance, in);
                        y = classicOutput(s.filterType, classic, in);
                        break;
                }
                x[j] = y;
            }
        }

        // Waveshaper and amplifier.
        for (int j = 0; j < m; ++j)
        {
            float y = processDistortion(distortionFilters, x[j], s.distortion, highQualityShaper);
            if (lfo2Amp)
                y *= clampOrLow(1.0f - std::fabs(L2[j]), 0.0f, 1.0f);
            out[done + j] += ampGain[j] * y * gain * gate[done + j];
            gain += (ampGainTarget - gain + 1e-14f) * smooth128;
        }

        if (m < count)
            return;
    }
}
