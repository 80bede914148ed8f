// Note handling: notes start, retrigger, glide and release voices of the shared pool of 128 by each
// layer's play mode, unison switch, key range and arpeggiator.

#include "core/render/VoiceAllocator.h"

#include "core/bank/LayerFields.h"
#include "core/render/LayerLfos.h"
#include "core/unison/UnisonSet.h"
#include "core/util/RelaxedAtomic.h"
#include "core/voice/MorphPair.h"

#include <algorithm>
#include <limits>

namespace
{
int lfo1AmountSlot()
{
    // The slot is looked up on the first call and kept: the aftertouch slot of the Lfo1_Amt field.
    static const int slot = findLayerField("Lfo1_Amt")->aftertouchIndex;
    return slot;
}
} // namespace

VoiceAllocator::VoiceAllocator(VoicePool& pool, LayerEngine& layerEngine) : voices(pool), layers(layerEngine)
{
    // Reserved so that noteOn's push_back does not allocate.
    heldNotes.reserve(128);
}

bool VoiceAllocator::keyInLayerRange(const CProgram& program, int key, int layer) const
{
    // Key split is one switch for the whole program, held in layer 0. When it is off, every key
    // belongs to every layer. The range includes both ends.
    if (loadRelaxed(program.layers[0].Key_Split) == 0)
        return true;
    const CLayer& l = program.layers[layer];
    return loadRelaxed(l.Key_Low) <= key && key <= loadRelaxed(l.Key_High);
}

bool VoiceAllocator::layerHasKeyDown(const CProgram& program, int layer, int exceptKey) const
{
    // An exceptKey of -1 matches no key, so every held key counts.
    for (int key = 0; key < 128; ++key)
        if (key != exceptKey && keyDown[size_t(key)] != 0 && keyInLayerRange(program, key, layer))
            return true;
    return false;
}

int VoiceAllocator::findFreeVoice(int polyphony) const
{
    const int limit = std::clamp(polyphony, 0, kNumVoices);
    for (int i = 0; i < limit; ++i)
        if (voices[size_t(i)].ampEnv.stage == 0)
            return i;
    return -1;
}

void VoiceAllocator::noteOn(const NoteContext& context, int note, int velocity)
{
    // Note 130 becomes 2, and velocity 0 becomes 1.
    note &= 0x7F;
    velocity = std::clamp(velocity, 1, 127);
    // Each key is listed once, so the list never outgrows its 128 reserved entries.
    if (std::find(heldNotes.begin(), heldNotes.end(), uint8_t(note)) == heldNotes.end())
        heldNotes.push_back(uint8_t(note));
    notesHeld = 1;
    lastVelocity = uint8_t(velocity);

    CProgram& program = *context.program;
    for (int k = 0; k < kNumLayers; ++k)
    {
        // This runs before the key's own flag is set at the end, and the key itself is excluded,
        // so a repeat of a held key alone still counts as the first key.
        const bool othersHeld = layerHasKeyDown(program, k, note);
        if (!othersHeld)
            layers.restartGate(k);
        if (!keyInLayerRange(program, note, k))
            continue;
        CLayer& layer = program.layers[k];
        if (loadRelaxed(layer.Lfo2_Arp_Hold) != 0)
        {
            // The arpeggiator plays the held keys; the first key starts it from the beginning.
            if (!othersHeld)
            {
                storeRelaxed(layer.lfo2_counter, int32_t(0));
                storeRelaxed(layer.lfo2_arpeggio_step, int32_t(0));
                storeRelaxed(layer.lfo2_arpeggio_stage, int32_t(0));
            }
        }
        else
        {
            // othersHeld becomes the legato flag of the new voices.
            startVoice(context, note, velocity, k, othersHeld);
        }
    }
    keyDown[size_t(note)] = 1;
}

