// Note handling: notes start, retrigger, glide and release voices of the shared pool of 128 by each
// layer's play mode, unison switch, key range and arpeggiator.

#include "core/processor/CHalvexa.h"
#include "core/render/LayerLfos.h"

#include "core/processor/ProcessWide.h"
#include "core/processor/UnisonSet.h"
#include "core/voice/MorphPair.h"

#include <algorithm>
#include <limits>

namespace
{
int polyphonyLimit()
{
    // A setting of 200 becomes 128. A setting of 0 leaves findFreeVoice nothing to find.
    return std::clamp(int(processWide().settings.polyphony), 0, 128);
}

int lfo1AmountSlot()
{
    // The slot is looked up by field name once and then cached in the static.
    static const int slot = findLayerField("Lfo1_Amt")->aftertouchIndex;
    return slot;
}
} // namespace

bool CHalvexa::keyInLayerRange(int key, int layer) const
{
    // When layer 0's Key_Split flag is off, every layer takes every key.
    const CProgram& program = bank->programs[currentProgram];
    if (program.layers[0].Key_Split == 0)
        return true;
    const CLayer& l = program.layers[layer];
    return l.Key_Low <= key && key <= l.Key_High;
}

// noteOn passes the new key as exceptKey to ask whether other keys are down, while noteOff passes
// -1 to count every key.
bool CHalvexa::layerHasKeyDown(int layer, int exceptKey) const
{
    for (int key = 0; key < 128; ++key)
        if (key != exceptKey && keyDown[size_t(key)] != 0 && keyInLayerRange(key, layer))
            return true;
    return false;
}

int CHalvexa::findFreeVoice() const
{
    // A voice is free when its amp envelope stage is 0. Only the first limit voices are searched,
    // and -1 means none is free.
    const int limit = polyphonyLimit();
    for (int i = 0; i < limit; ++i)
        if ((*voices)[size_t(i)].ampEnv.stage == 0)
            return i;
    return -1;
}

void CHalvexa::noteOn(int note, int velocity)
{
    // The mask keeps the note in 0..127, so 130 becomes 2. A velocity of 0 becomes 1.
    note &= 0x7F;
    velocity = std::clamp(velocity, 1, 127);
    // Each key is listed once, so the list never outgrows its 128 reserved entries.
    if (std::find(heldNotes.begin(), heldNotes.end(), uint8_t(note)) == heldNotes.end())
        heldNotes.push_back(uint8_t(note));
    // notesHeld stays 1 until noteOff empties heldNotes and sets it to -1.
    notesHeld = 1;
    lastVelocity = uint8_t(velocity);

    CProgram& program = getCurrentProgramRecord();
    for (int k = 0; k < kNumLayers; ++k)
    {
        // othersHeld excludes the new key, so the gate restarts only when this key is the first
        // one down for the layer. This happens even for layers whose range does not include the
        // key.
        const bool othersHeld = layerHasKeyDown(k, note);
        if (!othersHeld)
            layers.restartGate(k);
        if (!keyInLayerRange(note, k))
            continue;
        CLayer& layer = program.layers[k];
        if (layer.Lfo2_Arp_Hold != 0)
        {
            // The arpeggiator plays the held keys; the first key starts it from the beginning.
            if (!othersHeld)
                layer.lfo2_counter = layer.lfo2_arpeggio_step = layer.lfo2_arpeggio_stage = 0;
        }
        else
        {
            // othersHeld becomes the voice's legato flag.
            startVoice(note, velocity, k, othersHeld);
        }
    }
    // The key is marked down only after every layer has been handled.
    keyDown[size_t(note)] = 1;
}

void CHalvexa::restartLfo1(CLayer& layer, int velocity)
{
    const float wheel = bank->globals.modWheel;
    // The amount is evaluated with this note's velocity and the layer's aftertouch sense for LFO 1
    // amount. In wheel mode 3 the wheel's square is added, and the total is capped at 1.
    float a = evaluateMorphPair(layer.Lfo1_Amt, uint8_t(velocity), wheel, layer,
                                layer.Aftertouch_Sense[lfo1AmountSlot()], aftertouch);
    if (layer.Misc_Wheel_Mode == 3)
        a += wheel * wheel;
    ::restartLfo1(layer, lfoAmplitude(std::min(a, 1.0f)));
}

void CHalvexa::startVoiceAt(int index, int note, int velocity, int layer, bool retrigger, bool legato,
                            float detune, int side, bool last)
{
    CVoice& voice = (*voices)[size_t(index)];
    voice.noteOn({ uint8_t(note), uint8_t(velocity), uint8_t(layer), &getCurrentProgramRecord().layers[layer],
                   retrigger, legato, getInternalSampleRate(), blockSeed, aftertouch, detune, side, last });
    // Ages only increase, so a smaller age means an older voice. voiceStarts records the sample
    // count at which the voice started.
    voice.age = uint32_t(voiceAge++);
    voiceStarts[size_t(index)] = { samplesRendered, retrigger, legato };
}

