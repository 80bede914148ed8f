/*
 * Two reader streams: one over a C file handle, seeking with 64-bit offsets and measuring its size
 * once through fstat, and one over a byte block it owns, with its own unsigned position. Both
 * accept a position past the end and fail the next read there.
 */
#include "waves/CInputStream.h"

#include <cstring>
#include <limits>
#include <sys/stat.h>

CStdFileInputStream::CStdFileInputStream(FILE* handle) : file(handle) {}

std::unique_ptr<CStdFileInputStream> CStdFileInputStream::open(const juce::String& path)
{
    FILE* handle = openStdFile(path, "rb");
    if (handle == nullptr)
        return nullptr;
    return std::make_unique<CStdFileInputStream>(handle);
}

// A short read, at the end or on an error, counts as failure even though the bytes read so far are
// already in buffer.
bool CStdFileInputStream::read(void* buffer, uint32_t n)
{
    if (file == nullptr)
        return false;
    if (n == 0)
        return true;
    return std::fread(buffer, 1, n, file.get()) == n;
}

bool CStdFileInputStream::seek(int64_t offset, bool fromStart)
{
    if (file == nullptr)
        return false;
    if (fromStart && offset < 0)
        return false;
    // A relative seek is checked against the position, so the target never goes below 0: at
    // position 5, an offset of -6 fails and -5 lands on 0.
    if (!fromStart)
    {
        const int64_t pos = getPosition();
        if (pos < 0 || (offset < 0 && offset < -pos))
            return false;
    }
    return fseeko(file.get(), off_t(offset), fromStart ? SEEK_SET : SEEK_CUR) == 0;
}

bool CStdFileInputStream::isEOF()
{
    return file == nullptr || std::feof(file.get()) != 0;
}

int64_t CStdFileInputStream::getPosition()
{
    return file == nullptr ? -1 : int64_t(ftello(file.get()));
}

int64_t CStdFileInputStream::getSize()
{
    // -2 means not measured yet; anything that is not a regular file, such as a pipe, gets -1,
    // which bytesRemaining takes as nothing left.
    if (cachedSize == -2)
    {
        struct stat info {};
        cachedSize = file != nullptr && fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)
                         ? int64_t(info.st_size)
                         : -1;
    }
    return cachedSize;
}

// At least one byte is allocated, so data is never null, even for an empty copy.
CMemoryInputStream::CMemoryInputStream(const void* bytes, size_t count)
    : data(new uint8_t[count > 0 ? count : 1]), size(count)
{
    if (count > 0)
        std::memcpy(data.get(), bytes, count);
}

CMemoryInputStream::CMemoryInputStream(std::unique_ptr<uint8_t[]> block, size_t count)
    : data(std::move(block)), size(data != nullptr ? count : 0)
{
}

// With size 10 and position 8, a read of 4 fails because only 2 bytes remain.
bool CMemoryInputStream::read(void* buffer, uint32_t n)
{
    // Compared as remaining bytes, so no position + n can wrap past the check.
    if (position > size || uint64_t(n) > size - position)
        return false;
    if (n > 0)
        std::memcpy(buffer, data.get() + position, n);
    position += n;
    return true;
}

bool CMemoryInputStream::seek(int64_t offset, bool fromStart)
{
    if (fromStart)
    {
        if (offset < 0)
            return false;
        position = uint64_t(offset);
        return true;
    }
    // A negative offset is negated as -(offset + 1) + 1, so INT64_MIN cannot overflow; a forward
    // move keeps the position within int64_t for getPosition. From position 10, -3 gives 7 and -11
    // fails.
    if (offset < 0 ? uint64_t(-(offset + 1)) + 1 > position
                   : uint64_t(offset) > uint64_t(std::numeric_limits<int64_t>::max()) - position)
        return false;
    position = offset < 0 ? position - (uint64_t(-(offset + 1)) + 1) : position + uint64_t(offset);
    return true;
}
