/*
 * Converts preset attribute numbers with std::to_chars and std::from_chars, which never read the
 * locale; the local helpers only skip leading white space.
 */
#include "patches/PresetValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view skipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return text.substr(i);
}
} // namespace

std::string formatPresetFloat(float value)
{
    char buffer[64];
    // General format with precision 6 matches "%g", so 1000000 gives "1e+06"; "0" is returned only
    // if to_chars reports an error.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 6);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

float parsePresetFloat(std::string_view text)
{
    text = skipSpace(text);
    // from_chars rejects a leading '+', so it is dropped here; a second sign after it, as in
    // "+-5", would then parse as negative, so that gives 0.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return 0.0f;
    }
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The negated comparison also catches NaN, and values beyond float's range, such as 1e39 or
    // inf, give 0 instead of an out-of-range conversion.
    if (r.ec != std::errc() || !(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return 0.0f;
    return float(value);
}

int32_t parsePresetInt(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint32_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        // Unsigned arithmetic wraps modulo 2^32, so "-1" becomes 0xFFFFFFFF and converts back to
        // -1.
        value = value * 10u + uint32_t(c - '0');
    }
    if (negative)
        value = 0u - value;
    return int32_t(value);
}
