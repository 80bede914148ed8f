// The audio thread allocates nothing: every heap allocation made while a block renders is counted
// through the program's global operator new.

#include "DispatchFixture.h"

#include <thread>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationsSeen { 0 };

void* allocateOrNull(std::size_t size) noexcept
{
    if (countingAllocations)
        ++allocationsSeen;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(std::size_t size)
{
    if (void* p = allocateOrNull(size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Every form the library uses is replaced, so that each allocation and its release pair up. The
// sized forms are declared by <new> only where the compiler has sized deallocation on.
void operator delete(void* p, std::size_t) noexcept;
void operator delete[](void* p, std::size_t) noexcept;

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace
{
juce::MidiBuffer busyBlock(int samples)
{
    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    for (int i = 0; i < 24; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1 + (i & 3), 40 + i, uint8_t(90)), (i * 7) % samples);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 74, i), (i * 5) % samples);
    }
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 0x3000), 3);
    midi.addEvent(juce::MidiMessage::channelPressureChange(1, 90), 4);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 5);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 16, 127), 6);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), samples - 2);
    for (int i = 0; i < 24; ++i)
        midi.addEvent(juce::MidiMessage::noteOff(1 + (i & 3), 40 + i), samples - 1);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), samples - 1);
    return midi;
}
} // namespace

using BlockAllocation = DispatchFixture;

TEST_F(BlockAllocation, NoHeapAllocationWhileRendering)
{
    // The counter sees allocations at all.
    countingAllocations = true;
    auto* probe = new std::vector<int>(3);
    countingAllocations = false;
    delete probe;
    ASSERT_GE(allocationsSeen.load(), 1);

    processor->midiOut = 1;
    for (int quality : { 1, 2, 0 })
        for (int samples : { 1, 64, 256, 700 })
        {
            processWide().settings.renderQuality = uint8_t(quality);
            juce::AudioBuffer<float> buffer(10, samples);
            juce::MidiBuffer events = busyBlock(samples);
            juce::MidiBuffer midi;
            midi.ensureSize(8192);
            process(events, samples);   // warm-up: the first block may size the host's MIDI buffer

            midi = events;
            Access::midiOutQueue(*processor).push(19, 5);
            allocationsSeen = 0;
            countingAllocations = true;
            processor->processBlock(buffer, midi);
            countingAllocations = false;
            EXPECT_EQ(allocationsSeen.load(), 0) << "quality " << quality << ", " << samples << " samples";
        }
}

TEST_F(BlockAllocation, WaveRequestsFromMidiAllocateNothing)
{
    // Program changes and the wave controllers only post requests; loaders run elsewhere.
    for (int samples : { 64, 256 })
    {
        juce::AudioBuffer<float> buffer(10, samples);
        juce::MidiBuffer events;
        events.addEvent(juce::MidiMessage::programChange(1, 8), 0);
        events.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 1);
        events.addEvent(juce::MidiMessage::controllerEvent(1, 48, 1), 2);
        events.addEvent(juce::MidiMessage::controllerEvent(1, 47, 3), 3);
        events.addEvent(juce::MidiMessage::controllerEvent(1, 119, 1), 4);
        events.addEvent(juce::MidiMessage::controllerEvent(1, 119, 0), 5);
        events.addEvent(juce::MidiMessage::programChange(1, 9), samples - 1);
        juce::MidiBuffer midi;
        midi.ensureSize(8192);
        midi = events;
        processor->processBlock(buffer, midi);  // warm-up
        Access::runMessageThreadRequests(*processor);
        processor->waitForWaveLoads();

        midi = events;
        allocationsSeen = 0;
        countingAllocations = true;
        processor->processBlock(buffer, midi);
        countingAllocations = false;
        EXPECT_EQ(allocationsSeen.load(), 0) << samples << " samples";
        Access::runMessageThreadRequests(*processor);
        processor->waitForWaveLoads();
    }
}

// With "MIDI Out" on, a host automating from the audio thread reaches storeParameter there: the
// controller is queued without an allocation and without the render lock, even while another
// thread holds that lock.
TEST_F(BlockAllocation, AutomationWithMidiOutNeitherAllocatesNorWaits)
{
    processor->midiOut = 1;
    // Another thread holds the render lock throughout (a wait for it would hang the test).
    juce::WaitableEvent locked, done;
    std::thread holder([&] {
        const juce::ScopedLock lock(processor->getRenderLock());
        locked.signal();
        done.wait();
    });
    locked.wait();
    allocationsSeen = 0;
    countingAllocations = true;
    for (int i = 0; i < 100; ++i)
        processor->setParameter(0, float(i % 2));
    countingAllocations = false;
    done.signal();
    holder.join();
    EXPECT_EQ(allocationsSeen.load(), 0);
    juce::MidiBuffer none;
    process(none);
    EXPECT_EQ(lastMidi.getNumEvents(), 100);
}
