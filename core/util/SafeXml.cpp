#include "core/util/SafeXml.h"

#include "core/util/RegularFile.h"
#include "core/util/Utf8Text.h"

#include <cstdint>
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

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

size_t skipSpace(std::string_view text, size_t i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// Position after a name starting at i, or npos when none starts there.
size_t skipName(std::string_view text, size_t i)
{
    if (i >= text.size() || !isNameStart(text[i]))
        return std::string_view::npos;
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    return i;
}

// Whether code may stand in a character reference: any Unicode scalar value but NUL. The
// framework's writer escapes control characters in names as references, so those read back.
bool isReferableCharacter(uint64_t code)
{
    return code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Position after a numeric character reference whose "&#" ends at i, or npos. The parser reads at
// most 8 hexadecimal or 12 decimal digits.
size_t skipCharacterReference(std::string_view text, size_t i)
{
    const bool hex = i < text.size() && text[i] == 'x';
    const int base = hex ? 16 : 10;
    const size_t maxDigits = hex ? 8 : 12;
    if (hex)
        ++i;
    uint64_t code = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] != ';'; ++i, ++digits)
    {
        const char c = text[i];
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        if (value < 0 || digits == maxDigits)
            return std::string_view::npos;
        code = code * uint64_t(base) + uint64_t(value);
    }
    if (i >= text.size() || digits == 0 || !isReferableCharacter(code))
        return std::string_view::npos;
    return i + 1;
}

// Whether every '&' in text (character data or an attribute value) starts one of the five
// predefined entities or a well-formed character reference. The parser reads any other '&' up to
// the next ';' wherever that is, swallowing markup this check has already judged.
bool referencesAreSafe(std::string_view text)
{
    static constexpr std::string_view predefined[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };
    size_t i = 0;
    while ((i = text.find('&', i)) != std::string_view::npos)
    {
        size_t next = std::string_view::npos;
        for (const auto entity : predefined)
            if (startsWith(text, i, entity))
                next = i + entity.size();
        if (next == std::string_view::npos && startsWith(text, i, "&#"))
            next = skipCharacterReference(text, i + 2);
        if (next == std::string_view::npos)
            return false;
        i = next;
    }
    return true;
}

// A start tag from the '<' at i: a name, then name="value" attributes. Returns the position after
// its '>' and whether it closed itself, or npos for anything else.
size_t skipStartTag(std::string_view text, size_t i, bool& selfClosing)
{
    i = skipName(text, i + 1);
    while (i != std::string_view::npos)
    {
        i = skipSpace(text, i);
        if (i >= text.size())
            return std::string_view::npos;
        if (text[i] == '>' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>'))
        {
            selfClosing = text[i] == '/';
            return i + (selfClosing ? 2 : 1);
        }
        i = skipSpace(text, skipName(text, i));
        if (i >= text.size() || text[i] != '=')
            return std::string_view::npos;
        i = skipSpace(text, i + 1);
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return std::string_view::npos;
        const size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos)
            return std::string_view::npos;
        const auto value = text.substr(i + 1, close - i - 1);
        if (value.find('<') != std::string_view::npos || !referencesAreSafe(value))
            return std::string_view::npos;
        i = close + 1;
    }
    return i;
}

// Walks the markup counting element depth. Returns false on anything it will not hand on: tags
// must be well formed and balanced around one root, the markup is limited to elements, attributes, text, comments, CDATA
// and processing instructions in the prolog, and references to the predefined entities and characters.
bool markupIsSafe(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool rootSeen = false;
    size_t i = 0;
    size_t textStart = 0;
    while ((i = text.find('<', i)) != std::string_view::npos)
    {
        if (!referencesAreSafe(text.substr(textStart, i - textStart)))
            return false;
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
            if (--depth < 0)
                return false;
            i = skipSpace(text, skipName(text, i + 2));
            if (i >= text.size() || text[i] != '>')
                return false;
            ++i;
        }
        else
        {
            bool selfClosing = false;
            i = skipStartTag(text, i, selfClosing);
            if (i == std::string_view::npos)
                return false;
            rootSeen = true;
            if (!selfClosing && ++depth > maxDepth)
                return false;
        }
        if (i == std::string_view::npos)
            return false;
        textStart = i;
    }
    if (!referencesAreSafe(text.substr(textStart)))
        return false;
    // The framework's parser returns an element for a truncated document: require the whole.
    return rootSeen && depth == 0;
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
    // A UTF-8 byte-order mark is not part of the document.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        size -= 3;
    }
    return juce::parseXML(juce::String::fromUTF8(text, int(size)));
}

std::unique_ptr<juce::XmlElement> parseSafeXmlFile(const juce::File& file, const SafeXmlLimits& limits)
{
    const auto bytes = readRegularFile(file, limits.maxBytes);
    if (!bytes)
        return nullptr;
    return parseSafeXml(bytes->data(), bytes->size(), limits);
}
