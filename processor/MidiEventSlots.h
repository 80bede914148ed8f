#pragma once
// The MIDI events of one block, copied into fixed slots without touching the heap, and their
// stable sort by sample position.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

struct MidiEventSlot
{
    int32_t position;    // sample offset in the block
    uint8_t size;        // length of the message in bytes (at most 255 is recorded)
    uint8_t bytes[3];    // status and two data bytes; nothing past them is dispatched

    uint8_t status() const { return bytes[0]; }
    uint8_t data1() const { return size > 1 ? uint8_t(bytes[1] & 0x7F) : uint8_t(0); }
    uint8_t data2() const { return size > 2 ? uint8_t(bytes[2] & 0x7F) : uint8_t(0); }
};

constexpr int kMaxBlockEvents = 1024;
using MidiEventSlots = std::array<MidiEventSlot, kMaxBlockEvents>;

// Appends the events of midi in buffer order after the first count slots; the ones that do not fit
// are dropped. Returns the new count.
int copyMidiEvents(const juce::MidiBuffer& midi, MidiEventSlots& slots, int count);

// Stable: events at the same position keep their buffer order. Runs in linear time on the usual,
// already sorted input.
void sortEventsByPosition(MidiEventSlots& slots, int count);
