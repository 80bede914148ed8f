// The offline renderer as a host's export: the processor renders knowing the processing is not real
// time, and gets each block's events in a buffer built in one pass that holds what the buffer's own
// addEvent makes of them.

#include "processor/CHalvexa.h"
#include "support/TestHome.h"
#include "tools/InOrderMidiBuffer.h"
#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One event of a buffer as its sample position and its raw bytes, compared on both, so one
// equality checks order, positions and contents together.
struct Event
{
    int position;
    std::vector<uint8_t> bytes;
    bool operator==(const Event& other) const { return position == other.position && bytes == other.bytes; }
};

// Copies the events in the buffer's own iteration order, so two equal vectors mean the same events
// in the same sequence, not only the same set.
std::vector<Event> eventsIn(const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto meta : buffer)
        events.push_back({ meta.samplePosition, { meta.data, meta.data + meta.numBytes } });
    return events;
}

juce::MidiMessage metaText(const char* text)
{
    return juce::MidiMessage::textMetaEvent(1, text);
}

juce::MidiMessage sysex(size_t size)
{
    // The body is size copies of one data byte, so the message length is set by the argument
    // alone.
    const std::vector<uint8_t> body(size, 0x11);
    return juce::MidiMessage::createSysExMessage(body.data(), int(body.size()));
}

// Records whether every block was rendered as non-real-time processing.
class ProcessingRecorder final : public CHalvexa
{
public:
    using CHalvexa::processBlock;
    // The flag is read before the base class processes the block, so it reflects the mode that
    // block was rendered in. Once any block is real time, allNonRealtime stays false.
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        ++blocks;
        allNonRealtime = allNonRealtime && isNonRealtime();
        CHalvexa::processBlock(buffer, midi);
    }
    int blocks = 0;
    bool allNonRealtime = true;
};
} // namespace

// Each case feeds the same messages to a plain juce::MidiBuffer through addEvent and to
// InOrderMidiBuffer through add, then requires both buffers to hold the same events in the same
// order. Any events in "before" go into both buffers first, directly.
TEST(InOrderMidiBuffer, HoldsWhatAddEventMakes)
{
    using Added = std::vector<std::pair<juce::MidiMessage, int>>;
    const auto on = [](int note) { return juce::MidiMessage::noteOn(1, note, uint8_t(100)); };
    struct Case { const char* name; Added before; Added added; };
    // These cases cover equal positions, which must keep their insertion order; a position earlier
    // than the last one added; and positions that fall between events already in the buffer.
    const Case cases[] = {
        { "in order", {}, { { on(60), 0 }, { on(61), 3 }, { on(62), 3 }, { on(63), 90 } } },
        { "all at one position, kept in their order", {}, { { on(1), 7 }, { on(2), 7 }, { on(3), 7 }, { on(4), 7 } } },
        { "one out of order", {}, { { on(60), 10 }, { on(61), 4 }, { on(62), 10 }, { on(63), 12 } } },
        { "after what the buffer held", { { on(50), 5 }, { on(51), 9 } }, { { on(60), 2 }, { on(61), 9 }, { on(62), 11 } } },
        { "meta events, system exclusive and a controller",
          {},
          { { metaText("title"), 0 }, { sysex(300), 0 }, { juce::MidiMessage::controllerEvent(2, 7, 99), 1 },
            { juce::MidiMessage::programChange(1, 8), 1 }, { juce::MidiMessage::pitchWheel(1, 9000), 40 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::MidiBuffer expected, built;
        for (const auto& [message, position] : c.before)
        {
            expected.addEvent(message, position);
            built.addEvent(message, position);
        }
        // Wraps built only after the "before" events are in it, so the wrapper must start from
        // what the buffer already holds.
        InOrderMidiBuffer inOrder(built);
        for (const auto& [message, position] : c.added)
        {
            expected.addEvent(message, position);
            inOrder.add(message, position);
        }
        // Checks built rather than the wrapper, which shows that add writes into the referenced
        // buffer.
        EXPECT_EQ(eventsIn(built), eventsIn(expected));
        EXPECT_EQ(built.getNumEvents(), expected.getNumEvents());

        // Cleared, it starts again from nothing.
        inOrder.clear();
        EXPECT_TRUE(built.isEmpty());
        inOrder.add(on(70), 1);
        // After clear, a single note-on on channel 1 (status 0x90, note 70, velocity 100) at
        // position 1 must be the only event.
        EXPECT_EQ(eventsIn(built), (std::vector<Event> { { 1, { 0x90, 70, 100 } } }));
    }
}

TEST(OfflineRender, RendersAsNonRealtimeProcessing)
{
    ScopedTestHome home;
    ProcessingRecorder processor;
    RenderRequest request;
    request.seconds = 0.1;
    addNote(request.midi, 60, 100, 0.0, 0.05);
    const auto result = renderOffline(processor, request);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;
    EXPECT_GT(processor.blocks, 0);
    EXPECT_TRUE(processor.allNonRealtime);
    // The processor must be back in real-time mode once the render returns.
    EXPECT_FALSE(processor.isNonRealtime()) << "real time again afterwards, as it was";
}
