#include "core/util/Utf8Text.h"

#include "core/util/Utf8Prefix.h"

namespace
{
struct Lead
{
    size_t length = 0;                    // 0: the byte cannot start a sequence
    unsigned char lo = 0x80, hi = 0xBF;   // allowed range of the second byte
};

Lead leadOf(unsigned char b0)
{
    if (b0 < 0x80)
        return { 1 };
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return { 2 };
    if (b0 >= 0xE0 && b0 <= 0xEF)
        return { 3, b0 == 0xE0 ? (unsigned char) 0xA0 : (unsigned char) 0x80,    // overlong
                 b0 == 0xED ? (unsigned char) 0x9F : (unsigned char) 0xBF };  // surrogates
    if (b0 >= 0xF0 && b0 <= 0xF4)
        return { 4, b0 == 0xF0 ? (unsigned char) 0x90 : (unsigned char) 0x80,    // overlong
                 b0 == 0xF4 ? (unsigned char) 0x8F : (unsigned char) 0xBF };  // above U+10FFFF
    return {};
}

// Bytes at p that belong to one sequence as far as it is well-formed. complete tells whether they
// make a whole character; otherwise they are the maximal invalid subpart (at least one byte).
size_t sequenceAt(const unsigned char* p, size_t available, bool& complete)
{
    const Lead lead = leadOf(p[0]);
    complete = lead.length == 1;
    if (lead.length <= 1)
        return 1;
    if (available < 2 || p[1] < lead.lo || p[1] > lead.hi)
        return 1;
    size_t n = 2;
    while (n < lead.length && n < available && (p[n] & 0xC0) == 0x80)
        ++n;
    complete = n == lead.length;
    return n;
}

constexpr const char kReplacement[] = "\xEF\xBF\xBD";
} // namespace

bool isValidUtf8(const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size;)
    {
        bool complete = false;
        i += sequenceAt(p + i, size - i, complete);
        if (!complete)
            return false;
    }
    return true;
}

std::string toValidUtf8(const char* data, size_t size)
{
    std::string out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size;)
    {
        bool complete = false;
        const size_t n = sequenceAt(p + i, size - i, complete);
        if (complete)
            out.append(data + i, n);
        else
            out += kReplacement;
        i += n;
    }
    return out;
}

std::string toValidUtf8Prefix(const char* data, size_t size, size_t maxBytes)
{
    std::string text = toValidUtf8(data, size);
    cutUtf8(text, maxBytes);
    return text;
}

juce::String stringFromUntrustedUtf8(const char* data, size_t size)
{
    const auto text = toValidUtf8(data, size);
    return juce::String::fromUTF8(text.data(), int(text.size()));
}
