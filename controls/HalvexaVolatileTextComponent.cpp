#include "controls/HalvexaVolatileTextComponent.h"

HalvexaVolatileTextComponent::HalvexaVolatileTextComponent(HalvexaWidgetOwner* widgetOwner)
    : HalvexaStaticTextComponent(widgetOwner, 29)
{
    setVisible(false);
}

HalvexaVolatileTextComponent::~HalvexaVolatileTextComponent()
{
    stopTimer();
    setVisible(false);
    listeners.clear();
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
