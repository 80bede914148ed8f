#pragma once
// A layer selector: the horizontal button that can be highlighted in blue and remembers whether
// Alt was held at its last click.

#include "controls/HalvexaImageButton.h"

class HalvexaHorizontalHighlightButton : public HalvexaImageButton
{
public:
    HalvexaHorizontalHighlightButton(HalvexaWidgetOwner* widgetOwner, int buttonIndex);

    // Reloads the pictures only when the state changes.
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted; }
    int getIndex() const { return index; }
    bool wasAltClick() const { return altClick; }

    void scaleChanged() override;

protected:
    using HalvexaImageButton::clicked;
    void clicked(const juce::ModifierKeys& modifiers) override;

private:
    bool highlighted = false;
    int index;
    bool altClick = false;
};
