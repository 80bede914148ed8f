// Byte streams and the RIFF chunk walk: bounds, padding, list ends, and sizes that lie or wrap.
#include "RiffBuilder.h"
#include "support/TestHome.h"
#include "waves/CInputStream.h"
#include "waves/CRIFFReader.h"

#include <gtest/gtest.h>

using namespace riff;

namespace
{
// Builds a stream that reads b from its first byte up to b.size().
CMemoryInputStream memory(const Bytes& b) { return CMemoryInputStream(b.data(), b.size()); }
}

// A read that asks for more than remains fails and leaves the position where it was. With 8 bytes,
// reading 3 and then asking for 6 needs 9, one past the end.
TEST(MemoryInputStream, ReadPastTheEndFailsAndKeepsThePosition)
{
    const Bytes b { 1, 2, 3, 4, 5, 6, 7, 8 };
    auto s = memory(b);
    uint8_t out[8] {};
    ASSERT_TRUE(s.read(out, 3));
    EXPECT_FALSE(s.read(out, 6));
    EXPECT_EQ(s.getPosition(), 3);
    // A count that would wrap a 32-bit position + size still fails.
    EXPECT_FALSE(s.read(out, 0xFFFFFFFFu));
    // Here 3 + 0xFFFFFFFE is 0x1_00000001, which truncates to 1 in 32 bits and would look in
    // range. The stream must still refuse it.
    EXPECT_FALSE(s.read(out, 0xFFFFFFFEu));
    EXPECT_EQ(s.getPosition(), 3);
    // Exactly the 5 bytes left succeed. This lands the position on 8, the size, so isEOF holds and
    // nothing remains.
    EXPECT_TRUE(s.read(out, 5));
    EXPECT_TRUE(s.isEOF());
    EXPECT_EQ(s.bytesRemaining(), 0);
}

// The second argument of seek picks the origin. With true, 100 becomes the position, so it counts
// from the start. With false, -90 taken from 100 gives 10, so it counts from the current position.
TEST(MemoryInputStream, SeeksPastTheEndButNeverBeforeTheStart)
{
    const Bytes b(16, 7);
    auto s = memory(b);
    // A position past the end is accepted. Only a read from there fails, and that read sets isEOF.
    EXPECT_TRUE(s.seek(100, true));
    EXPECT_EQ(s.getPosition(), 100);
    uint8_t x = 0;
    EXPECT_FALSE(s.read(&x, 1));
    EXPECT_TRUE(s.isEOF());
    // An absolute -1 and a relative -101 taken from 100 would both land before 0. Both are
    // refused, and the position stays 100, as the later -90 step to 10 shows.
    EXPECT_FALSE(s.seek(-1, true));
    EXPECT_FALSE(s.seek(-101, false));
    EXPECT_TRUE(s.seek(-90, false));
    EXPECT_EQ(s.getPosition(), 10);
    EXPECT_EQ(s.bytesRemaining(), 6);
    // Adding INT64_MAX to the current 10 would pass the largest int64_t, so the seek must fail
    // rather than wrap.
    EXPECT_FALSE(s.seek(INT64_MAX, false));
}

TEST(StdFileInputStream, ReadsSeeksAndKnowsItsSize)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("stream.bin");
    ASSERT_TRUE(file.replaceWithData("abcdefghij", 10));
    // Opening a path that does not exist gives nullptr, not a stream.
    EXPECT_EQ(CStdFileInputStream::open(file.getFullPathName() + "-missing"), nullptr);
    auto s = CStdFileInputStream::open(file.getFullPathName());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSize(), 10);
    char out[4] {};
    ASSERT_TRUE(s->read(out, 4));
    EXPECT_EQ(std::string(out, 4), "abcd");
    // After reading 4 bytes, a relative seek of 2 gives 6. That leaves 4 of the 10 bytes.
    EXPECT_TRUE(s->seek(2, false));
    EXPECT_EQ(s->getPosition(), 6);
    EXPECT_EQ(s->bytesRemaining(), 4);
    // Five bytes are asked for with four left. The read fails, and for this stream the failed read
    // also sets isEOF.
    EXPECT_FALSE(s->read(out, 5));
    EXPECT_TRUE(s->isEOF());
    EXPECT_FALSE(s->seek(-1, true));
}

