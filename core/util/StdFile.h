#pragma once
// Buffered standard I/O on framework paths, and replacing a file without ever leaving the user
// without the old one.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>

// Opens path with an fopen mode ("rb", "wb", ...). Null when it does not open; for reading ("r",
// "rb") also when path is not a regular file.
FILE* openStdFile(const juce::String& path, const char* mode);

struct StdFileCloser
{
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using StdFilePtr = std::unique_ptr<FILE, StdFileCloser>;

// Writes the bytes to a temporary beside target and renames it over target. False (and target
// untouched) when anything fails.
bool replaceFileAtomically(const juce::File& target, const void* data, size_t size);