void CHalvexa::startVoice(int note, int velocity, int layer, bool othersHeld)
{
    if (layer < 0 || layer >= kNumLayers)
        return;
    CLayer& record = getCurrentProgramRecord().layers[layer];
    if (record.Layer_Active == 0)
        return;
    // Only LFO 1 waveforms above 4 restart per note.
    if (record.Lfo1_Waveform > 4)
        restartLfo1(record, velocity);

    // Each unison member, with its own side and detune, gets one voice.
    const UnisonSet set = unisonSetFor(record);
    const bool poly = record.Misc_Playmode == kPlaymodePoly;
    const int limit = polyphonyLimit();
    const auto sameMember = [layer](const CVoice& v, const UnisonMember& m) {
        // A voice belongs to a member when its layer, side and detune all match.
        return v.layerIndex == layer && v.side == m.side && v.detune == m.detune;
    };

    for (int i = 0; i < set.count; ++i)
    {
        const UnisonMember& member = set.members[size_t(i)];
        const bool last = i == set.count - 1;
        if (!poly)
        {
            // Mono and legato move the member's sounding voice to the new note.
            int index = -1;
            // This search covers all 128 voices. A match is retriggered; otherwise a free voice
            // starts fresh.
            for (int v = 0; v < 128 && index < 0; ++v)
                if ((*voices)[size_t(v)].ampEnv.stage != 0 && sameMember((*voices)[size_t(v)], member))
                    index = v;
            if (index >= 0)
                startVoiceAt(index, note, velocity, layer, true, othersHeld, member.detune, member.side, last);
            else if ((index = findFreeVoice()) >= 0)
                startVoiceAt(index, note, velocity, layer, false, othersHeld, member.detune, member.side, last);
            continue;
        }

        int index = findFreeVoice();
        if (index >= 0)
        {
            startVoiceAt(index, note, velocity, layer, false, othersHeld, member.detune, member.side, last);
            continue;
        }
        // Steal: the oldest released voice of this member, else the oldest of all.
        int releasedOldest = -1, oldest = -1;
        // Both ages start at the maximum, and the index checks make the first candidate win ties.
        uint32_t releasedAge = std::numeric_limits<uint32_t>::max(), oldestAge = releasedAge;
        for (int v = 0; v < limit; ++v)
        {
            const CVoice& candidate = (*voices)[size_t(v)];
            if (candidate.age < oldestAge || oldest < 0)
            {
                oldest = v;
                oldestAge = candidate.age;
            }
            // A voice counts as released when its note is neither held down nor sustained by the
            // pedal.
            const bool free = !isKeyDown(candidate.note) && !isSustained(candidate.note);
            if (free && sameMember(candidate, member) && (candidate.age < releasedAge || releasedOldest < 0))
            {
                releasedOldest = v;
                releasedAge = candidate.age;
            }
        }
        // The index is -1 only when the limit is 0, and then no voice starts.
        index = releasedOldest >= 0 ? releasedOldest : oldest;
        if (index >= 0)
            startVoiceAt(index, note, velocity, layer, true, othersHeld, member.detune, member.side, last);
    }
}

void CHalvexa::releaseVoice(CVoice& voice)
{
    voice.ampEnv.release();
    voice.filterEnv.release();
}

void CHalvexa::noteOff(int note)
{
    // Arpeggiator voices may play above 127; only real keys have flags.
    heldNotes.erase(std::remove(heldNotes.begin(), heldNotes.end(), uint8_t(note)), heldNotes.end());
    if (heldNotes.empty())
        notesHeld = -1;
    if (note >= 0 && note < 128)
    {
        keyDown[size_t(note)] = 0;
        // The key is marked sustained only when the pedal is down.
        sustained[size_t(note)] = uint8_t(sustainPedal != 0);
    }

    // These flags are computed after the key is cleared, so they reflect the keys still held.
    std::array<bool, kNumLayers> stillHeld {};
    for (int k = 0; k < kNumLayers; ++k)
        stillHeld[size_t(k)] = layerHasKeyDown(k, -1);
    // While the pedal is down voices keep sounding; only the flags change.
    if (sustainPedal != 0)
        return;

    for (int index = 0; index < 128; ++index)
    {
        CVoice& voice = (*voices)[size_t(index)];
        if (voice.ampEnv.stage == 0 || voice.layer == nullptr)
            continue;
        const int layer = voice.layerIndex & 3;
        if (voice.layer->Lfo2_Arp_Hold != 0)
        {
            // Arpeggiated voices end only when no key in their layer's range remains down,
            // whatever note was released.
            if (!stillHeld[size_t(layer)])
                releaseVoice(voice);
            continue;
        }
        if (voice.note != note)
            continue;
        if (voice.layer->Misc_Playmode == kPlaymodePoly)
        {
            releaseVoice(voice);
            continue;
        }
        // Mono and legato fall back to the held keys, ending on the highest.
        bool moved = false;
        for (int key = 0; key < 128; ++key)
            if (keyDown[size_t(key)] != 0 && keyInLayerRange(key, layer))
            {
                // Each held key restarts the voice in ascending order, as retrigger and legato.
                // The voice keeps its velocity, detune and side; with keys 60 and 64 held it ends
                // on 64.
                startVoiceAt(index, key, voice.velocity, layer, true, true, voice.detune, voice.side, true);
                moved = true;
            }
        if (!moved)
            releaseVoice(voice);
    }
}
