#include "tools/MidiFileInput.h"

#include "core/util/RegularFile.h"
#include "tools/OfflineRender.h"

#include <cmath>

MidiFileStatus readMidiFileBytes(const void* data, size_t size, juce::MidiMessageSequence& out,
                                 double& lengthSeconds)
{
    out.clear();
    lengthSeconds = 0.0;
    if (data == nullptr || size > kMaxMidiFileBytes)
        return MidiFileStatus::unreadable;
    juce::MemoryInputStream in(data, size, false);
    juce::MidiFile midiFile;
    // Without made-up note-offs: the framework would insert one before every key struck again
    // while held, changing what plays, in time that grows with the square of the events.
    if (!midiFile.readFrom(in, false))
        return MidiFileStatus::unreadable;
    midiFile.convertTimestampTicksToSeconds();
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        out.addSequence(*midiFile.getTrack(t), 0.0);
    out.sort();
    const double end = out.getEndTime();
    if (!std::isfinite(end) || end > kMaxRenderSeconds || out.getStartTime() < 0.0)
    {
        out.clear();
        return MidiFileStatus::tooLong;
    }
    lengthSeconds = end;
    return MidiFileStatus::ok;
}

MidiFileStatus readMidiFileForRender(const juce::File& file, juce::MidiMessageSequence& out, double& lengthSeconds)
{
    const auto bytes = readRegularFile(file, kMaxMidiFileBytes);
    if (!bytes)
        return MidiFileStatus::unreadable;
    return readMidiFileBytes(bytes->data(), bytes->size(), out, lengthSeconds);
}
