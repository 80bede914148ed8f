#pragma once
// What the editor's widgets need from the window that owns them. The editor implements it; tests
// use small fakes, so every widget can be built and exercised on its own.

#include <juce_core/juce_core.h>

class HalvexaWidgetOwner
{
public:
    virtual ~HalvexaWidgetOwner() = default;

    // Full path of the selected skin folder; empty for the built-in images.
    virtual juce::String getSkinPath() const = 0;
};