void VoiceAllocator::restartLfo1(const NoteContext& context, CLayer& layer, int velocity)
{
    const float wheel = context.modWheel;
    // The depth uses the starting note's velocity. Wheel mode 3 adds wheel², and the sum is capped
    // at 1 before the amplitude curve.
    float a = evaluateMorphPair(layer.Lfo1_Amt, uint8_t(velocity), wheel, layer,
                                loadRelaxed(layer.Aftertouch_Sense[lfo1AmountSlot()]), context.aftertouch);
    if (loadRelaxed(layer.Misc_Wheel_Mode) == 3)
        a += wheel * wheel;
    ::restartLfo1(layer, lfoAmplitude(std::min(a, 1.0f)));
}

void VoiceAllocator::startVoiceAt(const NoteContext& context, int index, int note, int velocity, int layer,
                                  bool retrigger, bool legato, float detune, int side, bool last)
{
    CVoice& voice = voices[size_t(index)];
    voice.noteOn({ uint8_t(note), uint8_t(velocity), uint8_t(layer), &context.program->layers[layer], retrigger,
                   legato, context.sampleRate, context.seed, context.aftertouch, detune, side, last });
    // Ages rise with each start, so a smaller age means an older start. The mark lets the
    // renderer's walk find this voice.
    voice.age = voiceAge++;
    sounding.mark(index, layer);
    voiceStarts[size_t(index)] = { context.samplePosition, retrigger, legato };
}

void VoiceAllocator::startVoice(const NoteContext& context, int note, int velocity, int layer, bool othersHeld)
{
    if (layer < 0 || layer >= kNumLayers)
        return;
    CLayer& record = context.program->layers[layer];
    if (loadRelaxed(record.Layer_Active) == 0)
        return;
    // LFO 1 restarts once per note start on the layer, before any unison member starts.
    if (loadRelaxed(record.Lfo1_Waveform) > 4)
        restartLfo1(context, record, velocity);

    // The host may store the play mode meanwhile: the voices' count and their handling agree on one value.
    const uint8_t playmode = loadRelaxed(record.Misc_Playmode);
    const UnisonSet set = unisonSetFor(loadRelaxed(record.Misc_Unison), playmode);
    const bool poly = playmode == kPlaymodePoly;
    const int limit = std::clamp(context.polyphony, 0, kNumVoices);
    const auto sameMember = [layer](const CVoice& v, const UnisonMember& m) {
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
            // Mono and legato search the whole pool, not only the polyphony limit, for a playing
            // voice with the same layer, side and detune, and retrigger it at the new note.
            for (int v = 0; v < kNumVoices && index < 0; ++v)
                if (voices[size_t(v)].ampEnv.stage != 0 && sameMember(voices[size_t(v)], member))
                    index = v;
            if (index >= 0)
                startVoiceAt(context, index, note, velocity, layer, true, othersHeld, member.detune, member.side, last);
            else if ((index = findFreeVoice(limit)) >= 0)
                startVoiceAt(context, index, note, velocity, layer, false, othersHeld, member.detune, member.side, last);
            continue;
        }

        int index = findFreeVoice(limit);
        if (index >= 0)
        {
            startVoiceAt(context, index, note, velocity, layer, false, othersHeld, member.detune, member.side, last);
            continue;
        }
        // Steal: the oldest released voice of this member, else the oldest of all.
        int releasedOldest = -1, oldest = -1;
        uint32_t releasedAge = std::numeric_limits<uint32_t>::max(), oldestAge = releasedAge;
        // Both picks use a strict <, so among equal ages the lowest index wins. Every voice below
        // limit is playing here, since findFreeVoice found no idle one.
        for (int v = 0; v < limit; ++v)
        {
            const CVoice& candidate = voices[size_t(v)];
            if (candidate.age < oldestAge || oldest < 0)
            {
                oldest = v;
                oldestAge = candidate.age;
            }
            // A voice counts as released when neither its key nor its sustain flag is held.
            const bool free = !isKeyDown(candidate.note) && !isSustained(candidate.note);
            if (free && sameMember(candidate, member) && (candidate.age < releasedAge || releasedOldest < 0))
            {
                releasedOldest = v;
                releasedAge = candidate.age;
            }
        }
        index = releasedOldest >= 0 ? releasedOldest : oldest;
        // index stays -1 only when limit is 0, and then no voice starts.
        if (index >= 0)
            startVoiceAt(context, index, note, velocity, layer, true, othersHeld, member.detune, member.side, last);
    }
}

