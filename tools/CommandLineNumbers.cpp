/*
 * Turns the text given for a command-line option into a whole or decimal number inside given
 * limits, or into a message that names the option, what it takes and the text it was given. Both
 * takers first check that the text is plain digits, with a leading "-" allowed only when the low
 * limit is negative and one "." allowed only for decimals. They then parse it with
 * std::from_chars, which must use up the whole text, and check the limits. So "+5", " 5" and "1e3"
 * are refused.
 */
#include "tools/CommandLineNumbers.h"

#include "core/util/Utf8Text.h"

#include <charconv>
#include <string>

namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one "." among them and at least one digit, after an optional "-".
bool isPlainDecimal(std::string_view text, bool allowPoint, bool allowMinus)
{
    // The minus is stripped only when it is allowed, so "-" alone leaves no digit and is refused,
    // and so is ".".
    if (allowMinus && !text.empty() && text.front() == '-')
        text.remove_prefix(1);
    bool digit = false, point = false;
    for (const char c : text)
    {
        if (isDigit(c))
            digit = true;
        else if (c == '.' && allowPoint && !point)
            point = true;
        else
            return false;
    }
    // "5." and ".5" pass this check: it only needs some digit.
    return digit;
}

juce::String quoted(std::string_view text)
{
    // The text may be any bytes; the message carries them as valid UTF-8.
    return "\"" + stringFromUntrustedUtf8(text.data(), text.size()) + "\"";
}

// Example: option "--seconds", allowed "a number from 0 to 600", text abc gives: --seconds takes a
// number from 0 to 600, not "abc".
juce::String refusal(std::string_view option, const juce::String& allowed, std::string_view text)
{
    return juce::String(std::string(option)) + " takes " + allowed + ", not " + quoted(text);
}

juce::String formatLimit(double value)
{
    // Limits are written as they are typed: "600", "0.5".
    return juce::String(value, 6).trimCharactersAtEnd("0").trimCharactersAtEnd(".");
}
} // namespace

// (0, 1) gives "0 or 1", (1, 3) gives "1, 2 or 3" and (1, 16) gives "a whole number from 1 to 16".
juce::String allowedWholeNumbers(int low, int high)
{
    if (high - low == 1)
        return juce::String(low) + " or " + juce::String(high);
    if (high - low == 2)
        return juce::String(low) + ", " + juce::String(low + 1) + " or " + juce::String(high);
    return "a whole number from " + juce::String(low) + " to " + juce::String(high);
}

bool takeWholeNumber(std::string_view option, std::string_view text, int low, int high, int& out, juce::String& why)
{
    int value = 0;
    const char* end = text.data() + text.size();
    if (isPlainDecimal(text, false, low < 0))
    {
        // Digits that overflow an int set ec to an error, so a long number is refused rather than
        // wrapped.
        const auto parsed = std::from_chars(text.data(), end, value);
        if (parsed.ec == std::errc() && parsed.ptr == end && value >= low && value <= high)
        {
            out = value;
            return true;
        }
    }
    // out is left untouched when the text is refused; only why is written.
    why = refusal(option, allowedWholeNumbers(low, high), text);
    return false;
}

bool takeDecimalNumber(std::string_view option, std::string_view text, double low, double high, double& out,
                       juce::String& why)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    if (isPlainDecimal(text, true, low < 0.0))
    {
        // fixed format takes no exponent, just as the check above allows none.
        const auto parsed = std::from_chars(text.data(), end, value, std::chars_format::fixed);
        if (parsed.ec == std::errc() && parsed.ptr == end && value >= low && value <= high)
        {
            out = value;
            return true;
        }
    }
    why = refusal(option, "a number from " + formatLimit(low) + " to " + formatLimit(high), text);
    return false;
}
