#include "core/util/StdFile.h"

#include "core/util/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openStdFile(const juce::String& path, const char* mode)
{
    if (path.isEmpty() || mode == nullptr)
        return nullptr;
    // Reading takes regular files only: a FIFO would block the caller and a device never ends.
    if (std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "r") == 0)
        return openRegularFileForReading(path);
    // Paths are UTF-8 here; the wide-character open of the Windows build has no counterpart.
    return std::fopen(path.toRawUTF8(), mode);
}

namespace
{
constexpr int kMaxLinks = 40;

// Whether a replaced file waits for the disk: user data does, caches do not.
enum class Durability
{
    synced,
    cache
};

bool failWith(juce::String* whyNot, const juce::String& reason)
{
    if (whyNot != nullptr)
        *whyNot = reason;
    return false;
}

// The path a write to path reaches: path itself, or for a symbolic link the path that the chain
// of links finally names (which need not exist). Empty for a loop or an unreadable link.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops <= kMaxLinks; ++hops)
    {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> buffer(size_t(PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length <= 0 || size_t(length) >= buffer.size())
            return {};
        std::string next(buffer.data(), size_t(length));
        if (next[0] != '/')
            next = path.substr(0, path.find_last_of('/') + 1) + next;
        path = std::move(next);
    }
    return {};
}

// A character device or FIFO, opened without creating or truncating anything. Non-blocking, so a
// FIFO without a reader fails at once instead of waiting.
bool writeInPlace(const std::string& path, const std::vector<ConstBytes>& pieces, juce::String* whyNot)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failWith(whyNot, errno == ENXIO ? juce::String("no program reads the FIFO")
                                               : juce::String(std::strerror(errno)));
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = ::fstat(fd, &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) && flags >= 0
              && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (!ok)
    {
        ::close(fd);
        return failWith(whyNot, "it changed while it was opened");
    }
    for (const auto& piece : pieces)
    {
        const auto* bytes = static_cast<const char*>(piece.data);
        for (size_t done = 0; ok && done < piece.size;)
        {
            const ssize_t n = ::write(fd, bytes + done, piece.size - done);
            if (n > 0)
                done += size_t(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
            {
                failWith(whyNot, n < 0 ? juce::String(std::strerror(errno)) : juce::String("nothing was written"));
                ok = false;
            }
        }
    }
    if (::close(fd) != 0 && ok)
        return failWith(whyNot, std::strerror(errno));
    return ok;
}

// Six name characters that no other writer is likely to pick at the same moment; the exclusive
// create settles a clash. From the kernel's random source, which any thread may use.
std::string randomSuffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> fallback { 0 };
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits))
        bits = (uint64_t(::getpid()) << 32) ^ (++fallback * 0x9E3779B97F4A7C15ull);
    std::string suffix(6, 'X');
    for (auto& c : suffix)
    {
        c = kChars[bits % (sizeof kChars - 1)];
        bits /= sizeof kChars - 1;
    }
    return suffix;
}

