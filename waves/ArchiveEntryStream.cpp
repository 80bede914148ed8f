#include "waves/ArchiveEntryStream.h"

#include <algorithm>
#include <limits>
#include <vector>

std::unique_ptr<ArchiveEntryStream> ArchiveEntryStream::open(juce::ZipFile& archive, const juce::String& storedName,
                                                             int64_t maxBytes)
{
    const int index = archive.getIndexOfFileName(storedName, false);
    const auto* entry = index >= 0 ? archive.getEntry(index) : nullptr;
    if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > maxBytes)
        return nullptr;
    std::unique_ptr<juce::InputStream> in(archive.createStreamForEntry(index));
    if (in == nullptr)
        return nullptr;
    return std::unique_ptr<ArchiveEntryStream>(new ArchiveEntryStream(std::move(in), entry->uncompressedSize));
}

ArchiveEntryStream::ArchiveEntryStream(std::unique_ptr<juce::InputStream> entry, int64_t declaredBytes)
    : in(std::move(entry)), declared(declaredBytes)
{
}

uint64_t ArchiveEntryStream::readEntry(uint8_t* to, uint64_t n)
{
    if (inPosition != position)
    {
        in->setPosition(position);
        inPosition = position;
    }
    uint64_t got = 0;
    while (got < n)
    {
        const int count = in->read(to + got, int(std::min<uint64_t>(n - got, 1u << 20)));
        if (count <= 0)
            break;
        got += uint64_t(count);
    }
    inPosition += int64_t(got);
    return got;
}

bool ArchiveEntryStream::read(void* buffer, uint32_t n)
{
    // As a block in memory would: nothing is read past the declared end.
    if (endedEarly || position > declared || uint64_t(n) > uint64_t(declared - position))
        return false;
    if (n == 0)
        return true;
    if (readEntry(static_cast<uint8_t*>(buffer), n) < n)
    {
        endedEarly = true;
        return false;
    }
    position += int64_t(n);
    return true;
}

bool ArchiveEntryStream::seek(int64_t offset, bool fromStart)
{
    // Only the reader's position moves; the entry follows at the next read.
    if (fromStart)
    {
        if (offset < 0)
            return false;
        position = offset;
        return true;
    }
    if (offset < 0 ? offset < -position : offset > std::numeric_limits<int64_t>::max() - position)
        return false;
    position += offset;
    return true;
}

bool ArchiveEntryStream::holdsItsDeclaredBytes()
{
    if (endedEarly)
        return false;
    // On from the last byte the entry gave, wherever the reader stands, to the declared end and one
    // byte past it. Whatever the reader skipped before that was there: bytes after it came.
    std::vector<uint8_t> scratch(size_t(1) << 16);
    position = inPosition;
    for (int64_t left = declared - inPosition; left > 0;)
    {
        const uint64_t want = std::min<uint64_t>(uint64_t(left), scratch.size());
        if (readEntry(scratch.data(), want) < want)
            return false;
        left -= int64_t(want);
        position += int64_t(want);
    }
    uint8_t more = 0;
    return readEntry(&more, 1) == 0;
}
