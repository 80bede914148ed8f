#include "core/util/SafeXml.h"

#include "core/util/RegularFile.h"
#include "core/util/Utf8Text.h"

#include <cstring>
#include <string_view>

namespace
{
bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Position after the terminator found from at, or npos.
size_t skipPast(std::string_view text, size_t at, std::string_view terminator)
{
    const size_t found = text.find(terminator, at);
    return found == std::string_view::npos ? found : found + terminator.size();
}

// Walks the markup counting element depth. Returns false on anything it will not hand on.
bool markupIsSafe(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool rootSeen = false;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos)
    {
        if (startsWith(text, i, "<!--"))
            i = skipPast(text, i + 4, "-->");
        else if (startsWith(text, i, "<![CDATA["))
            i = skipPast(text, i + 9, "]]>");
        else if (startsWith(text, i, "<?"))
        {
            // Only in the prolog: the framework's parser loops for ever on a processing
            // instruction followed by text inside an element.
            if (rootSeen)
                return false;
            i = skipPast(text, i + 2, "?>");
        }
        else if (startsWith(text, i, "<!"))
            return false;   // DOCTYPE, ENTITY and other declarations
        else if (startsWith(text, i, "</"))
        {
            --depth;
            i = skipPast(text, i + 2, ">");
        }
        else
        {
            // A start tag: find its end outside quoted attribute values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < text.size(); ++j)
            {
                const char c = text[j];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (j >= text.size())
                return false;
            rootSeen = true;
            if (text[j - 1] != '/' && ++depth > maxDepth)
                return false;
            i = j + 1;
        }
        if (i == std::string_view::npos)
            return false;
    }
    return true;
}
} // namespace

bool isSafeXmlText(const char* text, size_t size, const SafeXmlLimits& limits)
{
    return text != nullptr && size <= limits.maxBytes && std::memchr(text, 0, size) == nullptr
           && isValidUtf8(text, size) && markupIsSafe(std::string_view(text, size), limits.maxDepth);
}

std::unique_ptr<juce::XmlElement> parseSafeXml(const char* text, size_t size, const SafeXmlLimits& limits)
{
    if (!isSafeXmlText(text, size, limits))
        return nullptr;
    return juce::parseXML(juce::String::fromUTF8(text, int(size)));
}

std::unique_ptr<juce::XmlElement> parseSafeXmlFile(const juce::File& file, const SafeXmlLimits& limits)
{
    const auto bytes = readRegularFile(file, limits.maxBytes);
    if (!bytes)
        return nullptr;
    return parseSafeXml(bytes->data(), bytes->size(), limits);
}
