#pragma once
// The voice allocator: which keys are down and sustained, the held-note list, voice ages, and the
// note handling that starts, retriggers, glides, steals and releases voices of the shared pool by
// each layer's play mode, unison switch, key range and arpeggiator. Audio thread (or with the
// owner's render lock held); it never allocates after construction.

#include "core/bank/ProgramBank.h"
#include "core/render/LayerEngine.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// What the owner's state contributes to a note, read at the moment the note is handled.
struct NoteContext
{
    CProgram* program = nullptr;   // the current program (its layers are written: LFO 1 restart)
    float modWheel = 0.0f;
    float aftertouch = 0.0f;
    float sampleRate = 44100.0f;   // internal rate
    int32_t seed = 0;              // the block's random seed
    int64_t samplePosition = 0;    // host samples rendered so far
    int polyphony = 128;           // voices 0..polyphony-1 may be used
};

class VoiceAllocator
{
public:
    // The pool and the layer engine (whose gate sequencers restart on a layer's first key) outlive it.
    VoiceAllocator(VoicePool& pool, LayerEngine& layerEngine);

    void noteOn(const NoteContext& context, int note, int velocity);
    void noteOff(const NoteContext& context, int note);
    // Starts the unison set of one layer for a note; othersHeld: another key of the layer is down.
    void startVoice(const NoteContext& context, int note, int velocity, int layer, bool othersHeld);
    // The first idle voice among the first `polyphony`, or -1.
    int findFreeVoice(int polyphony) const;
    // Pedal up releases every sounding voice whose key is up.
    void setSustainPedal(const NoteContext& context, bool down);
    // Releases every voice; no key stays down.
    void allNotesOff();
    // Stops every voice at once; no key stays down.
    void allSoundOff();
    // The arpeggiator's release of a layer's sounding voices.
    void releaseLayerVoices(int layer);

    bool isKeyDown(int note) const { return note >= 0 && note < 128 && keyDown[size_t(note)] != 0; }
    bool isSustained(int note) const { return note >= 0 && note < 128 && sustained[size_t(note)] != 0; }
    bool sustainPedalDown() const { return sustainPedal != 0; }
    const uint8_t* keysDown() const { return keyDown.data(); }
    const uint8_t* keysSustained() const { return sustained.data(); }

    // Where and how a voice last started (host samples; diagnostics and tests).
    struct VoiceStart
    {
        int64_t sample = -1;
        bool retrigger = false;
        bool legato = false;
    };
    const VoiceStart& voiceStart(int index) const { return voiceStarts[size_t(index)]; }

    // Read by the editor and the arpeggiator: the held keys in the order pressed (each once), 1 while
    // any key is held and -1 otherwise, and the last note-on velocity.
    std::vector<uint8_t> heldNotes;
    // Read by the editor while the audio thread writes it.
    std::atomic<int32_t> notesHeld { -1 };
    uint8_t lastVelocity = 0;
    // Every voice started here is marked; voices start nowhere else.
    SoundingVoices sounding;

private:
    bool keyInLayerRange(const CProgram& program, int key, int layer) const;
    bool layerHasKeyDown(const CProgram& program, int layer, int exceptKey) const;
    void restartLfo1(const NoteContext& context, CLayer& layer, int velocity);
    void startVoiceAt(const NoteContext& context, int index, int note, int velocity, int layer, bool retrigger,
                      bool legato, float detune, int side, bool last);
    static void releaseVoice(CVoice& voice);

    VoicePool& voices;
    LayerEngine& layers;
    std::array<uint8_t, 128> keyDown {};
    std::array<uint8_t, 128> sustained {};
    int32_t sustainPedal = 0;
    uint32_t voiceAge = 0;
    std::array<VoiceStart, kNumVoices> voiceStarts {};
};
