// Archive entries taken whole into memory: exactly the bytes the archive declares for the entry, and
// nothing at all when the data ends before its declared size or runs on past it.
#include "RiffBuilder.h"
#include "waves/CInputStream.h"
#include "waves/WaveBankReader.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
// An archive of one entry "a.wav" holding bytes (stored at level 0, else deflated) whose central
// directory then declares `declared` bytes for it.
juce::MemoryBlock archiveDeclaring(const riff::Bytes& bytes, int level, uint32_t declared)
{
    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), level, "a.wav",
                     juce::Time(2020, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    auto block = out.getMemoryBlock();
    auto* b = static_cast<uint8_t*>(block.getData());
    for (size_t i = 0; i + 46 < block.getSize(); ++i)
        if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2)
            for (int k = 0; k < 4; ++k)
                b[i + 24 + size_t(k)] = uint8_t(declared >> (8 * k));
    return block;
}

std::unique_ptr<CInputStream> readEntry(const juce::MemoryBlock& archiveBytes, int64_t cap = kMaxArchiveEntryBytes)
{
    juce::MemoryInputStream in(archiveBytes, false);
    juce::ZipFile archive(in);
    return readArchiveEntry(archive, "a.wav", cap);
}
} // namespace

TEST(ArchiveEntry, HoldsExactlyTheDeclaredBytesOrNothing)
{
    riff::Bytes bytes(100000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t((i * 7 + i / 1000) % 251);
    const auto size = uint32_t(bytes.size());
    for (int level : { 0, 6 })
    {
        SCOPED_TRACE(level == 0 ? "stored" : "deflated");
        const auto whole = readEntry(archiveDeclaring(bytes, level, size));
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->getSize(), int64_t(size));
        riff::Bytes back(bytes.size());
        ASSERT_TRUE(whole->read(back.data(), size));
        EXPECT_EQ(back, bytes);

        struct Row { const char* what; uint32_t declared; int64_t cap; };
        const Row refused[] = {
            { "declares more than it holds", size + 1, kMaxArchiveEntryBytes },
            { "declares far more than it holds", size * 50, kMaxArchiveEntryBytes },
            { "holds more than it declares", size - 1, kMaxArchiveEntryBytes },
            { "declares nothing", 0, kMaxArchiveEntryBytes },
            { "declares more than the cap", size, size - 1 },
        };
        for (const auto& row : refused)
        {
            SCOPED_TRACE(row.what);
            EXPECT_EQ(readEntry(archiveDeclaring(bytes, level, row.declared), row.cap), nullptr);
        }
    }
}