TEST(StdFileInputStream, PositionsPastFourGigabytes)
{
    ScopedTestHome home;
    const auto file = home.home().getChildFile("sparse.bin");
    // far is 2^32 + 1000 = 4294968296. An offset that does not fit in 32 bits exercises the 64-bit
    // positions.
    const int64_t far = (int64_t(1) << 32) + 1000;
    {
        // The writer lives only in this inner block, so it is gone before the file is opened for
        // reading.
        StdFilePtr out(openStdFile(file.getFullPathName(), "wb"));
        ASSERT_NE(out, nullptr);
        // A hole of 4 GB costs no disk space on the file systems this runs on.
        ASSERT_EQ(fseeko(out.get(), off_t(far), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite("RIFF", 1, 4, out.get()), 4u);
    }
    auto s = CStdFileInputStream::open(file.getFullPathName());
    ASSERT_NE(s, nullptr);
    // The size is the sought offset plus the 4 bytes of the tag written there.
    EXPECT_EQ(s->getSize(), far + 4);
    ASSERT_TRUE(s->seek(far, true));
    EXPECT_EQ(s->getPosition(), far);
    char tag[4] {};
    ASSERT_TRUE(s->read(tag, 4));
    EXPECT_EQ(std::string(tag, 4), "RIFF");
    // From far + 4, seeking by -(4 + far) must reach exactly 0. The negative 64-bit offset keeps
    // its full width.
    EXPECT_TRUE(s->seek(-4 - far, false));
    EXPECT_EQ(s->getPosition(), 0);
    file.deleteFile();
}

TEST(RIFFReader, OpenRefusesWhatIsNotRiff)
{
    // Three headers are refused. The first has the wrong tag. The second declares a size of 3,
    // smaller than the 4-byte form type. The third stops inside the size field.
    for (const Bytes& b : { Bytes { 'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E' },
                            Bytes { 'R', 'I', 'F', 'F', 3, 0, 0, 0, 'W', 'A', 'V', 'E' },
                            Bytes { 'R', 'I', 'F', 'F', 4, 0, 0 } })
    {
        auto s = memory(b);
        CRIFFReader r;
        EXPECT_FALSE(r.open(s));
    }
}

TEST(RIFFReader, OddChunksArePaddedAndTheListEndsCleanly)
{
    // Two chunks of 3 bytes each make the reader step over a pad byte to reach the next header.
    Bytes chunks = chunk("odd1", Bytes { 1, 2, 3 });
    append(chunks, chunk("odd2", Bytes { 4, 5, 6 }));
    append(chunks, list("sdta", chunk("abcd", Bytes { 9, 9 })));
    // This plain chunk's id equals the LIST's type. isList must therefore come from the LIST id,
    // not from the four letters shown by chunkIs.
    append(chunks, chunk("sdta", Bytes { 1, 2 }));
    const Bytes b = file("TEST", chunks);

    // skipChunk all the way.
    {
        auto s = memory(b);
        CRIFFReader r;
        // open reads the form header and also the first chunk header, so chunkIs works at once.
        ASSERT_TRUE(r.open(s));
        EXPECT_TRUE(r.listIs("TEST"));
        EXPECT_TRUE(r.chunkIs("odd1"));
        EXPECT_EQ(r.chunkSize, 3u);
        ASSERT_TRUE(r.skipChunk());
        EXPECT_TRUE(r.chunkIs("odd2"));
        ASSERT_TRUE(r.skipChunk());
        EXPECT_TRUE(r.chunkIs("sdta"));
        EXPECT_TRUE(r.isList);
        // Skipping the LIST steps over its whole body, nested "abcd" included.
        ASSERT_TRUE(r.skipChunk());
        EXPECT_TRUE(r.chunkIs("sdta"));
        EXPECT_FALSE(r.isList);  // a plain chunk whose id is a list type
        EXPECT_TRUE(r.hasMoreChunks());
        EXPECT_TRUE(r.skipChunk());
        EXPECT_FALSE(r.hasMoreChunks());
        // The last skip, with its pad, ends exactly at the end of the bytes.
        EXPECT_EQ(s.getPosition(), int64_t(b.size()));
    }
    // leaveChunk after reading part of each chunk; a child reader inside the LIST.
    {
        auto s = memory(b);
        CRIFFReader r;
        ASSERT_TRUE(r.open(s));
        uint8_t x = 0;
        // One byte is read straight from the stream, behind the reader's back. leaveChunk must
        // reach the next header from any position inside the chunk.
        ASSERT_TRUE(s.read(&x, 1));
        ASSERT_TRUE(r.leaveChunk());
        EXPECT_TRUE(r.chunkIs("odd2"));
        ASSERT_TRUE(s.read(&x, 1));
        ASSERT_TRUE(r.leaveChunk());
        ASSERT_TRUE(r.isList);
        // The child walks the chunks inside the parent's current LIST. Unlike open, it needs
        // readChunkHeader before its first chunk.
        CRIFFReader child(r);
        EXPECT_TRUE(child.listIs("sdta"));
        ASSERT_TRUE(child.readChunkHeader());
        EXPECT_TRUE(child.chunkIs("abcd"));
        EXPECT_TRUE(child.skipChunk());
        EXPECT_FALSE(child.hasMoreChunks());
        // After the child has walked the LIST to its end, the parent's leaveChunk still moves on
        // to the plain "sdta".
        ASSERT_TRUE(r.leaveChunk());
        EXPECT_TRUE(r.chunkIs("sdta"));
        EXPECT_TRUE(r.leaveChunk());
        EXPECT_FALSE(r.hasMoreChunks());
    }
}

TEST(RIFFReader, SizesThatWrapOrRunBackwardsEndTheWalk)
{
    // A chunk size near 2^32 would, in 32-bit arithmetic, seek back onto its own header.
    for (uint32_t size : { 0xFFFFFFF8u, 0xFFFFFFF4u, 0xFFFFFFFFu })
    {
        // The chunk's data starts at offset 20, after the 12-byte RIFF header and the 8-byte chunk
        // header. With size 0xFFFFFFF8, 20 + size truncates in 32 bits to 12, the chunk's own
        // header.
        Bytes chunks = chunk("junk", Bytes(8, 0), size);
        append(chunks, chunk("next", Bytes(4, 0)));
        const Bytes b = file("TEST", chunks);
        auto s = memory(b);
        CRIFFReader r;
        ASSERT_TRUE(r.open(s));
        EXPECT_FALSE(r.skipChunk()) << size;  // past the list end
        auto s2 = memory(b);
        CRIFFReader r2;
        ASSERT_TRUE(r2.open(s2));
        // leaveChunk reports success but ends the list, where skipChunk reported failure.
        EXPECT_TRUE(r2.leaveChunk());  // at or past the list end: the list is over
        EXPECT_FALSE(r2.hasMoreChunks());
    }
    // A LIST smaller than its own type field would send skipChunk backwards.
    {
        // The declared size 0 is below the 4 bytes of the list type. Subtracting the type would
        // give a negative length.
        Bytes chunks = list("abcd", Bytes(8, 0), 0);
        const Bytes b = file("TEST", chunks);
        auto s = memory(b);
        CRIFFReader r;
        ASSERT_TRUE(r.open(s));
        EXPECT_TRUE(r.isList);
        EXPECT_FALSE(r.skipChunk());
    }
}
