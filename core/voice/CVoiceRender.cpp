// The per-block evaluation of a voice: the values fixed for the block, its envelopes, modulation
// routing, and the waveshaper and amplifier that end each chunk.

#include "core/voice/VoiceBlock.h"

#include <atomic>

using namespace voice_block;

namespace
{
inline float glideToward(float pitch, float target, float coefficient)
{
    return pitch + (target - pitch + 1e-14f) * coefficient;
}

// out[j] = cache(in[j]) over a chunk (in place allowed). The cache is worked on as a local, which
// the stores into out cannot alias, and written back.
inline void applyCached(CachedExp2& cache, const float* in, float* out, int count)
{
    // A chunk of one value (a route that adds nothing, say) takes one look-up; the scan runs on
    // vectors. It starts at 0, in step with the stores that just wrote in: loads shifted by one
    // sample would wait for those stores to complete. (A NaN takes the loop below, to the same
    // values.)
    int differs = 0;
    for (int j = 0; j < count; ++j)
        differs |= in[j] != in[0] ? 1 : 0;
    if (differs == 0 && count > 0)
    {
        std::fill_n(out, count, cache(in[0]));
        return;
    }
    CachedExp2 local = cache;
    for (int j = 0; j < count; ++j)
        out[j] = local(in[j]);
    cache = local;
}

// The morph pairs the set-up reads, in the order of VoiceSetupInputs::Pair.
constexpr const MorphPair CLayer::*kSetupPairs[VoiceSetupInputs::kPairs] = {
    &CLayer::Osc1_FM_Amt, &CLayer::Osc2_Coarse, &CLayer::Osc2_Finetune, &CLayer::Wave_Semitones,
    &CLayer::Wave_Finetune, &CLayer::Osc_PWidth, &CLayer::Osc_Mix, &CLayer::Wave_Level,
    &CLayer::ModEnd_Amount, &CLayer::Port_Time, &CLayer::Amp_Gain, &CLayer::Fil_Env_Amt,
    &CLayer::Fil_Resonance, &CLayer::Fil_Freq,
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

// An envelope's levels over count samples, each before its step; a sustaining or idle envelope
// holds its level. True when the levels hold.
inline bool envelopeLevels(CEnvelope& env, float* levels, int count, bool zeroWhenIdle)
{
    if (env.stage == CEnvelope::Sustain || env.stage == CEnvelope::Idle)
    {
        std::fill_n(levels, count, env.level);
        return true;
    }
    CEnvelope e = env;  // a local copy stays in registers while the levels are stored
    for (int j = 0; j < count; ++j)
    {
        levels[j] = e.level;
        e.step(zeroWhenIdle);
    }
    env = e;
    return false;
}
} // namespace

void LayerSnapshot::read(const CLayer& l)
{
    // Each field is read once, atomically.
    VoiceSetupInputs fresh {};
    const auto& slots = layerAftertouchSlots();
    for (int i = 0; i < VoiceSetupInputs::kPairs; ++i)
    {
        const MorphPair& pair = l.*kSetupPairs[i];
        fresh.value[i] = loadRelaxed(pair.value);
        fresh.depth[i] = loadRelaxed(pair.depth);
        const int8_t slot = slots[size_t(reinterpret_cast<const uint8_t*>(&pair) - reinterpret_cast<const uint8_t*>(&l))];
        fresh.sense[i] = slot >= 0 ? loadRelaxed(l.Aftertouch_Sense[slot]) : 0;
    }
    fresh.velocityMode = loadRelaxed(l.Midi2Velocity_Mode);
    const VoiceSettings freshSettings = readVoiceSettings(l);
    if (stamp != 0 && layer == &l && sameLayerInputs(fresh, key) && sameVoiceSettings(freshSettings, settings))
        return;
    layer = &l;
    key = fresh;
    settings = freshSettings;
    // Stamps are never used twice, across snapshots and processors alike.
    static std::atomic<uint64_t> lastStamp { 0 };
    stamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void VoiceBlock::begin(CVoice& v, float* target, const VoiceBlockInputs& inputs, const LayerSnapshot& layer)
{
    voice = &v;
    out = target;
    in = &inputs;
    ended = false;
    exp2Osc1 = v.pitchCaches.exp2Osc1;
    exp2Osc2 = v.pitchCaches.exp2Osc2;
    exp2Wave = v.pitchCaches.exp2Wave;
    levelOsc1 = v.pitchCaches.levelOsc1;
    levelOsc2 = v.pitchCaches.levelOsc2;
    const float sampleRate = inputs.sampleRate;
    if (v.filterGainRate != sampleRate)
    {
        v.filterGainRate = sampleRate;
        v.filterGainCutoff = std::numeric_limits<float>::quiet_NaN();
    }
    lastCutoff = v.filterGainCutoff;
    g = v.filterGain;
    image = inputs.engine.waveImage;
    softFilter = inputs.engine.softFilter;
    highQualityShaper = inputs.engine.highQualityShaper;

    // The set-up's inputs; the last block's set-up holds while none of them moved. The voice's own
    // inputs are compared one by one where they lie, the layer's part by the snapshot's stamp.
    const int32_t note = v.note, velocity = v.velocity;
    const float wheel = v.wheel(), bendPosition = v.bendPosition();
    const VoiceSetupInputs& last = v.setupInputs;
    const bool sameVoiceInputs = last.note == note && last.velocity == velocity && sameBits(last.wheel, wheel)
                                 && sameBits(last.bendPosition, bendPosition)
                                 && sameBits(last.aftertouch, inputs.aftertouch)
                                 && sameBits(last.sampleRate, sampleRate) && sameBits(last.rateScale, inputs.rateScale)
                                 && sameBits(last.detune, v.detune) && sameBits(last.glideSpan, v.glideSpan);
    // The layer's part moved when the snapshot's stamp did.
    if (v.setupStamp == layer.stamp && sameVoiceInputs)
        static_cast<VoiceSetup&>(*this) = v.setup;
    else
    {
        VoiceSetupInputs key = layer.key;
        key.note = note;
        key.velocity = velocity;
        key.wheel = wheel;
        key.bendPosition = bendPosition;
        key.aftertouch = inputs.aftertouch;
        key.sampleRate = sampleRate;
        key.rateScale = inputs.rateScale;
        key.detune = v.detune;
        key.glideSpan = v.glideSpan;
        setUp(layer.settings, key, v.routes);
        v.setupStamp = layer.stamp;
        v.setupInputs = key;
        v.setup = *this;
    }
    noiseSegment = inputs.engine.noise + noiseOffset;
    routeLists = &v.routes;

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
}

// The values fixed for the block, worked out from the layer's settings and the set-up's inputs.
void VoiceBlock::setUp(const VoiceSettings& settings, const VoiceSetupInputs& key, VoiceRoutes& routes)
{
    using Pair = VoiceSetupInputs::Pair;
    s = settings;
    filter = filterSetup(s);
    osc2Noise = s.osc2Waveform == 3 || s.osc2Waveform == 6;
    const float wheelPosition = key.wheel;
    const float sampleRate = key.sampleRate;
    const float source = morphSource(uint8_t(key.velocityMode), s.wheelMode, uint8_t(key.velocity), wheelPosition);
    const auto morph = [&](Pair p) {
        return morphValue(key.value[p], key.depth[p], source, int8_t(key.sense[p]), key.aftertouch);
    };

    // Targets and morphed values.
    const float bend = CVoice::bendOffset(key.bendPosition, s, key.detune);
    const float coarse = morph(VoiceSetupInputs::Coarse);
    const CVoice::PitchPairs pitchPairs { coarse, morph(VoiceSetupInputs::Finetune),
                                          morph(VoiceSetupInputs::WaveSemitones),
                                          morph(VoiceSetupInputs::WaveFinetune) };
    const auto targets = CVoice::pitchTargets(s, key.note, sampleRate, bend, wheelPosition, pitchPairs);
    const float fmAmount = morph(VoiceSetupInputs::Fm);
    osc1Target = targets.osc1 + (s.ring ? fmAmount : 0.0f);
    fmTarget = (s.wheelMode == 1 ? wheelPosition : 0.0f) + (s.ring ? 0.0f : fmAmount);
    osc2Target = targets.osc2;
    waveTarget = targets.wave;

    noiseCutoffBase = osc2Noise ? std::exp2((coarse - 1.0f) * 10.0f) : 0.0f;
    noiseOffset = 256 * (int(coarse * 8.0f) & 7);
    pulseBase = kPi - morph(VoiceSetupInputs::Width) * kPi;
    mix = morph(VoiceSetupInputs::Mix);
    waveGain = morph(VoiceSetupInputs::WaveLevel) * 4.0f;
    const float envAmount = morph(VoiceSetupInputs::EnvAmount) * 2.0f - 1.0f;
    envSigned = std::fabs(envAmount) * envAmount;
    envPW = -envSigned * kHalfPi;
    envPitch = envSigned * 8.0f;
    const float portTime = morph(VoiceSetupInputs::PortTime);
    const float glideBase = 1.0f - 0.8f * portTime;
    glideCoef = glideBase * glideBase * glideBase * glideBase * 32.0f * key.glideSpan / sampleRate;
    smooth128 = 128.0f / sampleRate;
    ampGainTarget = morph(VoiceSetupInputs::AmpGain);

    envDepth = morph(VoiceSetupInputs::EnvDepth);
    if (s.filterVelocity)
        envDepth *= float(key.velocity) / 127.0f;
    resonance = morph(VoiceSetupInputs::Resonance);
    cutoffBase = morph(VoiceSetupInputs::Cutoff) + float(key.note) * 0.001f * float(s.filterKbdTrack)
                 + (s.wheelMode == 0 ? wheelPosition : 0.0f);
    rampSamples = int(2205.0f / key.rateScale);
    k = 4.0f * resonance;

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

    // Each destination's routes, in the order the chunks add them up.
    using Source = RouteList::Source;
    routes.width.clear();
    routes.width.add(lfo1Width, Source::Lfo1, -kHalfPi);
    routes.width.add(envWidth, Source::ModEnvelope, envPW);
    routes.width.add(seqWidth, Source::Sequencer, -kHalfPi);
    routes.osc2.clear();
    routes.osc2.add(lfo1Osc2, Source::Lfo1, 8.0f);
    routes.osc2.add(lfo2Pitch, Source::Lfo2, 8.0f);
    routes.osc2.add(envOsc2, Source::ModEnvelope, envPitch);
    routes.osc2.add(seqPitch, Source::Sequencer, 8.0f);
    routes.wave.clear();
    routes.wave.add(seqPitch, Source::Sequencer, 8.0f);
    routes.wave.add(s.waveKbdTrack && lfo1Both, Source::Lfo1, 8.0f);
    routes.wave.add(s.waveKbdTrack && lfo2Pitch, Source::Lfo2, 8.0f);
    routes.wave.add(envWave, Source::ModEnvelope, envPitch);
    routes.osc1.clear();
    routes.osc1.add(lfo1Both, Source::Lfo1, 8.0f);
    routes.osc1.add(lfo2Pitch, Source::Lfo2, 8.0f);
    routes.fm.clear();
    routes.fm.add(lfo1Fm, Source::Lfo1, 1.0f);
    routes.fm.add(envFm, Source::ModEnvelope, envSigned);
    routes.fm.add(seqFm, Source::Sequencer, 1.0f);
    routes.cutoff.clear();
    routes.cutoff.add(lfo1Cutoff, Source::Lfo1, 1.0f);
    routes.cutoff.add(lfo2Cutoff, Source::Lfo2, 1.0f);
    routes.cutoff.add(seqCutoff, Source::Sequencer, 1.0f);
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
    ampGainHolds = v.ampEnv.stage == CEnvelope::Sustain;
    if (ampGainHolds)
        ampGain[0] = v.ampEnv.gain();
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
    filterLevelHolds = envelopeLevels(v.filterEnv, filterLevel, m, true);
}

// A pitch gliding toward its target over the chunk, into pitch. Once a step no longer moves it the
// pitch rests for good, so the rest of the chunk is filled.
int VoiceBlock::glide(float& pitch, float target, float* pitches) const
{
    float p = pitch;
    int j = 0;
    for (; j < m; ++j)
    {
        const float next = glideToward(p, target, glideCoef);
        if (next == p)
            break;
        p = next;
        if (pitches != nullptr)
            pitches[j] = p;
    }
    if (pitches != nullptr)
        std::fill(pitches + j, pitches + m, p);
    pitch = p;
    return j;
}

// Modulation routing: the routes of each destination are summed in one pass over the chunk, in
// the order of the routes, then the pitch exponentials where the pitch moved.
void VoiceBlock::modulation(int done)
{
    CVoice& v = *voice;
    const VoiceRoutes& routes = *routeLists;
    const RouteSources sources = { in->lfo1 + done, in->lfo2 + done, in->modSeq + done, modLevel };
    const auto same = [](float value) { return value; };

    // The pulse width holds still unless a route moves it.
    if (routes.width.count == 0)
        std::fill_n(width, m, clampOrLow(pulseBase, 0.04f, 3.14f));
    else
        sumRoutes(width, routes.width, sources, m, [this](int) { return pulseBase; },
                  [](float w) { return clampOrLow(w, 0.04f, 3.14f); });

    // A pitch that rests from the chunk's start and that no route moves has one increment.
    routedPitch(v.osc2Pitch, osc2Target, osc2Noise, routes.osc2, sources, exp2Osc2, inc2, false);

    // Without a wave its pitch glides on unread.
    if (in->waveSet == nullptr)
        glide(v.wavePitch, waveTarget, nullptr);
    else
        routedPitch(v.wavePitch, waveTarget, false, routes.wave, sources, exp2Wave, waveRate, false);

    inc1Holds = routedPitch(v.osc1Pitch, osc1Target, false, routes.osc1, sources, exp2Osc1, inc1, true);

    // The FM depth is smoothed; each sample uses the value before its step. The depth reaches the
    // oscillator as its fifth power.
    const auto fifthPower = [](float d) {
        const float d2 = d * d;
        return d2 * d2 * d * kHalfPi;
    };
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
    v.fmDepth = depth;
    fmHolds = j == 0 && routes.fm.count == 0;
    if (fmHolds)
        fm[0] = fifthPower(depth);
    else
    {
        std::fill(fm + j, fm + m, depth);
        sumRoutes(fm, routes.fm, sources, m, [this](int i) { return fm[i]; }, fifthPower);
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
    // Without a route, a resting ramp and a holding envelope level the cutoff holds over the chunk.
    cutoffHolds = r.step == 0.0f && routes.cutoff.count == 0 && filterLevelHolds;
    if (r.step == 0.0f)
    {
        const float depthOfEnvelope = envDepth, base = r.value;
        sumRoutes(cutoff, routes.cutoff, sources, m,
                  [this, depthOfEnvelope, base](int i) { return depthOfEnvelope * filterLevel[i] + base; }, same);
    }
    else
    {
        for (j = 0; j < m; ++j)
        {
            updateGlide(r);
            cutoff[j] = envDepth * filterLevel[j] + r.value;
        }
        sumRoutes(cutoff, routes.cutoff, sources, m, [this](int i) { return cutoff[i]; }, same);
    }
    ramp = r;
}

// A pitch gliding toward its target (or held, for noise) with its routes, into increments through
// the cached exponential. A pitch that rests and that no route moves takes one look-up.
bool VoiceBlock::routedPitch(float& pitch, float target, bool held, const RouteList& routes,
                             const RouteSources& sources, CachedExp2& exp2, float* increments, bool onlyFirst)
{
    const bool rests = held || glideToward(pitch, target, glideCoef) == pitch;
    if (rests && routes.count == 0)
    {
        std::fill_n(increments, onlyFirst ? 1 : m, exp2(pitch));
        return true;
    }
    if (rests)
    {
        const float base = pitch;
        sumRoutes(increments, routes, sources, m, [base](int) { return base; }, [](float p) { return p; });
    }
    else
    {
        glide(pitch, target, increments);
        if (routes.count > 0)
            sumRoutes(increments, routes, sources, m, [increments](int i) { return increments[i]; },
                      [](float p) { return p; });
    }
    applyCached(exp2, increments, increments, m);
    return false;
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
    const auto addGained = [&](auto envelopeGain) {
        float gain = v.gain;
        int j = 0;
        for (; j < m; ++j)
        {
            const float next = gain + (ampGainTarget - gain + 1e-14f) * smooth128;
            if (next == gain)
                break;
            target[j] += envelopeGain(j) * x[j] * gain * gate[j];
            gain = next;
        }
        for (; j < m; ++j)
            target[j] += envelopeGain(j) * x[j] * gain * gate[j];
        v.gain = gain;
    };
    if (ampGainHolds)
    {
        const float held = ampGain[0];
        addGained([held](int) { return held; });
    }
    else
        addGained([this](int j) { return ampGain[j]; });
}
