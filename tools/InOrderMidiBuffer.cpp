#include "tools/InOrderMidiBuffer.h"

InOrderMidiBuffer::InOrderMidiBuffer(juce::MidiBuffer& target) : buffer(target)
{
    if (!buffer.isEmpty())
        lastPosition = buffer.getLastEventTime();
}

void InOrderMidiBuffer::clear()
{
    buffer.clear();
    lastPosition = std::numeric_limits<int>::min();
}

void InOrderMidiBuffer::add(const juce::MidiMessage& message, int position)
{
    if (position < lastPosition)
    {
        buffer.addEvent(message, position);
        return;
    }
    // A buffer's bytes are its events one after the other, sorted by position: one more event at
    // the end is its own encoding appended. (The raw bytes are public but unstable between
    // framework versions; the tests hold this buffer to addEvent's result.)
    single.clear();
    single.addEvent(message, position);
    buffer.data.addArray(single.data);
    lastPosition = position;
}
