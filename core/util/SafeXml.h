#pragma once
// XML from disk (MIDI maps, "config.xml", section presets) passes these checks before the
// framework's parser sees it: that parser recurses once per nesting level and assumes valid UTF-8.
// A document is refused when it is larger than the cap, is not valid UTF-8, holds a NUL, nests
// deeper than the limit, is truncated or unbalanced, has a DOCTYPE or any other "<!" declaration (comments and CDATA are
// fine), has a processing instruction after the prolog, or has an '&' that does not start "&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;" or a well-formed character reference.

#include <juce_core/juce_core.h>

#include <memory>

struct SafeXmlLimits
{
    size_t maxBytes = 1 << 20;
    int maxDepth = 32;
};

// True when text passes the checks above.
bool isSafeXmlText(const char* text, size_t size, const SafeXmlLimits& limits = {});

// The document element, or null when the text fails the checks or does not parse.
std::unique_ptr<juce::XmlElement> parseSafeXml(const char* text, size_t size, const SafeXmlLimits& limits = {});

// The same for a file: only a regular file of at most limits.maxBytes is read.
std::unique_ptr<juce::XmlElement> parseSafeXmlFile(const juce::File& file, const SafeXmlLimits& limits = {});
