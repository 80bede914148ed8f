/*
 * Opens a file only after fstat on its descriptor shows a regular file, then hands the descriptor
 * to stdio. readRegularFile reads through that opener and grows its buffer up to one byte past the
 * cap, so a file that has grown beyond the cap since it was checked is still caught. say stores a
 * reason only when the caller asked for one.
 */
#include "core/util/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void say(std::string* whyNot, std::string reason)
{
    if (whyNot != nullptr)
        *whyNot = std::move(reason);
}

FILE* openRegular(const char* path, std::string* whyNot)
{
    // Non-blocking, so that opening a FIFO returns at once; the check below then refuses it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        say(whyNot, std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    // The type is tested on the descriptor actually opened, not on the path. Blocking mode is
    // turned back on so that later stdio reads wait normally.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        say(whyNot, "it is not a regular file");
        ::close(fd);
        return nullptr;
    }
    // If fdopen fails, the descriptor is still open and is closed here. On success, fclose closes
    // it later.
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
    {
        say(whyNot, std::strerror(errno));
        ::close(fd);
    }
    return file;
}
} // namespace

FILE* openRegularFileForReading(const juce::String& path)
{
    if (path.isEmpty())
        return nullptr;
    return openRegular(path.toRawUTF8(), nullptr);
}

std::optional<std::string> readRegularFile(const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return std::nullopt;
    return readRegularFile(path.toStdString(), maxBytes);
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, std::string* whyNot)
{
    if (path.empty())
    {
        say(whyNot, "no file named");
        return std::nullopt;
    }
    FILE* f = openRegular(path.c_str(), whyNot);
    if (f == nullptr)
        return std::nullopt;
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(::fileno(f), &info) == 0 && info.st_size >= 0 && uint64_t(info.st_size) <= maxBytes;
    if (!ok)
        say(whyNot, "it is larger than " + std::to_string(maxBytes) + " bytes");
    else
    {
        // The file may change while it is read: never take more than the cap.
        bytes.resize(size_t(info.st_size) + 1);
        size_t got = 0;
        for (;;)
        {
            got += std::fread(bytes.data() + got, 1, bytes.size() - got, f);
            // A short read means end of file. A full buffer means the file may be longer, so the
            // buffer doubles, up to maxBytes + 1. With a 100-byte cap and a reported size of 10 on
            // a file that keeps growing, the buffer goes 11, 22, 44, 88, 101; filling 101 bytes
            // ends the loop and fails the check below.
            if (got < bytes.size() || std::ferror(f) || bytes.size() > maxBytes)
                break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        ok = !std::ferror(f) && got <= maxBytes;
        if (!ok)
            say(whyNot, std::ferror(f) ? std::string("it could not be read")
                                       : "it is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.resize(got);
    }
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}
