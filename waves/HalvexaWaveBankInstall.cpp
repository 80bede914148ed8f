#include "waves/HalvexaWaveBank.h"

#include "core/util/ChildFile.h"
#include "core/util/StdFile.h"

#include <cstddef>

// The archive as the build computed it (tools/wavebank), compiled in.
extern const unsigned char halvexaWaveBankArchive[];
extern const std::size_t halvexaWaveBankArchiveSize;

juce::MemoryBlock builtHalvexaWaveBank()
{
    return { halvexaWaveBankArchive, halvexaWaveBankArchiveSize };
}

bool installHalvexaWaveBank(const juce::File& wavesFolder)
{
    const auto target = plainChildFile(wavesFolder, juce::String(kHalvexaWaveBankName) + ".hwb");
    if (target.exists())
        return true;
    if (!wavesFolder.isDirectory())
        return false;
    // Whole or absent even after a power cut: a bank that exists is never installed again.
    return replaceFileAtomically(target, halvexaWaveBankArchive, halvexaWaveBankArchiveSize);
}
