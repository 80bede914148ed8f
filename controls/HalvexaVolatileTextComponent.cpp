#include "controls/HalvexaVolatileTextComponent.h"

HalvexaVolatileTextComponent::HalvexaVolatileTextComponent(HalvexaWidgetOwner* widgetOwner)
    : HalvexaStaticTextComponent(widgetOwner, 29)
{
    setVisible(false);
}

// The listeners are let go before hiding: the owner is being torn down too, and the controls it
// would show again may already be gone.
HalvexaVolatileTextComponent::~HalvexaVolatileTextComponent()
{
    stopTimer();
    listeners.clear();
    setVisible(false);
}

void HalvexaVolatileTextComponent::setText(const juce::String& newText)
{
    HalvexaStaticTextComponent::setText(newText);
    period = displayPeriodMs;
    setVisible(true);
    if (!pinned)
        startTimer(period);
}

void HalvexaVolatileTextComponent::setPinned(bool shouldPin)
{
    if (shouldPin == pinned)
        return;
    pinned = shouldPin;
    if (!isVisible())
        return;
    if (pinned)
        stopTimer();
    else
        startTimer(period);
}

void HalvexaVolatileTextComponent::visibilityChanged()
{
    const bool visible = isVisible();
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked(i)->volatileTextVisibilityChanged(this, visible);
}

void HalvexaVolatileTextComponent::timerCallback()
{
    setVisible(false);
    stopTimer();
}
