#pragma once
// Cutting text to a byte budget (name fields, the state's bank name) without splitting a
// character's UTF-8 sequence.

#include <juce_core/juce_core.h>

#include <string>

inline std::string utf8Prefix(const juce::String& text, size_t maxBytes)
{
    std::string bytes = text.toStdString();
    if (bytes.size() <= maxBytes)
        return bytes;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.resize(cut);
    return bytes;
}