void VoiceAllocator::releaseVoice(CVoice& voice)
{
    voice.ampEnv.release();
    voice.filterEnv.release();
}

void VoiceAllocator::noteOff(const NoteContext& context, int note)
{
    // Arpeggiator voices may play above 127; only real keys have flags.
    heldNotes.erase(std::remove(heldNotes.begin(), heldNotes.end(), uint8_t(note)), heldNotes.end());
    if (heldNotes.empty())
        notesHeld = -1;
    if (note >= 0 && note < 128)
    {
        keyDown[size_t(note)] = 0;
        // While the pedal is down, a released key stays flagged as sustained.
        sustained[size_t(note)] = uint8_t(sustainPedal != 0);
    }

    const CProgram& program = *context.program;
    std::array<bool, kNumLayers> stillHeld {};
    for (int k = 0; k < kNumLayers; ++k)
        stillHeld[size_t(k)] = layerHasKeyDown(program, k, -1);
    // With the pedal down only the bookkeeping changes, and the voices keep playing.
    if (sustainPedal != 0)
        return;

    for (int index = 0; index < kNumVoices; ++index)
    {
        CVoice& voice = voices[size_t(index)];
        if (voice.ampEnv.stage == 0 || voice.layer == nullptr)
            continue;
        const int layer = voice.layerIndex & 3;
        if (loadRelaxed(voice.layer->Lfo2_Arp_Hold) != 0)
        {
            // Arpeggiator voices end only when no key of their layer is down, whatever note they
            // play.
            if (!stillHeld[size_t(layer)])
                releaseVoice(voice);
            continue;
        }
        if (voice.note != note)
            continue;
        if (loadRelaxed(voice.layer->Misc_Playmode) == kPlaymodePoly)
        {
            releaseVoice(voice);
            continue;
        }
        // Mono and legato fall back to the held keys, ending on the highest.
        bool moved = false;
        // Keys are scanned upward, and each held key in range restarts the voice as a legato
        // retrigger, so the highest one remains.
        for (int key = 0; key < 128; ++key)
            if (keyDown[size_t(key)] != 0 && keyInLayerRange(program, key, layer))
            {
                startVoiceAt(context, index, key, voice.velocity, layer, true, true, voice.detune, voice.side, true);
                moved = true;
            }
        if (!moved)
            releaseVoice(voice);
    }
}

void VoiceAllocator::setSustainPedal(const NoteContext& context, bool down)
{
    sustainPedal = down ? 1 : 0;
    if (down)
        return;
    // The pedal flag is already 0 here, so noteOff releases these voices instead of returning
    // early.
    for (auto& voice : voices)
        if (voice.ampEnv.stage != 0 && !isKeyDown(voice.note))
            noteOff(context, voice.note);
    sustained.fill(0);
}

void VoiceAllocator::allNotesOff()
{
    keyDown.fill(0);
    sustained.fill(0);
    heldNotes.clear();
    notesHeld = -1;
    for (auto& voice : voices)
        releaseVoice(voice);
}

void VoiceAllocator::allSoundOff()
{
    keyDown.fill(0);
    sustained.fill(0);
    heldNotes.clear();
    notesHeld = -1;
    for (auto& voice : voices)
        voice.ampEnv.stage = 0;
}

void VoiceAllocator::releaseLayerVoices(int layer)
{
    // Voices are selected by the same test SoundingVoices uses to keep a mark: sounding and on
    // this layer.
    for (auto& voice : voices)
        if (voice.isSounding() && voice.layerIndex == layer)
            voice.release();
}
