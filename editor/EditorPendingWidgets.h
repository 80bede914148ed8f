#pragma once
// The look-and-feel and the tutorial slide show, with stand-ins while they are not yet part of the
// library: the editor builds and lays out either way.

#include "controls/HalvexaScalableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if __has_include("controls/HalvexaLookAndFeel.h")
#include "controls/HalvexaLookAndFeel.h"
#else
class HalvexaLookAndFeel : public juce::LookAndFeel_V4, public HalvexaScalableObject
{
public:
    explicit HalvexaLookAndFeel(float initialScale = 1.0f) { setScale(initialScale, false); }
    void setSkinName(const juce::String&) {}
};
#endif

#if __has_include("controls/HalvexaTutorialComponent.h")
#include "controls/HalvexaTutorialComponent.h"
#else
class HalvexaTutorialComponent : public juce::Component, public HalvexaScalableObject
{
public:
    explicit HalvexaTutorialComponent(HalvexaWidgetOwner* widgetOwner) : HalvexaScalableObject(widgetOwner) {}
};
#endif
