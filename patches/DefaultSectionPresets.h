#pragma once
// The default preset of every section kind, "Presets/Layer/<KIND>.xml": the kind's settings of an
// initialised layer. The section menus offer "Edit" (reset, save, copy) only for kinds whose
// default exists, so missing ones are written; existing files are never replaced.

#include <juce_core/juce_core.h>

// The "settings" element of kind's default; null for a kind out of range.
std::unique_ptr<juce::XmlElement> makeDefaultSectionPreset(int kind);

// Writes the defaults missing from presetsFolder/"Layer" (the folder is created when needed).
void installDefaultSectionPresets(const juce::File& presetsFolder);
