/*
 * Starts one voice of a layer on a note and moves it between envelope stages. noteOn records the
 * note, evaluates the layer's morphed parameters and computes log2 pitch targets from the note it
 * glides from. It then starts the mod, filter and amp envelopes; a retrigger restarts them from
 * their current levels. Constructing a voice fills the shared noise table once per process.
 */
#include "core/voice/CVoice.h"

#include "core/engine/EngineData.h"
#include "core/tables/LookupTables.h"
#include "core/util/Random15.h"
#include "core/util/RelaxedAtomic.h"
#include "core/util/SafeClamp.h"
#include "core/voice/MorphPair.h"
#include "core/voice/VoiceSettings.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The noise table is filled once per process, so that voices built while others play leave it be.
void fillNoiseTableOnce()
{
    // A function-local static is initialised once even when voices are built on several threads;
    // each entry maps 15 random bits to -1 up to 32767/16384 - 1.
    static const bool filled = [] {
        float* table = noiseTable();
        for (int i = 0; i < kNoiseTableSize; ++i)
            table[i] = float(processRandom().draw() & 0x7FFF) * (1.0f / 16384.0f) - 1.0f;
        return true;
    }();
    (void) filled;
}
} // namespace

CVoice::CVoice()
{
    fillNoiseTableOnce();
}

float CVoice::morph(const MorphPair CLayer::*pair, float aftertouch) const
{
    return evaluateLayerPair(*layer, pair, velocity, wheel(), aftertouch);
}

float CVoice::bendOffset(float position, const VoiceSettings& s, float detune)
{
    // Position 0..1 becomes -1..1, and a downward bend uses bendDown unless it is 0. The result is
    // in octaves: position 0.25 with bendDown 12 gives -0.5.
    const float b = 2.0f * position - 1.0f;
    const int range = (s.bendDown != 0 && b < 0.0f) ? s.bendDown : s.bendUp;
    return b / 12.0f * float(range) + detune;
}

float CVoice::getPitchBendOffset() const
{
    return bendOffset(bendPosition(), readVoiceSettings(*layer), detune);
}

CVoice::PitchTargets CVoice::computePitches(const CLayer& l, int pitchNote, float sampleRate, float aftertouch) const
{
    const PitchPairs pairs { morph(&CLayer::Osc2_Coarse, aftertouch), morph(&CLayer::Osc2_Finetune, aftertouch),
                             morph(&CLayer::Wave_Semitones, aftertouch), morph(&CLayer::Wave_Finetune, aftertouch) };
    return pitchTargets(readVoiceSettings(l), pitchNote, sampleRate, getPitchBendOffset(), wheel(), pairs);
}

CVoice::PitchTargets CVoice::pitchTargets(const VoiceSettings& s, int pitchNote, float sampleRate, float bend,
                                          float wheel, const PitchPairs& pairs)
{
    // The oscillator targets are lowered by log2 of the rate's ratio to 44.1 kHz: -1 at 88.2 kHz.
    const float rateOffset = -std::log2(sampleRate / 44100.0f);
    const float octave = float(s.octave);
    // Only wheel mode 2 moves osc2 and the wave; a wheel of 0.5 adds 36 semitones.
    const float wheel72 = s.wheelMode == 2 ? 72.0f * wheel : 0.0f;
    const float key = (float(pitchNote) - 116.95f) / 12.0f;

    PitchTargets p;
    p.osc1 = key + octave + bend + rateOffset;
    // A coarse value stored as b/120 comes back a hair below b after the multiply; the small
    // allowance (a thousandth of a semitone) makes it b.
    const float semis = std::floor(pairs.coarse * 120.0f + 1.0e-3f);
    // A coarse of 0.5 is 60 semitones and a finetune of 0.5 is 0, so centred values add nothing; a
    // coarse of 0.6 adds one octave.
    const float fine = (pairs.finetune - 0.5f) / 12.0f;
    // With keyboard tracking, osc2 follows note, octave and bend as osc1 does. Without it, osc2
    // depends only on coarse, fine, wheel and rate.
    if (s.osc2KbdTrack)
        p.osc2 = key + octave + (semis + wheel72 - 60.0f) / 12.0f + fine + bend + rateOffset;
    else
        p.osc2 = (semis + wheel72 - 60.0f) / 12.0f - 4.7458334f + fine + rateOffset;
    p.wave = (std::floor(pairs.waveSemitones * 120.0f) + wheel72 - 60.0f) / 12.0f + (pairs.waveFinetune - 0.5f) / 12.0f;
    if (s.waveKbdTrack)
        p.wave += (float(pitchNote) - 60.0f) / 12.0f + bend + octave;
    return p;
}

void CVoice::clearFilterStates()
{
    classic = {};
    formantBand = {};
    noiseFilter = {};
    newFilter = {};
    ladder = {};
}

