#pragma once
// The printing on the panel pictures, from the editor's layout and legend tables: section frames
// and titles, glass windows, preset marks and the labels of the controls.

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// On "gui", in editor units (890 × 400).
void printPanel(juce::Graphics& g);
// On a lower panel's picture, in its own units (308 × 62); page as the editor's panelPage
// (0 delay, 1 gate, 2 modulation sequencer, 3 wave).
void printLowerPanel(juce::Graphics& g, int page);
} // namespace artwork
