#pragma once
// The mixin through which the editor, its look-and-feel and every widget receive the GUI scale and
// the high-resolution flag, and the loader of the images drawn at that scale: from the selected
// skin folder when it has them, otherwise from the set compiled into the program.

#include "controls/WidgetOwner.h"

#include <juce_graphics/juce_graphics.h>

class HalvexaScalableObject
{
public:
    explicit HalvexaScalableObject(HalvexaWidgetOwner* widgetOwner = nullptr) : owner(widgetOwner) {}
    virtual ~HalvexaScalableObject() = default;

    // Stores both and calls scaleChanged when either differs from what is stored.
    void setScale(float newScale, bool newHiRes);
    float getScale() const { return scale; }
    bool isHiRes() const { return hiRes; }

    // Reload images at the current scale and repaint.
    virtual void scaleChanged() {}

    // The image of base name at a scale: the skin's file of that step (or its step-20 file), else
    // the embedded resource. Invalid when neither exists.
    juce::Image loadImage(const juce::String& name, float imageScale, bool imageHiRes) const;
    // Whether the skin in force has the step-40 file of name (always true for the embedded set).
    bool hasHiResSkinImage(const juce::String& name) const;

    // The size step of a scale: truncate(10 × scale), doubled on a high-resolution display.
    static int sizeStep(float imageScale, bool imageHiRes);

protected:
    HalvexaWidgetOwner* owner = nullptr;

private:
    // The selected skin folder when it names an existing directory.
    juce::File skinFolder() const;

    float scale = 1.0f;
    bool hiRes = false;
};

// The PNG bytes of an embedded resource by name ("knob_10x_png"); null and size 0 when the name is
// not in the set.
const void* getEmbeddedResource(const char* resourceName, int& size);
