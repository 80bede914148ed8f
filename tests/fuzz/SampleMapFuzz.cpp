// Sample maps from anywhere: any text ends in a result, and only files inside the map's folder are
// read (the folder holds one small WAV, so maps that name it load). What the map's headers say it
// takes is what its waves hold, and a set allowed just that is never refused for memory.
#include "WaveCheck.h"
#include "waves/CInputStream.h"
#include "waves/SampleMemory.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace
{
const juce::String& mapFolder()
{
    static const juce::String folder = [] {
        const auto dir = juce::File::getSpecialLocation(juce::File::tempDirectory)
                             .getChildFile("halvexa-fuzz-maps");
        dir.createDirectory();
        // 64 frames of 16-bit mono at 44.1 kHz.
        juce::MemoryOutputStream wav;
        wav.write("RIFF", 4);
        wav.writeInt(36 + 128);
        wav.write("WAVEfmt ", 8);
        wav.writeInt(16);
        wav.writeShort(1);
        wav.writeShort(1);
        wav.writeInt(44100);
        wav.writeInt(88200);
        wav.writeShort(2);
        wav.writeShort(16);
        wav.write("data", 4);
        wav.writeInt(128);
        for (int i = 0; i < 64; ++i)
            wav.writeShort(short(i * 500 - 16000));
        dir.getChildFile("a.wav").replaceWithData(wav.getData(), wav.getDataSize());
        return dir.getFullPathName() + juce::File::getSeparatorString();
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryInputStream stream(data, size);
    CWaveSet set;
    // Room for three waves of the folder's file: a map naming it more often stops there.
    set.sampleByteLimit = 3 * countedWaveBytes(64);
    set.loadSfz(stream, mapFolder());
    if (set.waves.size() > 3)
        __builtin_trap();
    set.setSampleRate(44100.0f);
    checkPlayableSet(set, 2.0f);

    CMemoryInputStream measured(data, size);
    const uint64_t needs = sampleMapLoadBytes(measured, mapFolder()).set;
    for (const uint64_t limit : { UINT64_MAX, needs })
    {
        CMemoryInputStream again(data, size);
        CWaveSet whole;
        whole.sampleByteLimit = limit;
        const bool ok = whole.loadSfz(again, mapFolder());
        if (whole.overSampleLimit || setSampleBytes(whole) > needs || (ok && setSampleBytes(whole) != needs))
            __builtin_trap();
    }

    // The key table finds the zone the walk finds, for every key a range can name.
    std::vector<int32_t> walked;
    for (int note = -1; note <= 256; ++note)
        walked.push_back(set.zoneForKey(note));
    set.indexKeys();
    for (int note = -1; note <= 256; ++note)
        if (set.zoneForKey(note) != walked[size_t(note + 1)])
            __builtin_trap();
    return 0;
}
