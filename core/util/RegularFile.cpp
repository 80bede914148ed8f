#include "core/util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openRegularFileForReading(const juce::String& path)
{
    if (path.isEmpty())
        return nullptr;
    // Non-blocking, so that opening a FIFO returns at once; the check below then refuses it.
    const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

std::optional<std::string> readRegularFile(const juce::File& file, size_t maxBytes)
{
    FILE* f = openRegularFileForReading(file.getFullPathName());
    if (f == nullptr)
        return std::nullopt;
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(::fileno(f), &info) == 0 && info.st_size >= 0 && uint64_t(info.st_size) <= maxBytes;
    if (ok)
    {
        // The file may change while it is read: never take more than the cap.
        bytes.resize(maxBytes + 1);
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        ok = !std::ferror(f) && got <= maxBytes;
        bytes.resize(got);
    }
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}
