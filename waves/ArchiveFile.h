#pragma once
// Wave-bank archives opened as the other readers open files: only a regular file is opened, and a
// FIFO, a device or a link to one is refused without blocking (the framework's own file stream
// would wait for a FIFO's writer for ever).

#include <juce_core/juce_core.h>

#include <memory>

// The archive in file; null when file is not a regular file or cannot be opened.
std::unique_ptr<juce::ZipFile> openArchiveFile(const juce::File& file);
