#pragma once
// A sheet per size step that puts the generated images together as the widgets will draw them
// (knob frames, the second needle, wheels, digits, text, gate bars, LEDs, keys), for looking at.

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace artwork
{
// find(base name, step) returns the image drawn for that step.
juce::Image renderPreviewSheet(int step, const std::function<juce::Image(const juce::String&, int)>& find);
} // namespace artwork
