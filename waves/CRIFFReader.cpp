/*
 * Steps through the chunks of a RIFF form or a nested LIST. open checks the form header,
 * readChunkHeader records each chunk's id, size and data start, and skipChunk or leaveChunk seeks
 * past the padded data to the next header until the list end sets ended. A child reader shares its
 * parent's stream and walks the LIST the parent just reported.
 */
#include "waves/CRIFFReader.h"
#include "waves/LittleEndian.h"

#include <cstring>

namespace
{
bool readU32(CInputStream& s, uint32_t& value)
{
    uint8_t b[4];
    if (!s.read(b, 4))
        return false;
    value = le::u32(b);
    return true;
}
} // namespace

// The parent's readChunkHeader has already read the LIST type, so the data start lies 4 bytes
// back: a LIST whose data begins at 100 is read from 104, and it ends at 100 plus its size.
CRIFFReader::CRIFFReader(CRIFFReader& parent)
    : stream(parent.stream), listSize(parent.chunkSize)
{
    std::memcpy(listType, parent.chunkId, 4);
    const int64_t pos = stream != nullptr ? stream->getPosition() : 0;
    listDataStart = pos >= 4 ? pos - 4 : 0;
}

bool CRIFFReader::open(CInputStream& input)
{
    stream = &input;
    char tag[4];
    if (!stream->read(tag, 4) || std::memcmp(tag, "RIFF", 4) != 0)
        return false;
    // The form size counts the 4-byte type, so the list end is measured from just after the size
    // field.
    if (!readU32(*stream, listSize) || listSize < 4)
        return false;
    listDataStart = stream->getPosition();
    if (listDataStart < 0 || !stream->read(listType, 4))
        return false;
    return readChunkHeader();
}

bool CRIFFReader::readChunkHeader()
{
    if (stream == nullptr || !stream->read(chunkId, 4) || !readU32(*stream, chunkSize))
        return false;
    chunkDataStart = stream->getPosition();
    if (chunkDataStart < 0)
        return false;
    isList = std::memcmp(chunkId, "LIST", 4) == 0;
    if (isList)
        return stream->read(chunkId, 4);
    return true;
}

bool CRIFFReader::skipChunk()
{
    // Odd sizes take a pad byte: 5 bytes of data starting at 20 end at 26.
    const int64_t target = chunkEnd();
    // A LIST shorter than its own type field would send the walk backwards.
    if (target < stream->getPosition() || target > listEnd())
        return false;
    if (!stream->seek(target, true))
        return false;
    if (target == listEnd())
    {
        ended = true;
        return true;
    }
    return readChunkHeader();
}

bool CRIFFReader::leaveChunk()
{
    const int64_t target = chunkEnd();
    stream->seek(target, true);
    // At or past the list end the walk ends even if the seek fell short; otherwise the position
    // must equal the target before the next header is read.
    if (target >= listEnd())
    {
        ended = true;
        return true;
    }
    if (stream->getPosition() != target)
        return false;
    return readChunkHeader();
}

bool CRIFFReader::hasMoreChunks()
{
    return stream != nullptr && !ended && stream->getPosition() < listEnd();
}

bool CRIFFReader::chunkIs(const char* id) const
{
    return std::memcmp(chunkId, id, 4) == 0;
}

bool CRIFFReader::listIs(const char* type) const
{
    return std::memcmp(listType, type, 4) == 0;
}
