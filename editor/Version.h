#pragma once
// The program's version as the build sets it ("7.9.0"), and its compact form without dots ("790"),
// which the update check compares.

#include <juce_core/juce_core.h>

juce::String getVersionText();
juce::String getVersionString();
