// ZIP wave banks from anywhere: listing never yields an unusable name, an entry read holds exactly
// the bytes the archive declares for it and never more than the cap, and every wave read from an
// entry is playable. A WAV read as its entry is inflated is the wave read from the whole entry, or
// nothing when the whole entry is refused, and its headers alone tell how long it is.
#include "WaveCheck.h"
#include "waves/ArchiveEntryStream.h"
#include "waves/CInputStream.h"
#include "waves/WaveBankReader.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
// The same wave, sample for sample.
bool sameWave(const Wave& a, const Wave& b)
{
    return a.numFrames == b.numFrames && a.hasLoop() == b.hasLoop() && a.firstLoop.loopStart == b.firstLoop.loopStart
           && a.firstLoop.loopEnd == b.firstLoop.loopEnd
           && std::memcmp(a.samples.get(), b.samples.get(), (a.numFrames + Wave::kSpareSamples) * sizeof(int16_t)) == 0;
}

// The entry read as it is inflated agrees with the whole entry (whole is null when it was refused).
void checkStreamed(juce::ZipFile& archive, const juce::String& storedName, int64_t cap, CInputStream* whole)
{
    Wave fromWhole;
    const bool wholeLoads = whole != nullptr && whole->seek(0, true) && fromWhole.loadWav(*whole);

    auto probed = ArchiveEntryStream::open(archive, storedName, cap);
    auto streamed = ArchiveEntryStream::open(archive, storedName, cap);
    if ((probed == nullptr) != (streamed == nullptr) || (whole != nullptr && streamed == nullptr))
        __builtin_trap();
    if (streamed == nullptr)
        return;
    Wave fromStream;
    const bool streamLoads = fromStream.loadWav(*streamed) && streamed->holdsItsDeclaredBytes();
    if (streamLoads != wholeLoads || (wholeLoads && !sameWave(fromWhole, fromStream)))
        __builtin_trap();
    WaveLoadError why = WaveLoadError::none;
    const uint64_t frames = wavDataFrames(*probed, why);
    if (wholeLoads && (why != WaveLoadError::none || 2 * frames != fromWhole.numFrames))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    juce::ZipFile archive(in);
    const auto entries = listArchiveBank(archive);
    constexpr int64_t kCap = 1 << 20;
    int read = 0;
    for (const auto& entry : entries)
    {
        if (!isAcceptableWaveName(entry.name) || entry.name.containsChar('/'))
            __builtin_trap();
        if (read++ >= 4)
            break;
        auto stream = readArchiveEntry(archive, entry.storedName, kCap);
        if (entry.type != WaveEntryType::archivedSoundFont)
            checkStreamed(archive, entry.storedName, kCap, stream.get());
        if (stream == nullptr)
            continue;
        const auto* declared = archive.getEntry(archive.getIndexOfFileName(entry.storedName, false));
        if (stream->getSize() > kCap || declared == nullptr || stream->getSize() != declared->uncompressedSize)
            __builtin_trap();
        stream->seek(0, true);
        CWaveSet set;
        if (entry.type == WaveEntryType::archivedSoundFont)
            set.loadSoundFont(*stream, 0);
        else
        {
            auto wave = std::make_unique<Wave>();
            if (wave->loadWav(*stream))
                set.add(std::move(wave));
        }
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    return 0;
}
