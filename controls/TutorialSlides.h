#pragma once
// The slides of the MIDI controller help ("Help/CC" in the user data folder), drawn from the
// built-in controller map: an introduction, then every control and panel button with its default
// controller number. Installed when the folder holds no slide, so edited slides are kept.

#include "core/midi/MidiMapNames.h"

#include <juce_graphics/juce_graphics.h>

namespace halvexa::tutorial
{
// Slides are drawn at twice the editor's 890 × 400, so they stay sharp when the editor is enlarged.
constexpr int kSlideWidth = 1780;
constexpr int kSlideHeight = 800;

int controllerSlideCount();
// The text a slide shows for an entry of the built-in controller map (a control, or a panel
// button when button is true).
juce::String entryText(const MidiMapName& entry, bool button);
juce::Image renderControllerSlide(int index);

// Writes the controller slides into folder ("01.png" ...) unless it already holds a PNG file.
// False when a slide could not be written.
bool installControllerSlides(const juce::File& folder);
} // namespace halvexa::tutorial
