#pragma once
// The text of the value readout: about four significant digits, fewer decimals as the integer part
// grows ("0.050", "0.50", "12.3", "123").

#include <juce_core/juce_core.h>

juce::String formatDisplayValue(float value);
