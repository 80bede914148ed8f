// The per-block evaluation and per-sample work of a voice: modulation routing, oscillators, mix,
// filter, waveshaper and amplifier.

#include "core/fx/SoftFilterSample.h"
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

inline float dither(LocalLcg15& random)
{
    return float((random.draw() & 0x7FFF) - 16384) * (1.0f / 4294967296.0f);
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
inline float readOscillator(const float* image, uint8_t waveform, int level, float phase, float width)
{
    const int bank = bankOfWaveform(waveform);
    if (bank < 0)
        return 0.0f;
    const float v = readBankLevel(image, bank, level, phase);
    return waveform == 0 ? v - readBankLevel(image, bank, level, phase + width) : v;
}

// An oscillator's samples for a chunk from its phases and band-limit levels, four at a time.
void readOscillatorChunk(const float* image, uint8_t waveform, const int* levels, const float* phases,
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
            tables[v] = bankLevelTable(image, bank, levels[j + v]);
        FloatLanes value = readBankLevelLanes(tables, phases + j);
        if (waveform == 0)
        {
            float shifted[lanes];
            for (int v = 0; v < lanes; ++v)
                shifted[v] = phases[j + v] + width[j + v];
            value = value - readBankLevelLanes(tables, shifted);
        }
        value.store(out + j);
    }
    for (; j < count; ++j)
        out[j] = readOscillator(image, waveform, levels[j], phases[j], width[j]);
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

// out[j] = cache(in[j]) over a chunk (in place allowed). The cache is worked on as a local, which
// the stores into out cannot alias, and written back.
inline void applyCached(CachedExp2& cache, const float* in, float* out, int count)
{
    CachedExp2 local = cache;
    for (int j = 0; j < count; ++j)
        out[j] = local(in[j]);
    cache = local;
}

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

// to[j] += from[j] * scale: one modulation route over a chunk.
inline void addScaledN(float* to, const float* from, float scale, int count)
{
    for (int j = 0; j < count; ++j)
        to[j] += from[j] * scale;
}

// An envelope's levels over count samples, each before its step; a sustaining or idle envelope
// holds its level.
inline void envelopeLevels(CEnvelope& env, float* levels, int count, bool zeroWhenIdle)
{
    if (env.stage == CEnvelope::Sustain || env.stage == CEnvelope::Idle)
    {
        std::fill_n(levels, count, env.level);
        return;
    }
    CEnvelope e = env;  // a local copy stays in registers while the levels are stored
    for (int j = 0; j < count; ++j)
    {
        levels[j] = e.level;
        e.step(zeroWhenIdle);
    }
    env = e;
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

// One voice's work over a block: the values fixed for the block, the pitch caches, its own random
// generator and the chunk buffers of the passes.
struct VoiceBlock
{
    static constexpr int kChunk = 64;

    CVoice* voice = nullptr;
    float* out = nullptr;
    const VoiceBlockInputs* in = nullptr;
    LocalLcg15 random;
    bool ended = false;

    VoiceSettings s {};
    FilterSetup filter {};
    const float* image = nullptr;
    const SoftFilterCoefficients* softFilter = nullptr;
    bool highQualityShaper = false;
    float osc1Target = 0, osc2Target = 0, waveTarget = 0, fmTarget = 0;
    float noiseCutoffBase = 0;
    const float* noiseSegment = nullptr;
    float pulseBase = 0, mix = 0, waveGain = 0;
    float envSigned = 0, envPW = 0, envPitch = 0;
    float glideCoef = 0, smooth128 = 0, ampGainTarget = 0;
    float envDepth = 0, resonance = 0, cutoffBase = 0, k = 0;
    int rampSamples = 0;
    bool lfo1Width = false, lfo1Cutoff = false, lfo1Osc2 = false, lfo1Both = false, lfo1Fm = false;
    bool lfo2Cutoff = false, lfo2Amp = false, lfo2Pitch = false;
    bool envOsc2 = false, envFm = false, envWidth = false, envWave = false;
    bool seqPitch = false, seqFm = false, seqWidth = false, seqCutoff = false;
    bool osc2Noise = false;

    CachedExp2 exp2Osc1, exp2Osc2, exp2Wave;
    CachedLevel levelOsc1, levelOsc2;
    float lastCutoff = std::nanf("");
    float g = 0.0f;

    // Samples of the current chunk that the voice renders (fewer when it ends in the chunk).
    int m = 0;
    float modLevel[kChunk], filterLevel[kChunk], ampGain[kChunk];
    float width[kChunk], inc1[kChunk], inc2[kChunk], waveRate[kChunk], fm[kChunk], cutoff[kChunk], x[kChunk];

    void begin(CVoice& v, float* target, const VoiceBlockInputs& inputs);
    int drawsPerSample() const { return (s.oscEnabled && osc2Noise && !s.sync) ? 2 : 1; }
    int samplesToRender() const;
    void envelopes(int done, int count);
    void glide(float& pitch, float target, float* pitches) const;
    void addScaled(float* to, const float* from, float scale) const { addScaledN(to, from, scale, m); }
    void modulation(int done);
    void oscillators(int done);
    void oscillatorsInterleaved(int done);
    void filterGains();
    void newFilterScalar();
    void classicFilters();
    void amplifier(int done);
};

void VoiceBlock::begin(CVoice& v, float* target, const VoiceBlockInputs& inputs)
{
    voice = &v;
    out = target;
    in = &inputs;
    ended = false;
    exp2Osc1 = {};
    exp2Osc2 = {};
    exp2Wave = {};
    levelOsc1 = {};
    levelOsc2 = {};
    lastCutoff = std::nanf("");
    const CLayer& l = *v.layer;
    const float aftertouch = inputs.aftertouch;
    const float sampleRate = inputs.sampleRate;
    s = readVoiceSettings(l);
    filter = filterSetup(s);
    image = inputs.engine.waveImage;
    softFilter = inputs.engine.softFilter;
    highQualityShaper = inputs.engine.highQualityShaper;
    const float wheelPosition = v.wheel();

    // Targets and morphed values.
    const auto targets = v.computePitches(l, v.note, sampleRate, aftertouch);
    const float fmAmount = v.morph(&CLayer::Osc1_FM_Amt, aftertouch);
    osc1Target = targets.osc1 + (s.ring ? fmAmount : 0.0f);
    fmTarget = (s.wheelMode == 1 ? wheelPosition : 0.0f) + (s.ring ? 0.0f : fmAmount);
    osc2Target = targets.osc2;
    waveTarget = targets.wave;

    const float coarse = v.morph(&CLayer::Osc2_Coarse, aftertouch);
    noiseCutoffBase = std::exp2((coarse - 1.0f) * 10.0f);
    noiseSegment = inputs.engine.noise + 256 * (int(coarse * 8.0f) & 7);
    pulseBase = kPi - v.morph(&CLayer::Osc_PWidth, aftertouch) * kPi;
    mix = v.morph(&CLayer::Osc_Mix, aftertouch);
    waveGain = v.morph(&CLayer::Wave_Level, aftertouch) * 4.0f;
    const float envAmount = v.morph(&CLayer::ModEnd_Amount, aftertouch) * 2.0f - 1.0f;
    envSigned = std::fabs(envAmount) * envAmount;
    envPW = -envSigned * kHalfPi;
    envPitch = envSigned * 8.0f;
    const float portTime = v.morph(&CLayer::Port_Time, aftertouch);
    const float glideBase = 1.0f - 0.8f * portTime;
    glideCoef = glideBase * glideBase * glideBase * glideBase * 32.0f * v.glideSpan / sampleRate;
    smooth128 = 128.0f / sampleRate;
    ampGainTarget = v.morph(&CLayer::Amp_Gain, aftertouch);

    envDepth = v.morph(&CLayer::Fil_Env_Amt, aftertouch);
    if (s.filterVelocity)
        envDepth *= float(v.velocity) / 127.0f;
    resonance = v.morph(&CLayer::Fil_Resonance, aftertouch);
    cutoffBase = v.morph(&CLayer::Fil_Freq, aftertouch) + float(v.note) * 0.001f * float(s.filterKbdTrack)
                 + (s.wheelMode == 0 ? wheelPosition : 0.0f);
    rampSamples = int(2205.0f / inputs.rateScale);
    k = 4.0f * resonance;

    if (v.latchGain)
    {
        v.gain = ampGainTarget;
        v.latchGain = 0;
    }
    if (v.firstRender)
    {
        v.fmDepth = fmTarget;
        v.cutoffRamp.value = v.cutoffRamp.target = cutoffBase;
        v.cutoffRamp.step = 0.0f;
        v.firstRender = 0;
    }

    // Routes, hoisted out of the sample loops.
    lfo1Width = s.lfo1Destination == 0;
    lfo1Cutoff = s.lfo1Destination == 1;
    lfo1Osc2 = s.lfo1Destination == 2 || s.lfo1Destination == 3;
    lfo1Both = s.lfo1Destination == 3;
    lfo1Fm = s.lfo1Destination == 4;
    lfo2Cutoff = s.lfo2Destination == 0;
    lfo2Amp = s.lfo2Destination == 1;
    lfo2Pitch = s.lfo2Destination == 2;
    envOsc2 = s.modEnvDestination == 0 || s.modEnvDestination == 4;
    envFm = s.modEnvDestination == 1;
    envWidth = s.modEnvDestination == 2;
    envWave = s.modEnvDestination == 4;
    seqPitch = s.seqDestination == 0;
    seqFm = s.seqDestination == 1;
    seqWidth = s.seqDestination == 2;
    seqCutoff = s.seqDestination == 3;
    osc2Noise = s.osc2Waveform == 3 || s.osc2Waveform == 6;
}

// Samples of the block that the voice renders: up to the sample at which the amplifier envelope
// ends it, with the chunks of the envelope pass (a voice that ends on a chunk's last sample still
// renders the first sample of the next). Decides how many random numbers the voice draws.
int VoiceBlock::samplesToRender() const
{
    const CEnvelope& amp = voice->ampEnv;
    const bool canEnd = amp.stage == CEnvelope::Release || amp.sustainTicks == 0;
    if (!canEnd)
        return in->n;
    CEnvelope probe = amp;
    for (int done = 0; done < in->n; done += kChunk)
    {
        const int count = std::min(kChunk, in->n - done);
        for (int j = 0; j < count; ++j)
        {
            probe.step(false);
            if (probe.stage == CEnvelope::Idle)
            {
                if (j + 1 < count)
                    return done + j + 1;
                break;
            }
        }
    }
    return in->n;
}

// The three envelopes run independently of each other, so each is stepped on its own: the
// amplifier first, because the voice ends after the sample at which it goes idle, and the others
// then for as many samples. Each sample sees the levels before its step.
void VoiceBlock::envelopes(int, int count)
{
    CVoice& v = *voice;
    m = count;
    if (v.ampEnv.stage == CEnvelope::Sustain)
        std::fill_n(ampGain, count, v.ampEnv.gain());
    else
    {
        CEnvelope amp = v.ampEnv;
        for (int j = 0; j < count; ++j)
        {
            ampGain[j] = amp.gain();
            amp.step(false);
            if (amp.stage == CEnvelope::Idle)
            {
                m = j + 1;
                break;
            }
        }
        v.ampEnv = amp;
    }
    ended = m < count;
    envelopeLevels(v.modEnv, modLevel, m, false);
    envelopeLevels(v.filterEnv, filterLevel, m, true);
}

// A pitch gliding toward its target over the chunk, into pitch. Once a step no longer moves it the
// pitch rests for good, so the rest of the chunk is filled.
void VoiceBlock::glide(float& pitch, float target, float* pitches) const
{
    float p = pitch;
    int j = 0;
    for (; j < m; ++j)
    {
        const float next = glideToward(p, target, glideCoef);
        if (next == p)
            break;
        p = next;
        pitches[j] = p;
    }
    std::fill(pitches + j, pitches + m, p);
    pitch = p;
}

// Modulation routing, one route at a time over the chunk (the sums keep the order of the routes),
// then the pitch exponentials where the pitch moved.
void VoiceBlock::modulation(int done)
{
    CVoice& v = *voice;
    const float* L1 = in->lfo1 + done;
    const float* L2 = in->lfo2 + done;
    const float* S = in->modSeq + done;
    const float* E = modLevel;

    std::fill_n(width, m, pulseBase);
    if (lfo1Width) addScaled(width, L1, -kHalfPi);
    if (envWidth) addScaled(width, E, envPW);
    if (seqWidth) addScaled(width, S, -kHalfPi);
    for (int j = 0; j < m; ++j)
        width[j] = clampOrLow(width[j], 0.04f, 3.14f);

    float* p2 = inc2;
    if (osc2Noise)
        std::fill_n(p2, m, v.osc2Pitch);
    else
        glide(v.osc2Pitch, osc2Target, p2);
    if (lfo1Osc2) addScaled(p2, L1, 8.0f);
    if (lfo2Pitch) addScaled(p2, L2, 8.0f);
    if (envOsc2) addScaled(p2, E, envPitch);
    if (seqPitch) addScaled(p2, S, 8.0f);
    applyCached(exp2Osc2, p2, inc2, m);

    float* pw = waveRate;
    glide(v.wavePitch, waveTarget, pw);
    if (in->waveSet != nullptr)
    {
        if (seqPitch) addScaled(pw, S, 8.0f);
        if (s.waveKbdTrack && lfo1Both) addScaled(pw, L1, 8.0f);
        if (s.waveKbdTrack && lfo2Pitch) addScaled(pw, L2, 8.0f);
        if (envWave) addScaled(pw, E, envPitch);
        applyCached(exp2Wave, pw, waveRate, m);
    }

    float* p1 = inc1;
    glide(v.osc1Pitch, osc1Target, p1);
    if (lfo1Both) addScaled(p1, L1, 8.0f);
    if (lfo2Pitch) addScaled(p1, L2, 8.0f);
    applyCached(exp2Osc1, p1, inc1, m);

    // The FM depth is smoothed; each sample uses the value before its step.
    float depth = v.fmDepth;
    int j = 0;
    for (; j < m; ++j)
    {
        const float next = depth + (fmTarget - depth + 1e-14f) * smooth128;
        if (next == depth)
            break;
        fm[j] = depth;
        depth = next;
    }
    std::fill(fm + j, fm + m, depth);
    v.fmDepth = depth;
    if (lfo1Fm) addScaled(fm, L1, 1.0f);
    if (envFm) addScaled(fm, E, envSigned);
    if (seqFm) addScaled(fm, S, 1.0f);
    for (j = 0; j < m; ++j)
    {
        const float d = fm[j];
        const float d2 = d * d;
        fm[j] = d2 * d2 * d * kHalfPi;
    }

    // The knob's cutoff ramps to a new value; the target only changes with the block's base.
    LinearRamp& ramp = v.cutoffRamp;
    if (cutoffBase != ramp.target)
    {
        ramp.target = cutoffBase;
        if (rampSamples < 1)
        {
            ramp.value = cutoffBase;
            ramp.step = 0.0f;
        }
        else
            ramp.step = (cutoffBase - ramp.value) / float(rampSamples);
    }
    LinearRamp r = ramp;
    for (j = 0; j < m; ++j)
    {
        updateGlide(r);
        cutoff[j] = envDepth * filterLevel[j] + r.value;
    }
    ramp = r;
    if (lfo1Cutoff) addScaled(cutoff, L1, 1.0f);
    if (lfo2Cutoff) addScaled(cutoff, L2, 1.0f);
    if (seqCutoff) addScaled(cutoff, S, 1.0f);
}

// Oscillators and mix, sample by sample: used where the two oscillators depend on each other
// within a sample (hard sync resets oscillator 2) or noise draws interleave with the dither.
void VoiceBlock::oscillatorsInterleaved(int done)
{
    CVoice& v = *voice;
    const float* L1 = in->lfo1 + done;
    const float* L2 = in->lfo2 + done;
    const CWaveSet* waveSet = in->waveSet;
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
                out2 = readOscillator(image, s.osc2Waveform, levelOsc2(inc2[j]), v.osc2Phase, width[j]);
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
                out1 = readSingleCycle(image, v.osc1Phase);
            else
                out1 = readOscillator(image, s.osc1Waveform, levelOsc1(std::fabs(inc)), v.osc1Phase, width[j]);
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
    CachedLevel level = levelOsc2;
    float phase = v.osc2Phase;
    for (int j = 0; j < m; ++j)
    {
        phases[j] = phase;
        levels[j] = level(inc2[j]);
        phase += inc2[j];
        wrapPhase(phase);
    }
    v.osc2Phase = phase;
    levelOsc2 = level;
    readOscillatorChunk(image, s.osc2Waveform, levels, phases, width, out2, m);

    if (in->waveSet != nullptr)
        for (int j = 0; j < m; ++j)
            waveOut[j] = playWave(v.wavePlay, in->waveSet, waveRate[j]);
    else
        std::fill_n(waveOut, m, 0.0f);

    const float* source = s.waveIsFmSource ? waveOut : out2;
    const bool singleCycle = s.osc1Waveform == 3;
    level = levelOsc1;
    phase = v.osc1Phase;
    for (int j = 0; j < m; ++j)
    {
        const float inc = inc1[j] + fm[j] * source[j];
        phases[j] = phase;
        if (!singleCycle)
            levels[j] = level(std::fabs(inc));
        phase += inc;
        wrapPhase(phase);
    }
    v.osc1Phase = phase;
    levelOsc1 = level;
    if (singleCycle)
        for (int j = 0; j < m; ++j)
            out1[j] = readSingleCycle(image, phases[j]);
    else
        readOscillatorChunk(image, s.osc1Waveform, levels, phases, width, out1, m);
    if (s.ring)
        for (int j = 0; j < m; ++j)
            out2[j] *= out1[j];

    LocalLcg15 rng = random;
    for (int j = 0; j < m; ++j)
        x[j] = (dither(rng) + waveOut[j] * waveGain) + (out2[j] * mix + out1[j] * (1.0f - mix));
    random = rng;
}

// The warped gains of the zero-delay filter, into the cutoff buffer (exp and tan only where the
// cutoff moved), and the input drive.
void VoiceBlock::filterGains()
{
    for (int j = 0; j < m; ++j)
    {
        if (cutoff[j] != lastCutoff)
        {
            lastCutoff = cutoff[j];
            g = newFilterGain(lastCutoff, in->sampleRate);
        }
        cutoff[j] = g;
        x[j] *= filter.drive;
    }
}

void VoiceBlock::newFilterScalar()
{
    for (int j = 0; j < m; ++j)
        x[j] = processNewFilter(voice->newFilter, x[j], cutoff[j], k, s.filterType);
}

void VoiceBlock::classicFilters()
{
    CVoice& v = *voice;
    const float rateScale = in->rateScale;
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
        float y, input;
        switch (s.filterType)
        {
            case Formant24:
            {
                float inA, inB;
                const auto& a = classicStep(v.formantBand, in0, 0.1f * rateScale - 0.1f * f, resonance, inA);
                const auto& b = classicStep(v.classic, in0, 0.01f * rateScale + 0.1f * f, resonance, inB);
                y = 3.0f * (a.b3 - a.b4) + 3.0f * (b.b3 - b.b4);
                break;
            }
            case Phaser8:
                y = processAllpassChain(v.allpass, 0.3f * in0, f, resonance);
                break;
            case XFilter12:
            case XFilter24:
            case YFilter12:
            case YFilter24:
                y = processLadder(v.ladder, in0, f, resonance, filter.ladderMode);
                break;
            default:
                classicStep(v.classic, in0, f, resonance, input);
                y = classicOutput(s.filterType, v.classic, input);
                break;
        }
        x[j] = y;
    }
}

// Waveshaper and amplifier, added into the voice's output.
void VoiceBlock::amplifier(int done)
{
    CVoice& v = *voice;
    const float* L2 = in->lfo2 + done;
    const float* gate = in->gate + done;
    float* target = out + done;
    if (filter.newFilter)
    {
        const float compensation = filter.compensation;
        for (int j = 0; j < m; ++j)
            x[j] = x[j] * 8.0f * compensation;
    }
    if (s.distortion != ShaperOff)
        for (int j = 0; j < m; ++j)
            x[j] = processDistortion(v.distortionFilters, x[j], s.distortion, highQualityShaper);
    if (lfo2Amp)
        for (int j = 0; j < m; ++j)
            x[j] *= clampOrLow(1.0f - std::fabs(L2[j]), 0.0f, 1.0f);

    // The layer gain is smoothed; once a step no longer moves it, it rests.
    float gain = v.gain;
    int j = 0;
    for (; j < m; ++j)
    {
        const float next = gain + (ampGainTarget - gain + 1e-14f) * smooth128;
        if (next == gain)
            break;
        target[j] += ampGain[j] * x[j] * gain * gate[j];
        gain = next;
    }
    for (; j < m; ++j)
        target[j] += ampGain[j] * x[j] * gain * gate[j];
    v.gain = gain;
}

namespace
{
// The zero-delay filters of up to four voices of one type, side by side, over the part of the chunk
// that all of them render; a voice that ends earlier than another finishes alone.
void runNewFilterGroup(VoiceBlock* const* blocks, int count)
{
    // Lanes without a voice filter silence into a scratch buffer of their own.
    float scratch[VoiceBlock::kChunk] {};
    const float zeroGain[VoiceBlock::kChunk] {};
    NewFilterLanes lanes;
    float* x[kFilterLanes];
    const float* g[kFilterLanes];
    int common = VoiceBlock::kChunk;
    for (int v = 0; v < kFilterLanes; ++v)
    {
        if (v < count)
        {
            const VoiceBlock& b = *blocks[v];
            const NewFilterState& st = b.voice->newFilter;
            lanes.s0[v] = st.s0;
            lanes.s1[v] = st.s1;
            lanes.s2[v] = st.s2;
            lanes.s3[v] = st.s3;
            lanes.hPrev[v] = st.hPrev;
            lanes.k[v] = b.k;
            x[v] = blocks[v]->x;
            g[v] = blocks[v]->cutoff;
            common = std::min(common, b.m);
        }
        else
        {
            x[v] = scratch;
            g[v] = zeroGain;
        }
    }
    runNewFilterLanes(lanes, x, g, blocks[0]->s.filterType, common);
    for (int v = 0; v < count; ++v)
    {
        VoiceBlock& b = *blocks[v];
        NewFilterState& st = b.voice->newFilter;
        st.s0 = lanes.s0[v];
        st.s1 = lanes.s1[v];
        st.s2 = lanes.s2[v];
        st.s3 = lanes.s3[v];
        st.hPrev = lanes.hPrev[v];
        for (int j = common; j < b.m; ++j)
            b.x[j] = processNewFilter(st, b.x[j], b.cutoff[j], b.k, b.s.filterType);
    }
}
} // namespace

void CVoice::render(float* out, int n, float sampleRate, const float* lfo1, const float* lfo2, const float* gate,
                    float rateScale, const float* modSeq, const CWaveSet* waveSet, float aftertouch)
{
    CVoice* self = this;
    renderVoices(&self, &out, 1, { n, sampleRate, lfo1, lfo2, gate, rateScale, modSeq, waveSet, aftertouch });
}

void CVoice::renderVoices(CVoice* const* voices, float* const* outs, int count, const VoiceBlockInputs& inputs)
{
    if (inputs.n <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    constexpr int kGroup = kFilterLanes;
    VoiceBlock blocks[kGroup];
    Lcg15& shared = processRandom();

    for (int first = 0; first < count; first += kGroup)
    {
        // Each voice draws its random numbers from its own generator, started where the voice
        // would have started had the voices been rendered one after another.
        int active = 0;
        uint32_t state = shared.currentState();
        for (int i = first; i < std::min(count, first + kGroup); ++i)
        {
            CVoice& v = *voices[i];
            if (!v.isSounding() || v.layer == nullptr)
                continue;
            VoiceBlock& b = blocks[active++];
            b.begin(v, outs[i], inputs);
            b.random.state = state;
            state = Lcg15::advance(state, uint64_t(b.samplesToRender()) * uint64_t(b.drawsPerSample()));
        }
        shared.seed(state);
        if (active == 0)
            continue;

        // The zero-delay filters of voices that share a type run side by side.
        VoiceBlock* lanes[kGroup];
        for (int done = 0; done < inputs.n; done += VoiceBlock::kChunk)
        {
            const int chunk = std::min(VoiceBlock::kChunk, inputs.n - done);
            int laneCount = 0;
            for (int i = 0; i < active; ++i)
            {
                VoiceBlock& b = blocks[i];
                if (b.ended)
                {
                    b.m = 0;
                    continue;
                }
                b.envelopes(done, chunk);
                b.modulation(done);
                b.oscillators(done);
                if (!b.filter.newFilter)
                    b.classicFilters();
                else
                {
                    b.filterGains();
                    if (laneCount == 0 || b.s.filterType == lanes[0]->s.filterType)
                        lanes[laneCount++] = &b;
                    else
                        b.newFilterScalar();
                }
            }
            if (laneCount == 1)
                lanes[0]->newFilterScalar();
            else if (laneCount > 1)
                runNewFilterGroup(lanes, laneCount);
            for (int i = 0; i < active; ++i)
                if (blocks[i].m > 0)
                    blocks[i].amplifier(done);
        }
    }
}
