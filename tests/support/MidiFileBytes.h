#pragma once
// A Standard MIDI File of one track, time stamps in ticks of 960 to the quarter note (0.5 s at the
// default 120 bpm).

#include <juce_audio_basics/juce_audio_basics.h>

inline juce::MemoryBlock midiFileOf(const juce::MidiMessageSequence& track)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote(960);
    file.addTrack(track);
    juce::MemoryOutputStream out;
    file.writeTo(out);
    return out.getMemoryBlock();
}
