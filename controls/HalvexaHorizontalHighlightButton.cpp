/*
 * Horizontal picture button with a highlight state: setHighlighted swaps the normal picture
 * through scaleChanged, and clicked records Alt before passing the click on.
 */
#include "controls/HalvexaHorizontalHighlightButton.h"

HalvexaHorizontalHighlightButton::HalvexaHorizontalHighlightButton(HalvexaWidgetOwner* widgetOwner, int buttonIndex)
    : HalvexaImageButton(widgetOwner), index(buttonIndex)
{
    scaleChanged();
    setVisible(true);
}

void HalvexaHorizontalHighlightButton::setHighlighted(bool on)
{
    if (on == highlighted)
        return;
    highlighted = on;
    scaleChanged();
}

void HalvexaHorizontalHighlightButton::clicked(const juce::ModifierKeys& modifiers)
{
    altClick = modifiers.isAltDown();
    HalvexaImageButton::clicked(modifiers);
}

void HalvexaHorizontalHighlightButton::scaleChanged()
{
    // Only the normal picture depends on the highlight; both states share the pressed picture.
    showImages(load(highlighted ? "btn_horz_blue" : "btn_horz_normal"), load("btn_horz_pressed"));
}
