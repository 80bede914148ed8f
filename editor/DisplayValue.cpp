#include "editor/DisplayValue.h"

#include <cmath>
#include <limits>

juce::String formatDisplayValue(float value)
{
    if (!std::isfinite(value))
        return "0.000";
    // Beyond the int range the integer part is printed whole.
    if (std::abs(value) >= 2.0e9f)
        return juce::String(static_cast<double>(value), 0);
    const int integerPart = static_cast<int>(value);
    // Negative values count as one digit, however long their integer part.
    int digits = 1;
    for (int rest = integerPart; rest >= 10; rest /= 10)
        ++digits;
    const int places = std::max(0, (value > 0.1f ? 3 : 4) - digits);
    if (places == 0)
        return juce::String(integerPart);
    return juce::String(static_cast<double>(value), places);
}
