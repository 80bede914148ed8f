// The render tool's MIDI file reader and the offline renderer's limits: a tiny file whose tempo
// makes it play for years is refused, as are renders too long or at rates the engine does not take.

#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"
#include "support/MidiFileBytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// One track: a tempo, then a note-on after delta ticks, at one tick per quarter note.
Bytes midiFile(uint32_t tempoMicroseconds, std::initializer_list<uint8_t> delta)
{
    // The tempo's microseconds go in as three bytes, high byte first; the delta bytes follow
    // exactly as given, so the callers write them in the file's own variable-length form.
    Bytes track = { 0x00, 0xFF, 0x51, 0x03, uint8_t(tempoMicroseconds >> 16), uint8_t(tempoMicroseconds >> 8),
                    uint8_t(tempoMicroseconds) };
    track.insert(track.end(), delta);
    for (const uint8_t b : std::initializer_list<uint8_t> { 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00 })
        track.push_back(b);
    Bytes file;
    // Header: format 0, one track, one tick per quarter note.
    const char header[] = "MThd\0\0\0\6\0\0\0\1\0\1MTrk\0\0\0";
    // sizeof counts the literal's terminating zero, which the condition i + 1 < sizeof header
    // leaves out.
    for (size_t i = 0; i + 1 < sizeof header; ++i)
        file.push_back(uint8_t(header[i]));
    // Only the low byte of the track's size follows the header text, so this holds for tracks
    // shorter than 256 bytes.
    file.push_back(uint8_t(track.size()));
    for (uint8_t b : track)
        file.push_back(b);
    return file;
}
} // namespace

TEST(MidiFileInput, LengthIsBoundedAndSaidSo)
{
    struct Case { Bytes bytes; MidiFileStatus status; double seconds; };
    // The expected seconds are the tempo times the quarter notes before the note-on: 500000
    // microseconds times 4 quarters gives 2.0. The tooLong rows pair the largest three-byte tempo
    // with a long delta. They expect 0.0 seconds, as do the unreadable rows: a truncated header
    // and no bytes at all.
    const Case cases[] = {
        { midiFile(500000, { 0x04 }), MidiFileStatus::ok, 2.0 },              // four quarters at 120 bpm
        { midiFile(0xFFFFFF, { 0xFF, 0xFF, 0xFF, 0x7F }), MidiFileStatus::tooLong, 0.0 },   // about 142 years
        { midiFile(0xFFFFFF, { 0x81, 0x80, 0x00 }), MidiFileStatus::tooLong, 0.0 },         // 16384 quarters of 16.8 s
        { Bytes { 'M', 'T', 'h', 'd', 0, 0 }, MidiFileStatus::unreadable, 0.0 },
        { Bytes {}, MidiFileStatus::unreadable, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes.size());
        juce::MidiMessageSequence sequence;
        double seconds = -1.0;
        EXPECT_EQ(readMidiFileBytes(c.bytes.data(), c.bytes.size(), sequence, seconds), c.status);
        EXPECT_NEAR(seconds, c.seconds, 1e-9);
        // A refused file also leaves the sequence empty.
        if (c.status != MidiFileStatus::ok)
        {
            EXPECT_EQ(sequence.getNumEvents(), 0);
        }
    }
    // The file that would play for about 142 years stays this small, so its refusal rests on how
    // long it plays, not on its size.
    EXPECT_LE(midiFile(0xFFFFFF, { 0xFF, 0xFF, 0xFF, 0x7F }).size(), 44u);
}

