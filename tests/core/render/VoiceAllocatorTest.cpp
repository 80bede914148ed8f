// The voice allocator through its own interface: which voice a note takes, stealing, sustain, mono
// fallback, the held-note list and the gate restart, without a processor.

#include "core/bank/ProgramBankOps.h"
#include "core/render/VoiceAllocator.h"
#include "core/unison/UnisonSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The allocator holds references to the pool and the engine. Both are declared before notes so
// that they are constructed before it.
class VoiceAllocation : public ::testing::Test
{
protected:
    VoiceAllocation()
    {
        initProgram(program);
        // context points at the fixture's program, so a test can change a layer before its first
        // noteOn without setting anything up again.
        context.program = &program;
        context.polyphony = 16;
    }

    CVoice& voice(int i) { return (*pool)[size_t(i)]; }
    // Returns the note of every voice whose amplitude envelope is not at stage 0, in pool order.
    std::vector<int> soundingNotes()
    {
        std::vector<int> sounding;
        for (auto& v : *pool)
            if (v.ampEnv.stage != 0)
                sounding.push_back(v.note);
        return sounding;
    }
    // Stages 1 to 3 count as held. After a noteOff these tests expect the voice outside that
    // range.
    static bool held(const CVoice& v) { return v.ampEnv.stage >= 1 && v.ampEnv.stage <= 3; }

    CProgram program {};
    std::unique_ptr<VoicePool> pool = std::make_unique<VoicePool>();
    std::unique_ptr<LayerEngine> engine = std::make_unique<LayerEngine>();
    VoiceAllocator notes { *pool, *engine };
    NoteContext context;
};
} // namespace

TEST_F(VoiceAllocation, NotesTakeTheFirstFreeVoicesAndRecordWhereTheyStarted)
{
    // voiceStart records the sample position taken from the context when the note starts.
    context.samplePosition = 1234;
    notes.noteOn(context, 60, 100);
    context.samplePosition = 2000;
    notes.noteOn(context, 64, 0);   // velocity 0 counts as 1
    EXPECT_EQ(voice(0).note, 60);
    EXPECT_EQ(voice(1).note, 64);
    EXPECT_EQ(voice(1).velocity, 1);
    EXPECT_EQ(notes.voiceStart(0).sample, 1234);
    EXPECT_EQ(notes.voiceStart(1).sample, 2000);
    EXPECT_FALSE(notes.voiceStart(1).retrigger);
    EXPECT_EQ(notes.heldNotes, (std::vector<uint8_t> { 60, 64 }));
    // notesHeld counts the keys down minus one: two keys give 1, and none gives −1.
    EXPECT_EQ(notes.notesHeld, 1);
    EXPECT_EQ(notes.lastVelocity, 1);
    EXPECT_TRUE(notes.isKeyDown(60));

    notes.noteOff(context, 60);
    notes.noteOff(context, 64);
    EXPECT_FALSE(held(voice(0)));
    EXPECT_TRUE(notes.heldNotes.empty());
    EXPECT_EQ(notes.notesHeld, -1);
}

TEST_F(VoiceAllocation, AFullPoolStealsTheOldestReleasedVoiceElseTheOldest)
{
    // Only the first four voices may play, so four notes fill them and findFreeVoice reports −1.
    context.polyphony = 4;
    for (int note = 40; note < 44; ++note)
        notes.noteOn(context, note, 100);
    EXPECT_EQ(notes.findFreeVoice(context.polyphony), -1);
    notes.noteOff(context, 42);
    // The released voice is forced to Release so that it is the steal candidate. Taking it marks
    // the new start as a retrigger.
    voice(2).ampEnv.stage = CEnvelope::Release;   // still fading out, its key up
    notes.noteOn(context, 50, 100);
    EXPECT_EQ(voice(2).note, 50);
    EXPECT_TRUE(notes.voiceStart(2).retrigger);
    notes.noteOn(context, 51, 100);   // every key held: the oldest (voice 0) goes
    EXPECT_EQ(voice(0).note, 51);
    // Voices past the polyphony limit must stay idle even while stealing.
    for (int i = 4; i < kNumVoices; ++i)
        ASSERT_EQ(voice(i).ampEnv.stage, 0) << i;
}

TEST_F(VoiceAllocation, SustainHoldsReleasedKeysUntilThePedalGoesUp)
{
    // While the pedal is down, a noteOff leaves the voice held and marks the key sustained.
    // Lifting the pedal releases it.
    notes.setSustainPedal(context, true);
    notes.noteOn(context, 60, 100);
    notes.noteOff(context, 60);
    EXPECT_TRUE(held(voice(0)));
    EXPECT_TRUE(notes.isSustained(60));
    notes.setSustainPedal(context, false);
    EXPECT_FALSE(held(voice(0)));
    EXPECT_FALSE(notes.isSustained(60));
    EXPECT_FALSE(notes.sustainPedalDown());
}