// "." + name + "_temp" + six characters: the name is cut (never inside a UTF-8 character) so that
// the temporary fits wherever the name itself does.
std::string temporaryName(const std::string& folder, const std::string& name)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const size_t maxName = limit > 0 ? size_t(limit) : size_t(NAME_MAX);
    constexpr size_t added = 12;
    size_t keep = name.size();
    if (keep + added > maxName)
    {
        keep = maxName > added ? maxName - added : 0;
        while (keep > 0 && (uint8_t(name[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return "." + name.substr(0, keep) + "_temp" + randomSuffix();
}

// A temporary beside path, created new (never an existing file). It gets what the file it replaces
// has: the mode, and the owner where this process may set it. Without one it gets what any new file
// there gets (0666 less the umask, or the folder's default access list).
int createTemporaryBeside(const std::string& path, const struct stat* replaced, std::string& temp)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder + temporaryName(folder, name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0 || replaced == nullptr)
        return fd;
    // Owner first: a change of owner clears the set-id bits that the mode then restores. Where the
    // process may not give the file away, it keeps at least the group when it may, else stays ours.
    [[maybe_unused]] const bool ownerKept = ::fchown(fd, replaced->st_uid, replaced->st_gid) == 0
                                            || ::fchown(fd, uid_t(-1), replaced->st_gid) == 0;
    if (::fchmod(fd, replaced->st_mode & 07777) != 0)
    {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

// Makes the folder's entries, the one a rename just made included, survive a power cut. EINVAL is
// a file system that cannot sync a folder; there is nothing more to do.
bool syncFolder(const std::string& folder, juce::String* whyNot)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    return ok || failWith(whyNot, "the new file is in place but its folder could not be synced: "
                                      + juce::String(std::strerror(error)));
}

// path names a regular file or nothing. The temporary is renamed over it: at every moment the path
// holds either the old file or the new one. Done on the path's bytes, which need not be UTF-8.
bool replaceRegularFile(const std::string& path, const struct stat* replaced, const std::vector<ConstBytes>& pieces,
                        Durability durability, juce::String* whyNot)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return failWith(whyNot, "its folder does not exist");
    std::string temp;
    const int fd = createTemporaryBeside(path, replaced, temp);
    if (fd < 0)
        return failWith(whyNot, std::strerror(errno));
    FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr)
    {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return failWith(whyNot, std::strerror(error));
    }
    // Many small pieces are gathered into large writes rather than one write per piece or two.
    size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.size;
    constexpr size_t smallBuffer = 16384, largeBuffer = size_t(1) << 20;
    std::vector<char> buffer(std::clamp(total, smallBuffer, largeBuffer));
    bool ok = std::setvbuf(out, buffer.data(), _IOFBF, buffer.size()) == 0;
    for (const auto& piece : pieces)
        ok = ok && std::fwrite(piece.data, 1, piece.size, out) == piece.size;
    ok = ok && std::fflush(out) == 0;
    int error = ok ? 0 : errno;
    // The data reaches the disk before the rename makes it the file: otherwise the rename may get
    // there first, and a power cut leaves an empty file where the old one was.
    const bool syncFailed = ok && durability == Durability::synced && ::fsync(fd) != 0;
    if (syncFailed)
    {
        ok = false;
        error = errno;
    }
    if (std::fclose(out) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return failWith(whyNot, "the new file could not take its place: " + juce::String(std::strerror(errno)));
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        const juce::String reason = error != 0 ? juce::String(std::strerror(error)) : juce::String("the write failed");
        return failWith(whyNot, syncFailed ? "the new file could not be synced: " + reason : reason);
    }
    return durability == Durability::cache || syncFolder(folder, whyNot);
}

bool replacePath(const std::string& target, const std::vector<ConstBytes>& pieces, Durability durability,
                 juce::String* whyNot)
{
    const auto path = followLinks(target);
    if (path.empty())
        return failWith(whyNot, "its symbolic links do not end in a file");
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists)
    {
        if (errno != ENOENT)
            return failWith(whyNot, std::strerror(errno));
    }
    else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return writeInPlace(path, pieces, whyNot);
    else if (S_ISDIR(info.st_mode))
        return failWith(whyNot, "it is a folder");
    else if (!S_ISREG(info.st_mode))
        return failWith(whyNot, "it is neither a file, a character device nor a FIFO");
    return replaceRegularFile(path, exists ? &info : nullptr, pieces, durability, whyNot);
}
} // namespace

bool replaceFileAtomically(const juce::File& target, const void* data, size_t size, juce::String* whyNot)
{
    return replaceFileAtomically(target, std::vector<ConstBytes> { { data, size } }, whyNot);
}

bool replaceFileAtomically(const juce::File& target, const std::vector<ConstBytes>& pieces, juce::String* whyNot)
{
    if (target == juce::File())
        return failWith(whyNot, "no file named");
    return replacePath(target.getFullPathName().toStdString(), pieces, Durability::synced, whyNot);
}

bool replacePathAtomically(const std::string& path, const void* data, size_t size, juce::String* whyNot)
{
    if (path.empty())
        return failWith(whyNot, "no file named");
    return replacePath(path, std::vector<ConstBytes> { { data, size } }, Durability::synced, whyNot);
}

bool replaceCacheFile(const juce::File& target, const void* data, size_t size)
{
    return replaceCacheFile(target, std::vector<ConstBytes> { { data, size } });
}

bool replaceCacheFile(const juce::File& target, const std::vector<ConstBytes>& pieces)
{
    return target != juce::File()
           && replacePath(target.getFullPathName().toStdString(), pieces, Durability::cache, nullptr);
}
