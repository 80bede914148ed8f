/*
 * Supplies the build's version text and its dotless form, which the update check compares.
 */
#include "editor/Version.h"

#ifndef HALVEXA_VERSION_TEXT
#error "The build defines HALVEXA_VERSION_TEXT"
#endif

juce::String getVersionText() { return HALVEXA_VERSION_TEXT; }

juce::String getVersionString() { return getVersionText().removeCharacters("."); }
