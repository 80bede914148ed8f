#pragma once
// Reading files of the user data folder defensively: only regular files are opened (a FIFO, a
// device or a link to one is refused without blocking), and whole-file reads stop at a size cap.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <optional>
#include <string>

// Opens path for reading ("rb") when it names a regular file, following links. Null otherwise.
FILE* openRegularFileForReading(const juce::String& path);

// The whole file when it is a regular file of at most maxBytes; nothing otherwise.
std::optional<std::string> readRegularFile(const juce::File& file, size_t maxBytes);

// The same for a path given as its bytes, which need not be UTF-8 (a command line's: the file
// system takes any bytes, the framework's strings only UTF-8). When nothing is read, whyNot (when
// given) says why: the system's reason, "it is not a regular file" or "it is larger than N bytes".
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, std::string* whyNot = nullptr);
