#pragma once
// Numbers given to the developer tools on their command lines. A number is taken only when the
// whole text is one plain decimal number inside the option's range: "abc", "6.9e1", "2abc", "0x10"
// or " 5" are refused with a message that names the option and what it takes, never read as some
// other number.

#include <juce_core/juce_core.h>

#include <string_view>

// A whole number: an optional "-" (only when low is negative) and decimal digits, in low..high.
// On refusal, why says "<option> takes <allowed>, not "<text>"".
bool takeWholeNumber(std::string_view option, std::string_view text, int low, int high, int& out, juce::String& why);

// A number in plain decimal notation ("2", "0.25", ".5", "-1.5"), in low..high.
bool takeDecimalNumber(std::string_view option, std::string_view text, double low, double high, double& out,
                       juce::String& why);

// What an option taking whole numbers allows: "0, 1 or 2" for up to three values, otherwise
// "a whole number from 0 to 127".
juce::String allowedWholeNumbers(int low, int high);
