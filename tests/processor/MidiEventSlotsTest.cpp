/*
 * Tests how a juce::MidiBuffer is copied into fixed event slots. copyMidiEvents writes after a
 * given count of held events and returns the new count, never more than kMaxBlockEvents. The slot
 * accessors mask data bytes to seven bits. sortEventsByPosition orders the first n slots by
 * position and keeps ties in their original order.
 */
#include "processor/MidiEventSlots.h"

#include <gtest/gtest.h>

namespace
{
// Adds one note-on per pair, on channel 1 with velocity 100, at the given sample position.
juce::MidiBuffer notesAt(std::initializer_list<std::pair<int, int>> noteAndPosition)
{
    juce::MidiBuffer midi;
    for (auto [note, position] : noteAndPosition)
        midi.addEvent(juce::MidiMessage::noteOn(1, note, uint8_t(100)), position);
    return midi;
}
} // namespace

TEST(MidiEventSlots, CopiesBytesAndPositionsInBufferOrder)
{
    MidiEventSlots slots {};
    const int count = copyMidiEvents(notesAt({ { 60, 5 }, { 61, 9 } }), slots, 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(slots[0].position, 5);
    EXPECT_EQ(slots[0].status(), 0x90);
    EXPECT_EQ(slots[0].data1(), 60);
    EXPECT_EQ(slots[0].data2(), 100);
    EXPECT_EQ(slots[1].data1(), 61);
}

TEST(MidiEventSlots, AppendsAfterEventsAlreadyHeld)
{
    MidiEventSlots slots {};
    // A slot is filled first; passing 1 makes the copy start at index 1.
    slots[0] = { 0, 3, { 0x80, 40, 0 } };
    const int count = copyMidiEvents(notesAt({ { 60, 7 } }), slots, 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(slots[0].data1(), 40);
    EXPECT_EQ(slots[1].data1(), 60);
}

TEST(MidiEventSlots, KeepsTheFirst1024Events)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 1100; ++i)
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, i & 0x7F), i);
    MidiEventSlots slots {};
    // Of 1100 events, 1024 are kept, and position 1023 in the last slot shows they are the first
    // ones in order.
    EXPECT_EQ(copyMidiEvents(midi, slots, 0), kMaxBlockEvents);
    EXPECT_EQ(slots[1023].position, 1023);
}

TEST(MidiEventSlots, LongMessageKeepsItsFirstBytesOnly)
{
    const uint8_t sysex[] = { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x01, 0x02, 0xF7 };
    juce::MidiBuffer midi;
    midi.addEvent(sysex, int(sizeof(sysex)), 3);
    MidiEventSlots slots {};
    ASSERT_EQ(copyMidiEvents(midi, slots, 0), 1);
    // size keeps the full message length, while status and data1 read the first bytes.
    EXPECT_EQ(slots[0].size, sizeof(sysex));
    EXPECT_EQ(slots[0].status(), 0xF0);
    EXPECT_EQ(slots[0].data1(), 0x43);
}

TEST(MidiEventSlots, DataBytesAreSevenBit)
{
    // 0xFF masks to 0x7F and 0xC0 to 0x40. With size 2 there is no second data byte, so data2
    // reads 0.
    MidiEventSlot slot { 0, 3, { 0x90, 0xFF, 0xC0 } };
    EXPECT_EQ(slot.data1(), 0x7F);
    EXPECT_EQ(slot.data2(), 0x40);
    MidiEventSlot shortSlot { 0, 2, { 0xC0, 5, 0x99 } };
    EXPECT_EQ(shortSlot.data2(), 0);
}

TEST(MidiEventSlots, SortIsStableByPosition)
{
    MidiEventSlots slots {};
    const int positions[] = { 9, 3, 9, 0, 3, 9 };
    for (int i = 0; i < 6; ++i)
        slots[size_t(i)] = { positions[i], 3, { 0x90, uint8_t(i), 1 } };
    sortEventsByPosition(slots, 6);
    // Ties keep their input order: position 0 is index 3, position 3 is indices 1 then 4, and
    // position 9 is indices 0, 2 and 5.
    const int expectedOrder[] = { 3, 1, 4, 0, 2, 5 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(slots[size_t(i)].data1(), expectedOrder[i]) << i;
}
