#pragma once
// Walks the chunks of one RIFF list (the RIFF form itself, or a LIST inside it) over a stream.
// Positions are 64-bit, so no chunk size can wrap a target back onto an earlier header.

#include "waves/CInputStream.h"

#include <cstdint>

class CRIFFReader
{
public:
    // Top level: call open.
    CRIFFReader() = default;
    // The list inside parent's current chunk, which must be a LIST (the stream stands just after
    // its type). Reads no header: call readChunkHeader first.
    explicit CRIFFReader(CRIFFReader& parent);
    virtual ~CRIFFReader() = default;

    // "RIFF", a size of at least 4, the form type, then the first chunk header.
    bool open(CInputStream& input);
    // The id and size of the next chunk; a LIST is reported by its list type with isList set.
    bool readChunkHeader();
    // Past a chunk none of whose data was read. False on a failed seek, a target that does not move
    // forward or lies past the list end, or a failed header read.
    bool skipChunk();
    // Past a chunk part of whose data was read. True at or past the list end (a short last chunk
    // ends the list); else the next header's result.
    bool leaveChunk();
    bool hasMoreChunks();

    bool chunkIs(const char* id) const;
    bool listIs(const char* type) const;

    CInputStream* stream = nullptr;
    uint32_t listSize = 0;
    char listType[4] {};
    char chunkId[4] {};
    uint32_t chunkSize = 0;
    int64_t chunkDataStart = 0;
    int64_t listDataStart = 0;
    bool isList = false;

private:
    bool ended = false;  // the walk reached the list end

    int64_t listEnd() const { return listDataStart + int64_t(listSize); }
    int64_t chunkEnd() const { return chunkDataStart + int64_t(chunkSize) + int64_t(chunkSize & 1u); }
};
