/*
 * Defines the program's own fsync and rename, which take the place of the C library's for every
 * call the program makes. Each one records the call into the single live Recording and then hands
 * it on to the next definition, found with dlsym(RTLD_NEXT). A FileSyncRecorder resolves its
 * folder and installs its Recording as live, and its destructor clears it, so calls made while no
 * recorder lives only pass through. Paths are resolved with realpath and /proc/self/fd and kept
 * relative to the root, and calls wholly outside the root are dropped. One mutex guards live and
 * every field of the Recording, so that steps() and the fail setters agree with calls made on
 * other threads.
 */
#include "support/FileSyncRecorder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

struct FileSyncRecorder::Recording
{
    // A rename keeps its source in path and its target in to; an fsync uses path alone.
    struct Call
    {
        bool rename;
        bool folder;           // an fsync of a folder
        std::string path, to;  // relative to root
    };
    // Resolved so that it compares equal to the realpath and /proc paths the hooks produce.
    std::string root;  // absolute, its links resolved
    std::vector<Call> calls;
    int fileSyncError = 0, folderSyncError = 0;

    // path relative to root ("." for root itself); empty when path lies outside it.
    std::string relative(const std::string& path) const
    {
        if (path == root)
            return ".";
        // The check for '/' after the prefix stops root "/tmp/a" from matching "/tmp/ab/x"; with
        // that root, "/tmp/a/b/c" gives "b/c".
        if (path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')
            return path.substr(root.size() + 1);
        return {};
    }
};

namespace
{
// The live recording; the calls of any thread meet here.
std::mutex liveMutex;
// Null while no recorder exists, and the hooks then record nothing.
FileSyncRecorder::Recording* live = nullptr;

std::string resolved(const char* path)
{
    char buffer[PATH_MAX];
    // Empty when realpath fails, for example on a path that does not exist.
    return ::realpath(path, buffer) != nullptr ? std::string(buffer) : std::string();
}

// path with the links of its folder resolved; the file itself need not exist.
std::string resolvedEntry(const std::string& path)
{
    // Only the folder is resolved, so a rename target that does not exist yet still gets a full
    // path; for "dir/x" this is realpath("dir") + "/x", and a bare "x" uses the working directory.
    const auto slash = path.find_last_of('/');
    const auto folder = slash == std::string::npos ? resolved(".")
                                                   : resolved(slash == 0 ? "/" : path.substr(0, slash).c_str());
    return folder.empty() ? std::string() : folder + "/" + path.substr(slash + 1);
}

std::string pathOf(int fd)
{
    char buffer[PATH_MAX];
    const auto link = "/proc/self/fd/" + std::to_string(fd);
    // readlink does not add a terminator, so the string is built from the returned length; failure
    // gives an empty string.
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT skips this program's own definition and finds the next one, the C library's.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The errno the fsync is to fail with, 0 for none.
int recordSync(int fd)
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    if (live == nullptr)
        return 0;
    const auto path = live->relative(pathOf(fd));
    struct stat info {};
    // A descriptor outside the root, or one fstat cannot read, is neither recorded nor failed.
    if (path.empty() || ::fstat(fd, &info) != 0)
        return 0;
    const bool folder = S_ISDIR(info.st_mode);
    live->calls.push_back({ false, folder, path, {} });
    // Folders and files each get their own injected error, chosen by S_ISDIR.
    return folder ? live->folderSyncError : live->fileSyncError;
}

void recordRename(const char* from, const char* to)
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    if (live == nullptr || from == nullptr || to == nullptr)
        return;
    auto source = live->relative(resolvedEntry(from)), target = live->relative(resolvedEntry(to));
    // Recorded when either side lies inside the root; the side outside it stays empty.
    if (!source.empty() || !target.empty())
        live->calls.push_back({ true, false, std::move(source), std::move(target) });
}
} // namespace

extern "C" int fsync(int fd)
{
    // Resolved once, on the first call.
    static const auto real = next<int (*)(int)>("fsync");
    // An injected error skips the real fsync: errno is set and -1 returned, and the call is
    // already recorded.
    if (const int error = recordSync(fd))
    {
        errno = error;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    // Recorded before the real rename runs, whether or not it then succeeds.
    recordRename(from, to);
    return real(from, to);
}

FileSyncRecorder::FileSyncRecorder(const std::string& folder)
    : recording(std::make_unique<Recording>())
{
    // The root is resolved before the Recording goes live, so no hook sees an unset root.
    recording->root = resolved(folder.c_str());
    const std::lock_guard<std::mutex> lock(liveMutex);
    live = recording.get();
}

FileSyncRecorder::~FileSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    // Only detaches; unique_ptr then frees the Recording.
    live = nullptr;
}

std::vector<std::string> FileSyncRecorder::steps() const
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    // First pass: each source path maps to its target; a source renamed twice keeps its last
    // target.
    std::map<std::string, std::string> renamedTo;
    for (const auto& call : recording->calls)
        if (call.rename)
            renamedTo[call.path] = call.to;
    const auto name = [&](const std::string& path) {
        const auto found = renamedTo.find(path);
        // File "t" renamed to "x" reads "~x" in every step, including "rename ~x -> x".
        return found == renamedTo.end() ? path : "~" + found->second;
    };
    std::vector<std::string> out;
    for (const auto& call : recording->calls)
        out.push_back(call.rename   ? "rename " + name(call.path) + " -> " + call.to
                      : call.folder ? "fsync " + call.path + "/"
                                    : "fsync " + name(call.path));
    return out;
}

void FileSyncRecorder::failFileSyncs(int error)
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    // Written under the lock because recordSync reads it from whichever thread calls fsync.
    recording->fileSyncError = error;
}

void FileSyncRecorder::failFolderSyncs(int error)
{
    const std::lock_guard<std::mutex> lock(liveMutex);
    recording->folderSyncError = error;
}
