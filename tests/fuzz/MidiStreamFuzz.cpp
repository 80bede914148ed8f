// MIDI into processBlock. The first byte picks the block size (1..256 samples); the rest is a list
// of events, each a sample position, a length (1..3 bytes, or a SysEx message of up to 32 bytes
// when the length byte has its top bit set) and the bytes. Events fill blocks in order; four more
// blocks let releases run. Every output sample stays finite.
#include "FuzzChecks.h"
#include "FuzzProcessor.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto& fp = fuzzProcessor();
    CHalvexa& synth = fp.fresh();
    const int block = 1 + data[0];
    synth.setRateAndBufferSizeDetails(44100.0, block);
    synth.prepareToPlay(44100.0, block);

    juce::AudioBuffer<float> audio(synth.getTotalNumOutputChannels(), block);
    juce::MidiBuffer midi;
    size_t i = 1;
    int blocksLeftAfterInput = 4;
    int lastPosition = -1;
    while (blocksLeftAfterInput > 0)
    {
        midi.clear();
        // Events go into this block until one's position is not after the last one's.
        while (i + 2 < size)
        {
            const int position = data[i] % block;
            if (position <= lastPosition)
            {
                lastPosition = -1;
                break;
            }
            const bool sysex = (data[i + 1] & 0x80) != 0;
            const size_t length = sysex ? 2 + (data[i + 1] & 31) : 1 + data[i + 1] % 3;
            const size_t available = std::min(length, size - i - 2);
            std::vector<uint8_t> bytes(data + i + 2, data + i + 2 + available);
            if (sysex)
            {
                bytes.front() = 0xF0;
                bytes.back() = 0xF7;
            }
            if (!bytes.empty())
                midi.addEvent(bytes.data(), int(bytes.size()), position);
            lastPosition = position;
            i += 2 + available;
        }
        if (i + 2 >= size)
            --blocksLeftAfterInput;
        audio.clear();
        synth.processBlock(audio, midi);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int s = 0; s < block; ++s)
                fuzzCheck(std::isfinite(audio.getSample(ch, s)));
    }
    return 0;
}
