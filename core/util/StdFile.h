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
// - a regular file, or nothing: the bytes go to a temporary beside it, renamed over it at the end;
// - a symbolic link: the file it names (through any chain of links) is written as above, and the
//   link stays;
// - a character device or a FIFO: written in place. A FIFO that no program reads is refused
//   instead of waiting for one;
// - anything else (a folder, a block device, a socket) is refused.
// False when anything fails, with target untouched unless it is a device or FIFO; whyNot (when
// given) then says why.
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
