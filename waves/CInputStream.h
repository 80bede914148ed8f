#pragma once
// The byte streams the sample readers read: a file on disk or a file taken whole into memory.
// Positions are 64-bit; a seek may land past the end (as on a file), and the next read then fails.

#include "core/util/StdFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class CInputStream
{
public:
    virtual ~CInputStream() = default;

    // Copies n bytes into buffer; true only when exactly n bytes were read.
    virtual bool read(void* buffer, uint32_t n) = 0;
    // From the start (fromStart) or relative to the position. A negative target fails.
    virtual bool seek(int64_t offset, bool fromStart) = 0;
    virtual bool isEOF() = 0;
    virtual int64_t getPosition() = 0;
    // The total size in bytes, or -1 when unknown.
    virtual int64_t getSize() = 0;

    // Bytes between the position and the end (0 past the end; the size when it is unknown is
    // taken as "nothing left", so no reader allocates on a guess).
    int64_t bytesRemaining()
    {
        const int64_t size = getSize();
        const int64_t pos = getPosition();
        return size < 0 || pos < 0 || pos >= size ? 0 : size - pos;
    }
};

class CStdFileInputStream : public CInputStream
{
public:
    // Takes over the handle (null means the file did not open).
    explicit CStdFileInputStream(FILE* handle);
    // Opens path with mode "rb" through openStdFile.
    static std::unique_ptr<CStdFileInputStream> open(const juce::String& path);

    bool isOpen() const { return file != nullptr; }

    bool read(void* buffer, uint32_t n) override;
    bool seek(int64_t offset, bool fromStart) override;
    bool isEOF() override;
    int64_t getPosition() override;
    int64_t getSize() override;

private:
    StdFilePtr file;
    int64_t cachedSize = -2;  // -2: not asked yet
};

class CMemoryInputStream : public CInputStream
{
public:
    // Owns a copy of the bytes.
    CMemoryInputStream(const void* bytes, size_t count);
    // Takes over a block.
    CMemoryInputStream(std::unique_ptr<uint8_t[]> block, size_t count);

    bool read(void* buffer, uint32_t n) override;
    bool seek(int64_t offset, bool fromStart) override;
    bool isEOF() override { return position >= size; }
    int64_t getPosition() override { return int64_t(position); }
    int64_t getSize() override { return int64_t(size); }

private:
    std::unique_ptr<uint8_t[]> data;
    uint64_t size = 0;
    uint64_t position = 0;
};
