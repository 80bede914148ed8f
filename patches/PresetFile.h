#pragma once
// Section preset files: one "settings" element written by JUCE's XML writer (the UTF-8
// declaration, CR LF line ends, attribute lists wrapped at 60 columns), and read back from any
// well-formed document whatever its root is called. Preset files may come from anywhere, so text
// is checked before the parser sees it.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Larger files are refused unread; a preset is a few kilobytes.
constexpr size_t kPresetFileMaxBytes = 256 * 1024;

// The bytes of the file for the element.
juce::MemoryBlock presetFileBytes(const juce::XmlElement& element);

// Writes the element to file through a temporary beside it, so a failed write leaves nothing
// behind. False when the folder is missing or anything fails.
bool writePresetFile(const juce::File& file, const juce::XmlElement& element);

// The document's root element, or null when the text is too large, not UTF-8, holds a NUL, a "<!"
// declaration other than a comment or CDATA (no DOCTYPE) or a processing instruction after the
// prolog, nests too deeply, is truncated or unbalanced, or is not XML.
std::unique_ptr<juce::XmlElement> parsePresetText(const char* text, size_t size);

// The same for a file; only a regular file of at most kPresetFileMaxBytes is read.
std::unique_ptr<juce::XmlElement> readPresetFile(const juce::File& file);
