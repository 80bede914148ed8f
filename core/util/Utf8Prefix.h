#pragma once
// Cutting text to a byte budget (name fields, the state's bank name) without splitting a
// character's UTF-8 sequence.

#include <juce_core/juce_core.h>

#include <string>

// Cuts valid UTF-8 in place to at most maxBytes, before the character the budget would split.
inline void cutUtf8(std::string& bytes, size_t maxBytes)
{
    if (bytes.size() <= maxBytes)
        return;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.resize(cut);
}

inline std::string utf8Prefix(const juce::String& text, size_t maxBytes)
{
    std::string bytes = text.toStdString();
    cutUtf8(bytes, maxBytes);
    return bytes;
}