void CVoice::noteOn(const NoteStart& start)
{
    const bool retrigger = start.retrigger;
    const bool legato = start.legato;
    const float sampleRate = start.sampleRate;
    const float aftertouch = start.aftertouch;
    detune = start.detune;
    layer = start.layer;
    side = start.side;
    note = start.note;
    velocity = start.velocity;
    layerIndex = start.layerIndex;
    // The note data is stored before this check, so a voice with a null or inactive layer still
    // records its note, velocity and side.
    if (layer == nullptr)
        return;
    CLayer& l = *layer;
    if (loadRelaxed(l.Osc_Enable) == 2)
        osc1Phase = osc2Phase = 0.0f;
    if (loadRelaxed(l.Layer_Active) == 0)
        return;

    if (!retrigger)
    {
        firstRender = 1;
        clearFilterStates();
    }

    const float portTime = morph(&CLayer::Port_Time, aftertouch);
    // The glide starts from the last note when the portamento time is positive and either auto
    // portamento is off or the note is legato.
    const bool glideFromLast = portTime > 0.0f && (loadRelaxed(l.Misc_Portamento_Auto) == 0 || legato);
    // The record is copied by other threads meanwhile: the note is read and written whole.
    const int source = glideFromLast ? std::min<int>(loadRelaxed(l.Last_Note), 127) : note;
    // The span counts notes inclusively: 67 down to 60 gives 8, and no glide gives 1. The pitches
    // below start at the source note.
    glideSpan = float(std::abs(int(note) - source) + 1);
    const auto pitches = computePitches(l, source, sampleRate, aftertouch);
    osc1Pitch = pitches.osc1;
    osc2Pitch = pitches.osc2;
    wavePitch = pitches.wave;
    if (start.setLastNote)
        storeRelaxed(l.Last_Note, uint8_t(note));

    // The mod envelope is started with sustain 0, so its sustainTicks are 0 and it ends with its
    // decay.
    const float modA = morph(&CLayer::ModEnv_Attack, aftertouch);
    const float modD = morph(&CLayer::ModEnv_Decay, aftertouch);
    const float filA = morph(&CLayer::Fil_Attack, aftertouch);
    const float filD = morph(&CLayer::Fil_Decay, aftertouch);
    const float filS = morph(&CLayer::Fil_Sustain, aftertouch);
    const float filR = morph(&CLayer::Fil_Release, aftertouch);
    const float ampA = morph(&CLayer::Amp_Attack, aftertouch);
    const float ampD = morph(&CLayer::Amp_Decay, aftertouch);
    const float ampS = morph(&CLayer::Amp_Sustain, aftertouch);
    const float ampR = morph(&CLayer::Amp_Release, aftertouch);
    const uint32_t shapes = readVoiceSettings(l).ampShapes;

    if (retrigger)
    {
        latchGain = 0;
        // In play mode 1, a legato note restarts only the envelopes that are already releasing; an
        // amp envelope that is not releasing keeps going.
        if (loadRelaxed(l.Misc_Playmode) == 1 && legato)
        {
            if (modEnv.stage == CEnvelope::Release)
                modEnv.start(modA, modD, 0.0f, 0.0f, sampleRate, true, 0);
            if (filterEnv.stage == CEnvelope::Release)
                filterEnv.start(filA, filD, filS, filR, sampleRate, true, 0);
            if (ampEnv.stage != CEnvelope::Release)
                return;
        }
        else
        {
            modEnv.start(modA, modD, 0.0f, 0.0f, sampleRate, true, 0);
            filterEnv.start(filA, filD, filS, filR, sampleRate, true, 0);
        }
        ampEnv.start(ampA, ampD, ampS, ampR, sampleRate, true, shapes);
        return;
    }

    latchGain = 1;
    modEnv.start(modA, modD, 0.0f, 0.0f, sampleRate, false, 0);
    filterEnv.start(filA, filD, filS, filR, sampleRate, false, 0);
    ampEnv.start(ampA, ampD, ampS, ampR, sampleRate, false, shapes);
    wavePlay.position = 0.0;
    wavePlay.zoneNote = source;
    wavePlay.zone = -1;
    // The seed times 16, plus 0x40000 for an odd layer index, kept to 19 bits: seed 3 on layer 1
    // gives 262192.
    wavePlay.startOffset = int32_t((uint32_t(start.randomSeed) * 16u + uint32_t(layerIndex & 1) * 0x40000u) & 0x7FFFFu);
    colouredNoiseState[0] = colouredNoiseState[1] = colouredNoiseState[2] = 0.0f;
}

void CVoice::release()
{
    // The mod envelope is not released; having no sustain, it ends after its decay on its own.
    filterEnv.release();
    ampEnv.release();
}

void CVoice::stop()
{
    // Idles all three envelopes at once and leaves their levels as they are.
    ampEnv.stage = filterEnv.stage = modEnv.stage = CEnvelope::Idle;
}
