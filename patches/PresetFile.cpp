#include "patches/PresetFile.h"

#include "core/util/StdFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace
{
constexpr int kMaxNesting = 32;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = uint8_t(text[i]);
        int extra = 0;
        uint32_t low = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, low = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, low = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, low = 0x10000;
        else
            return false;
        if (text.size() - i <= size_t(extra))
            return false;
        uint32_t code = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            const auto b = uint8_t(text[i + size_t(k)]);
            if ((b & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (b & 0x3Fu);
        }
        if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

// Structural checks before parsing: the framework's parser recurses once per level of nesting,
// would expand entities declared in a DOCTYPE, returns an element for a truncated document and
// loops for ever on a processing instruction followed by text inside an element. A
// rough scan is enough: it may refuse odd but harmless documents, never pass a deep, truncated or
// unbalanced one.
bool isAcceptableXmlText(std::string_view text)
{
    if (text.size() > kPresetFileMaxBytes || text.find('\0') != std::string_view::npos)
        return false;
    if (!isValidUtf8(text))
        return false;
    int depth = 0;
    size_t i = 0;
    bool hasRoot = false;
    // False when the end is missing: a truncated document.
    auto skipPast = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
        return at != std::string_view::npos;
    };
    while (i < text.size())
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (startsWith(text, i, "<!--"))
        {
            if (!skipPast("-->"))
                return false;
        }
        else if (startsWith(text, i, "<![CDATA["))
        {
            if (!skipPast("]]>"))
                return false;
        }
        else if (startsWith(text, i, "<!"))
            return false;
        else if (startsWith(text, i, "<?"))
        {
            if (!skipPast("?>"))
                return false;
        }
        else if (startsWith(text, i, "</"))
        {
            if (--depth < 0 || !skipPast(">"))
                return false;
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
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
            if (j == text.size())
                return false;
            // Processing instructions only before the root: inside an element, one followed by
            // text sends the framework's parser round in an endless loop. Its reading of a tag
            // differs from this scan's, so "<?" anywhere after the root's start is refused.
            if (!hasRoot && text.find("<?", i) != std::string_view::npos)
                return false;
            hasRoot = true;
            if (text[j - 1] != '/' && ++depth > kMaxNesting)
                return false;
            i = j + 1;
        }
    }
    return hasRoot && depth == 0;
}
} // namespace

juce::MemoryBlock presetFileBytes(const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    element.writeTo(out, juce::XmlElement::TextFormat());
    return out.getMemoryBlock();
}

bool writePresetFile(const juce::File& file, const juce::XmlElement& element)
{
    const auto bytes = presetFileBytes(element);
    return replaceFileAtomically(file, bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parsePresetText(const char* text, size_t size)
{
    if (text == nullptr || !isAcceptableXmlText(std::string_view(text, size)))
        return nullptr;
    // createStringFromData drops a byte-order mark.
    return juce::parseXML(juce::String::createStringFromData(text, int(size)));
}

std::unique_ptr<juce::XmlElement> readPresetFile(const juce::File& file)
{
    std::error_code error;
    const std::filesystem::path path(file.getFullPathName().toStdString());
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kPresetFileMaxBytes)
        return nullptr;
    juce::MemoryBlock bytes;
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return nullptr;
    // Read at most one byte beyond the cap, in case the file grew meanwhile.
    in.readIntoMemoryBlock(bytes, static_cast<juce::int64>(kPresetFileMaxBytes + 1));
    return parsePresetText(static_cast<const char*>(bytes.getData()), bytes.getSize());
}
