#pragma once
// Buffered standard I/O on framework paths, and replacing a file without ever leaving the user
// without the old one.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Opens path with an fopen mode ("rb", "wb", ...). Null when it does not open; for reading ("r",
// "rb") also when path is not a regular file.
FILE* openStdFile(const juce::String& path, const char* mode);

struct StdFileCloser
{
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using StdFilePtr = std::unique_ptr<FILE, StdFileCloser>;

// Writes the bytes to target, which nothing but this write ever removes or replaces by something
// else:
// - a regular file, or nothing: the bytes go to a temporary beside it, renamed over it at the end.
//   The temporary's data reaches the disk before the rename and the folder's new entry after it:
//   after a power cut the path holds the old file or the whole new one (never an empty file), and
//   once this returns, the new one. A replaced file keeps its mode (and its owner where this
//   process may set it); a new one gets 0666 less the umask. Any name the folder takes will do,
//   however long;
// - a symbolic link: the file it names (through any chain of links) is written as above, and the
//   link stays;
// - a character device or a FIFO: written in place, with nothing to sync. A FIFO that no program
//   reads is refused instead of waiting for one;
// - anything else (a folder, a block device, a socket) is refused.
// False when anything fails, with target untouched unless it is a device or FIFO; whyNot (when
// given) then says why. One failure comes after the rename: when the folder cannot be synced, the
// new file is already in place (but may not survive a power cut) and whyNot says so. A file system
// that cannot sync a folder at all (EINVAL) counts as synced.
bool replaceFileAtomically(const juce::File& target, const void* data, size_t size, juce::String* whyNot = nullptr);

// As above, with the bytes given as pieces written one after another.
struct ConstBytes
{
    const void* data;
    size_t size;
};
bool replaceFileAtomically(const juce::File& target, const std::vector<ConstBytes>& pieces,
                           juce::String* whyNot = nullptr);

// The same for a path given as its bytes, which need not be UTF-8 (a command line's: the file
// system takes any bytes, the framework's strings only UTF-8).
bool replacePathAtomically(const std::string& path, const void* data, size_t size, juce::String* whyNot = nullptr);

// As replaceFileAtomically, but nothing is synced: for caches, which are made again when missing
// or damaged and would only be slowed down by waiting for the disk.
bool replaceCacheFile(const juce::File& target, const void* data, size_t size);
bool replaceCacheFile(const juce::File& target, const std::vector<ConstBytes>& pieces);
