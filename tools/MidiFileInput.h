#pragma once
// Standard MIDI Files for the offline renderer: read from a regular file of bounded size, with the
// length of what they play bounded too, so that a tiny file with an absurd tempo cannot ask for
// hours of audio.

#include <juce_audio_basics/juce_audio_basics.h>

constexpr size_t kMaxMidiFileBytes = 16 * 1024 * 1024;

enum class MidiFileStatus
{
    ok,
    unreadable,   // not a regular file, too large, or not a MIDI file
    tooLong,      // plays longer than kMaxRenderSeconds (or its times are not finite)
};

// All tracks merged into out, time stamps in seconds, each event as the file holds it (a key struck
// again while held gets no note-off of its own); lengthSeconds is the last event's time.
MidiFileStatus readMidiFileBytes(const void* data, size_t size, juce::MidiMessageSequence& out,
                                 double& lengthSeconds);
MidiFileStatus readMidiFileForRender(const juce::File& file, juce::MidiMessageSequence& out,
                                     double& lengthSeconds);