TEST_F(VoiceAllocation, MonoGlidesToTheHighestHeldKeyOnRelease)
{
    // Play mode 0 makes the layer mono: one voice whose later notes start legato. On release it
    // moves to the highest key still held, which is 67 rather than 60.
    program.layers[0].Misc_Playmode = 0;
    notes.noteOn(context, 60, 100);
    notes.noteOn(context, 67, 100);
    notes.noteOn(context, 64, 100);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 64 });
    EXPECT_TRUE(notes.voiceStart(0).legato);
    notes.noteOff(context, 64);
    EXPECT_EQ(soundingNotes(), std::vector<int> { 67 });
    EXPECT_TRUE(held(voice(0)));
}

TEST_F(VoiceAllocation, UnisonStartsEachMemberOfTheSet)
{
    // With unison a single note starts two voices on opposite sides, detuned by the same amount in
    // opposite directions.
    program.layers[0].Misc_Unison |= misc_unison::kUnison;
    notes.noteOn(context, 60, 100);
    ASSERT_EQ(soundingNotes().size(), 2u);
    EXPECT_EQ(voice(0).side, 0);
    EXPECT_EQ(voice(1).side, 1);
    EXPECT_EQ(voice(0).detune, kUnisonDetuneWide);
    EXPECT_EQ(voice(1).detune, -kUnisonDetuneWide);
}

TEST_F(VoiceAllocation, TheFirstKeyOfALayerRestartsItsGate)
{
    program.layers[1].Layer_Active = 1;
    program.layers[0].Key_Split = 1;
    program.layers[0].Key_Low = 0;
    program.layers[0].Key_High = 59;
    program.layers[1].Key_Low = 60;
    program.layers[1].Key_High = 127;
    notes.noteOn(context, 50, 100);
    // The counters are set after note 50 has started, so only restarts caused by note 52 can
    // change them.
    for (int k = 0; k < kNumLayers; ++k)
        engine->setGateCounter(k, 1000);
    notes.noteOn(context, 52, 100);
    EXPECT_EQ(engine->gateCounter(0), 1000);
    EXPECT_EQ(engine->gateCounter(1), 0);
}

TEST_F(VoiceAllocation, AllNotesOffReleasesAndAllSoundOffStops)
{
    notes.noteOn(context, 60, 100);
    notes.noteOn(context, 62, 100);
    // allNotesOff releases the voices and clears the key state. allSoundOff then stops even a
    // voice that is still in Release.
    notes.allNotesOff();
    EXPECT_FALSE(held(voice(0)));
    EXPECT_FALSE(held(voice(1)));
    EXPECT_FALSE(notes.isKeyDown(60));
    EXPECT_EQ(notes.notesHeld, -1);
    voice(0).ampEnv.stage = CEnvelope::Release;
    notes.allSoundOff();
    EXPECT_TRUE(soundingNotes().empty());
}

// The layers render the voices their sounding lists give them: each list must hold exactly the
// layer's sounding voices in pool order, past the first 64 of the pool, through steals that move a
// voice to another layer, stops and restarts.
TEST_F(VoiceAllocation, EachLayerListsExactlyItsSoundingVoicesInPoolOrder)
{
    // For each layer, compares a scan of the whole pool with the layer's sounding list; a listed
    // voice's index is its pointer distance from the pool's start. The list total must also match
    // the voices whose envelope is not at stage 0.
    const auto expectListsMatchPool = [&](const char* when) {
        for (int layer = 0; layer < kNumLayers; ++layer)
        {
            std::vector<int> scanned, listed;
            for (int i = 0; i < kNumVoices; ++i)
                if (voice(i).isSounding() && voice(i).layerIndex == layer)
                    scanned.push_back(i);
            notes.sounding.forEachOnLayer(pool->data(), layer,
                                          [&](CVoice& v) { listed.push_back(int(&v - pool->data())); });
            EXPECT_EQ(listed, scanned) << when << ", layer " << layer;
        }
        EXPECT_EQ(notes.sounding.count(pool->data()), int(soundingNotes().size())) << when;
    };

    // With two layers on every key, each note starts two voices: notes 20 to 59 start 80.
    program.layers[1].Layer_Active = 1;   // both layers play every key
    context.polyphony = kNumVoices;
    for (int note = 20; note < 60; ++note)
        notes.noteOn(context, note, 100);
    expectListsMatchPool("80 voices on two layers");
    for (int note = 60; note < 90; ++note)
        notes.noteOn(context, note, 100);   // 140 wanted: the last notes steal, across layers
    expectListsMatchPool("a full pool with steals");

    // One stopped voice lies in the pool's first 64 and two lie past it, so the lists must drop
    // entries from both parts.
    voice(3).stop();
    voice(64).stop();
    voice(127).stop();
    expectListsMatchPool("three voices stopped");
    notes.noteOn(context, 100, 100);   // takes the freed voices again
    expectListsMatchPool("freed voices restarted");

    notes.allSoundOff();
    expectListsMatchPool("all sound off");
    // Swapping which layers are active sends the next note to layers 1 and 2, so voices may be
    // restarted on a different layer.
    program.layers[0].Layer_Active = 0;
    program.layers[2].Layer_Active = 1;
    notes.noteOn(context, 60, 100);
    expectListsMatchPool("a restart on other layers");
}
