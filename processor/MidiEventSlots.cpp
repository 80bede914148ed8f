/*
 * Copies a block's MIDI messages into the fixed slot array, keeping at most three bytes of each,
 * then orders the slots by sample position with an in-place insertion sort.
 */
#include "processor/MidiEventSlots.h"

#include <algorithm>

int copyMidiEvents(const juce::MidiBuffer& midi, MidiEventSlots& slots, int count)
{
    for (const auto meta : midi)
    {
        // Once every slot is used, the rest of the buffer is skipped rather than overwriting
        // earlier events.
        if (count >= kMaxBlockEvents)
            break;
        if (meta.numBytes <= 0)
            continue;
        auto& slot = slots[size_t(count++)];
        slot.position = meta.samplePosition;
        slot.size = uint8_t(std::min(meta.numBytes, 255));
        const int copied = std::min(meta.numBytes, 3);
        // Zeroing first means the unused bytes of a one- or two-byte message hold 0, not a
        // previous block's values.
        std::fill(std::begin(slot.bytes), std::end(slot.bytes), uint8_t(0));
        std::copy(meta.data, meta.data + copied, slot.bytes);
    }
    return count;
}

void sortEventsByPosition(MidiEventSlots& slots, int count)
{
    for (int i = 1; i < count; ++i)
    {
        const MidiEventSlot moving = slots[size_t(i)];
        int j = i;
        // The strict comparison stops at an equal position, so events sharing a sample keep their
        // arrival order.
        while (j > 0 && slots[size_t(j - 1)].position > moving.position)
        {
            slots[size_t(j)] = slots[size_t(j - 1)];
            --j;
        }
        slots[size_t(j)] = moving;
    }
}
