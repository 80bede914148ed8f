/*
 * Clocks the arpeggiator per sample. runArpeggiator scans the held keys once, then calls playStep
 * whenever its counter is zero. playStep turns the stored step into a key and octave, retriggers
 * the voices, and moves the step by the arp mode. Counter, step and stage live in the layer
 * record, so the next block continues where this one stopped.
 */
#include "core/render/Arpeggiator.h"

#include "core/util/RelaxedAtomic.h"

#include <algorithm>
#include <cmath>

HeldKeys collectHeldKeys(const CLayer& layer, bool keySplit, const uint8_t* keyDown, const uint8_t* sustained)
{
    HeldKeys keys;
    for (int note = 0; note < 128; ++note)
    {
        // A key counts if it is pressed or only held by sustain; the note order makes the list
        // ascending.
        if (keyDown[note] == 0 && sustained[note] == 0)
            continue;
        if (keySplit && (note < loadRelaxed(layer.Key_Low) || note > loadRelaxed(layer.Key_High)))
            continue;
        keys.notes[size_t(keys.count++)] = uint8_t(note);
    }
    return keys;
}

namespace
{
void playStep(CLayer& layer, const HeldKeys& keys, int octaves, ArpeggiatorVoices& voices, RandomSource& random)
{
    const int total = octaves * keys.count;
    // Running state in the record, which another thread may copy meanwhile: read and written whole.
    int32_t step = loadRelaxed(layer.lfo2_arpeggio_step);
    int32_t stage = loadRelaxed(layer.lfo2_arpeggio_stage);
    // Steps that fall out of range wrap, so a falling mode goes from 0 to total-1 and marks the
    // falling stage.
    if (step >= total)
    {
        step = 0;
        stage = 0;
    }
    if (step < 0)
    {
        step = total - 1;
        stage = 1;
    }
    // With 3 keys and 2 octaves, total is 6. Step 4 gives octave 1 and index 1, so the note is
    // keys[1] + 12.
    const int octave = step / keys.count;
    const int index = step % keys.count;
    voices.releaseArpeggiatedVoices();
    voices.startArpeggiatedNote(keys.notes[size_t(index)] + 12 * octave);

    // Mode 0 falls, 1 goes up and down with stage giving the direction, 2 and unknown modes rise,
    // 3 jumps anywhere, and 4 walks one step either way.
    switch (loadRelaxed(layer.Lfo2_Arp_Mode))
    {
        case 0: --step; break;
        case 1:
            if (stage == 1)
            {
                if (--step <= 0)
                    stage = 0;
            }
            else if (++step >= total - 1)
                stage = 1;
            break;
        case 2: ++step; break;
        case 3: step = (random.next15() & 0x7FFF) % total; break;
        case 4: step += (random.next15() & 1) ? -1 : 1; break;
        default: ++step; break;
    }
    storeRelaxed(layer.lfo2_arpeggio_step, step);
    storeRelaxed(layer.lfo2_arpeggio_stage, stage);
}
} // namespace

void runArpeggiator(CLayer& layer, const ArpeggiatorSettings& s, const uint8_t* keyDown, const uint8_t* sustained,
                    int n, ArpeggiatorVoices& voices, RandomSource& random)
{
    // The keys cannot change inside a segment: one scan serves all of its steps.
    const HeldKeys keys = collectHeldKeys(layer, s.keySplit, keyDown, sustained);
    if (keys.count == 0)
        return;
    const int period = std::max(1, int(s.period));
    const int octaves = std::clamp(s.octaves, 1, 5);
    int32_t counter = loadRelaxed(layer.lfo2_counter);
    // A stored counter outside 0..period-1, e.g. after the period shrank, restarts the clock.
    if (counter < 0 || counter >= period)
        counter = 0;
    // With period 3 and n = 7 starting at 0, steps play at samples 0, 3 and 6 and the counter is
    // stored as 1.
    for (int i = 0; i < n; ++i)
    {
        if (counter == 0)
            playStep(layer, keys, octaves, voices, random);
        if (++counter >= period)
            counter = 0;
    }
    storeRelaxed(layer.lfo2_counter, counter);
}
