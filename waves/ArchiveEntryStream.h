#pragma once
// An archive entry read as it is inflated, never held whole: a WAV file's headers are read, and
// what its data will take is known, before the rest of the entry is inflated. Its size is the one
// the archive declares; since that may lie, a reader that is done asks holdsItsDeclaredBytes()
// before it takes what it read as the entry's data.

#include "waves/CInputStream.h"

#include <juce_core/juce_core.h>

#include <memory>

class ArchiveEntryStream final : public CInputStream
{
public:
    // The entry stored under storedName; null when it is missing or declares a negative size or
    // more than maxBytes. The archive must outlive the stream.
    static std::unique_ptr<ArchiveEntryStream> open(juce::ZipFile& archive, const juce::String& storedName,
                                                    int64_t maxBytes);

    bool read(void* buffer, uint32_t n) override;
    // Anywhere, as in a file: forward by inflating, back by inflating again from the start.
    bool seek(int64_t offset, bool fromStart) override;
    bool isEOF() override { return position >= declared; }
    int64_t getPosition() override { return position; }
    int64_t getSize() override { return declared; }

    // Inflates the rest: true when the entry holds exactly the bytes it declares, none missing and
    // none more.
    bool holdsItsDeclaredBytes();

private:
    ArchiveEntryStream(std::unique_ptr<juce::InputStream> entry, int64_t declaredBytes);
    // Reads up to n bytes at the entry's own position; how many came.
    uint64_t readEntry(uint8_t* to, uint64_t n);

    std::unique_ptr<juce::InputStream> in;
    const int64_t declared;
    int64_t position = 0;       // where the reader stands (a seek may take it past the end)
    int64_t inPosition = 0;     // where the entry's stream stands
    bool endedEarly = false;    // the entry ended before its declared size
};
