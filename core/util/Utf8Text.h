#pragma once
// Text from files, state chunks and the file system arrives as bytes that need not be UTF-8. Every
// such name is made valid UTF-8 on reading, so nothing downstream walks an unchecked sequence.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no truncated, overlong
// or surrogate sequences, nothing above U+10FFFF. NUL bytes count as valid.
bool isValidUtf8(const char* data, size_t size);

// The bytes with each ill-formed sequence replaced by U+FFFD (one replacement per maximal invalid
// subpart, as Unicode recommends).
std::string toValidUtf8(const char* data, size_t size);

// The same, cut to at most maxBytes without splitting a character.
std::string toValidUtf8Prefix(const char* data, size_t size, size_t maxBytes);

// A framework string from bytes of unknown encoding.
juce::String stringFromUntrustedUtf8(const char* data, size_t size);