TEST(MidiFileInput, EventsAreTakenAsTheFileHoldsThem)
{
    // A key struck twice and let go once: no note-off is made up for the second stroke.
    juce::MidiMessageSequence track;
    // Times are read back in seconds: the events at ticks 480 and 960 come out at 0.25 and 0.5,
    // and seconds is the time of the last event.
    track.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0.0);
    track.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(90)), 480.0);
    track.addEvent(juce::MidiMessage::noteOff(1, 60), 960.0);
    const auto bytes = midiFileOf(track);

    juce::MidiMessageSequence sequence;
    double seconds = 0.0;
    ASSERT_EQ(readMidiFileBytes(bytes.getData(), bytes.getSize(), sequence, seconds), MidiFileStatus::ok);
    std::vector<std::pair<double, int>> notes;  // time, velocity (0 for a note-off)
    for (const auto* event : sequence)
        if (event->message.isNoteOnOrOff())
            notes.emplace_back(event->message.getTimeStamp(),
                               event->message.isNoteOn() ? int(event->message.getVelocity()) : 0);
    const std::vector<std::pair<double, int>> expected { { 0.0, 100 }, { 0.25, 90 }, { 0.5, 0 } };
    EXPECT_EQ(notes, expected);
    EXPECT_DOUBLE_EQ(seconds, 0.5);
}

TEST(MidiFileInput, OnlyRegularFilesAreRead)
{
    ScopedTestHome home;
    juce::MidiMessageSequence sequence;
    double seconds = 0.0;
    // /dev/zero never ends and the home folder is a directory, and both count as unreadable. The
    // regular file below has a delta of 2 quarters at 500000 microseconds each, so it plays for
    // 1.0 second.
    EXPECT_EQ(readMidiFileForRender(juce::File("/dev/zero"), sequence, seconds), MidiFileStatus::unreadable);
    EXPECT_EQ(readMidiFileForRender(home.home(), sequence, seconds), MidiFileStatus::unreadable);
    const auto file = home.home().getChildFile("a.mid");
    const auto bytes = midiFile(500000, { 0x02 });
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(readMidiFileForRender(file, sequence, seconds), MidiFileStatus::ok);
    EXPECT_DOUBLE_EQ(seconds, 1.0);
}

TEST(MidiFileInput, RendersBeyondTheLimitsAreRefusedBeforeAllocating)
{
    ScopedTestHome home;
    CHalvexa synth;
    struct Case { double rate; int block; double seconds; bool ok; };
    // Each row that is not ok breaks one limit. These are seconds past kMaxRenderSeconds; 192000
    // Hz for kMaxRenderSeconds, within the seconds limit but over the frame limit; huge, infinite,
    // NaN or negative seconds; a rate of 1e9 or NaN; and a block of 0 or 2^30 samples.
    const Case cases[] = {
        { 44100.0, 512, 0.01, true },
        { 44100.0, 512, kMaxRenderSeconds + 1.0, false },
        { 192000.0, 512, kMaxRenderSeconds, false },          // more frames than allowed
        { 44100.0, 512, 1.0e300, false },
        { 44100.0, 512, INFINITY, false },
        { 44100.0, 512, std::nan(""), false },
        { 44100.0, 512, -1.0, false },
        { 1.0e9, 512, 0.01, false },
        { std::nan(""), 512, 0.01, false },
        { 44100.0, 0, 0.01, false },
        { 44100.0, 1 << 30, 0.01, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.rate) + " " + juce::String(c.block) + " " + juce::String(c.seconds));
        RenderRequest request;
        request.sampleRate = c.rate;
        request.blockSize = c.block;
        request.seconds = c.seconds;
        const auto result = renderOffline(synth, request);
        EXPECT_EQ(result.error.isEmpty(), c.ok) << result.error;
        if (!c.ok)
        {
            // An empty buffer on refusal shows the render stopped before sizing its output.
            EXPECT_EQ(result.audio.getNumSamples(), 0);
        }
    }
}

TEST(MidiFileInput, EventsFarBeyondTheRenderAreLeftOut)
{
    ScopedTestHome home;
    CHalvexa synth;
    RenderRequest request;
    request.seconds = 0.05;
    // This note-on at 1e300 seconds lies far past the 0.05 s render; it is left out and the render
    // does not fail.
    request.midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 1.0e300);
    const auto result = renderOffline(synth, request);
    EXPECT_TRUE(result.error.isEmpty());
    // The length is the requested seconds rounded up to whole samples at the request's default
    // rate, which this expectation takes as 44100.
    EXPECT_EQ(result.audio.getNumSamples(), int(std::ceil(0.05 * 44100.0)));
}
