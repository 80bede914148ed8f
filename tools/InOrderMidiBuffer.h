#pragma once
// Fills a juce::MidiBuffer with events that come in order of sample position. The buffer's own
// addEvent looks for each event's place from the start of the buffer, so a block of n events costs
// n² steps; an event at or after the last one goes straight to the end here, in one pass.

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

class InOrderMidiBuffer
{
public:
    // Events already in target count as added.
    explicit InOrderMidiBuffer(juce::MidiBuffer& target);

    // Empties the buffer, keeping its storage.
    void clear();

    // The buffer then holds what buffer.addEvent(message, position) makes of it; an event before
    // the last one added is placed by addEvent itself.
    void add(const juce::MidiMessage& message, int position);

private:
    juce::MidiBuffer& buffer;
    juce::MidiBuffer single;  // one event, encoded by the buffer's own code
    int lastPosition = std::numeric_limits<int>::min();
};
