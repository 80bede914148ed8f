// Archive entries taken whole into memory: exactly the bytes the archive declares for the entry, and
// nothing at all when the data ends before its declared size or runs on past it. Read as they are
// inflated, they read as those bytes in memory do, and tell when they do not hold them.
#include "WaveBankFiles.h"
#include "waves/ArchiveEntryStream.h"
#include "waves/CInputStream.h"
#include "waves/WaveBankReader.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

using wavebank::archiveDeclaring;

namespace
{
// The stream and the archive are local and are gone on return, yet the tests read the returned
// entry afterwards, so it must hold the entry's bytes itself. The cap defaults to the loader's own
// limit and is lowered only where a row tests refusal by cap.
std::unique_ptr<CInputStream> readEntry(const juce::MemoryBlock& archiveBytes, int64_t cap = kMaxArchiveEntryBytes)
{
    juce::MemoryInputStream in(archiveBytes, false);
    juce::ZipFile archive(in);
    return readArchiveEntry(archive, "a.wav", cap);
}

// The i / 1000 term shifts the sequence by one every thousand bytes, so blocks at different
// offsets differ even though the values repeat modulo 251. A read from the wrong place then gives
// different bytes.
riff::Bytes patternBytes(size_t count)
{
    riff::Bytes bytes(count);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t((i * 7 + i / 1000) % 251);
    return bytes;
}
} // namespace

TEST(ArchiveEntry, HoldsExactlyTheDeclaredBytesOrNothing)
{
    const auto bytes = patternBytes(100000);
    const auto size = uint32_t(bytes.size());
    for (int level : { 0, 6 })
    {
        SCOPED_TRACE(level == 0 ? "stored" : "deflated");
        // Level 0 stores the entry and level 6 deflates it. Declaring the true size is the one
        // case that must give a stream.
        const auto whole = readEntry(archiveDeclaring("a.wav", bytes, level, size));
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->getSize(), int64_t(size));
        riff::Bytes back(bytes.size());
        // Reading exactly the declared count must succeed and give the original pattern back.
        ASSERT_TRUE(whole->read(back.data(), size));
        EXPECT_EQ(back, bytes);

        // Each row is refused: the declared size is off by one either way, far too large or zero.
        // In the last row the declaration is honest, but the cap is one byte below it.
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
            EXPECT_EQ(readEntry(archiveDeclaring("a.wav", bytes, level, row.declared), row.cap), nullptr);
        }
    }
}

TEST(ArchiveEntry, AStreamedEntryReadsAsItsBytesInMemoryDo)
{
    const auto bytes = patternBytes(200000);
    const auto size = int64_t(bytes.size());
    struct Step { bool seek; bool fromStart; int64_t offset; uint32_t read; };
    // The steps seek relative and absolute, before the start, past the end and to a negative
    // absolute offset, and read zero, small, large and whole-entry counts. A streamed entry must
    // agree with memory on the result of each one.
    const Step steps[] = {
        { false, false, 0, 10 },          { true, false, 5000, 0 },        { false, false, 0, 100 },
        { true, true, 3, 0 },             { false, false, 0, 70000 },      { true, false, -500, 0 },
        { false, false, 0, 64 },          { true, true, size - 10, 0 },    { false, false, 0, 20 },
        { false, false, 0, 10 },          { true, true, size + 100, 0 },   { false, false, 0, 1 },
        { true, false, -(size + 200), 0 }, { true, true, -1, 0 },          { true, true, 0, 0 },
        { false, false, 0, uint32_t(size) }, { false, false, 0, 0 },      { true, false, -1, 0 },
        { false, false, 0, 1 },
    };
    for (int level : { 0, 6 })
    {
        SCOPED_TRACE(level == 0 ? "stored" : "deflated");
        const auto archiveBytes = archiveDeclaring("a.wav", bytes, level, uint32_t(size));
        juce::MemoryInputStream in(archiveBytes, false);
        juce::ZipFile archive(in);
        const auto streamed = ArchiveEntryStream::open(archive, "a.wav", kMaxArchiveEntryBytes);
        ASSERT_NE(streamed, nullptr);
        CMemoryInputStream memory(bytes.data(), bytes.size());
        EXPECT_EQ(streamed->getSize(), size);
        int i = 0;
        for (const auto& step : steps)
        {
            SCOPED_TRACE(i++);
            if (step.seek)
                ASSERT_EQ(streamed->seek(step.offset, step.fromStart), memory.seek(step.offset, step.fromStart));
            else
            {
                // Both buffers are one byte longer than the read and start as 0xAA, so a short
                // read or a write past the count makes them differ.
                riff::Bytes a(step.read + 1, 0xAA), b(step.read + 1, 0xAA);
                ASSERT_EQ(streamed->read(a.data(), step.read), memory.read(b.data(), step.read));
                ASSERT_EQ(a, b);
            }
            // Position and end-of-stream are compared after every step, not just at the end, so a
            // seek that moves the wrong amount is caught where it happens.
            ASSERT_EQ(streamed->getPosition(), memory.getPosition());
            ASSERT_EQ(streamed->isEOF(), memory.isEOF());
        }
        // The whole entry was read at least once above, so the stream has seen all of its declared
        // bytes.
        EXPECT_TRUE(streamed->holdsItsDeclaredBytes());
        EXPECT_EQ(ArchiveEntryStream::open(archive, "a.wav", size - 1), nullptr);
        EXPECT_EQ(ArchiveEntryStream::open(archive, "b.wav", size), nullptr);
    }
}

TEST(ArchiveEntry, AStreamedEntryTellsWhenItDoesNotHoldWhatItDeclares)
{
    const auto bytes = patternBytes(100000);
    const auto size = uint32_t(bytes.size());
    struct Row { const char* what; uint32_t declared; bool holds; };
    const Row rows[] = {
        { "declares what it holds", size, true },
        { "declares more than it holds", size + 1, false },
        { "declares far more than it holds", size * 50, false },
        { "holds more than it declares", size - 1, false },
        { "declares nothing", 0, false },
    };
    for (int level : { 0, 6 })
        for (const auto& row : rows)
        {
            SCOPED_TRACE(juce::String(level == 0 ? "stored, " : "deflated, ") + row.what);
            const auto archiveBytes = archiveDeclaring("a.wav", bytes, level, row.declared);
            juce::MemoryInputStream in(archiveBytes, false);
            juce::ZipFile archive(in);
            // Unlike readEntry, opening succeeds even when the declaration is wrong; the mismatch
            // is reported afterwards.
            const auto streamed = ArchiveEntryStream::open(archive, "a.wav", kMaxArchiveEntryBytes);
            ASSERT_NE(streamed, nullptr);
            // A reader that read a little, skipped far ahead and came back.
            uint8_t head[16] {};
            // A 16-byte read succeeds only when at least 16 bytes are declared, so it fails for
            // the "declares nothing" row.
            EXPECT_EQ(streamed->read(head, sizeof head), row.declared >= sizeof head);
            // The absolute seek goes to four bytes before the declared end, clamped at 0: 99997
            // for a declared 100001.
            EXPECT_TRUE(streamed->seek(std::max<int64_t>(int64_t(row.declared) - 4, 0), true));
            EXPECT_TRUE(streamed->seek(2, true));
            EXPECT_EQ(streamed->holdsItsDeclaredBytes(), row.holds);
        }
}
