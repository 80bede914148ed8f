/*
 * Toggle button drawn as an LED from three pictures that are reloaded on each scale change. Paint
 * chooses a picture by priority: blinking first, then red, then the toggle state. Blinking lasts
 * while the timer runs, and each tick flips blinkPhase.
 */
#include "controls/HalvexaLedButton.h"

HalvexaLedButton::HalvexaLedButton(HalvexaWidgetOwner* widgetOwner) : HalvexaScalableObject(widgetOwner)
{
    scaleChanged();
    setOpaque(false);
    setVisible(true);
}

HalvexaLedButton::~HalvexaLedButton()
{
    stopTimer();
}

void HalvexaLedButton::setRedState(bool red)
{
    redState = red;
    // The toggle is cleared without notification, so listeners do not hear a switch-off.
    if (red)
        setToggleState(false, juce::dontSendNotification);
    repaint();
}

void HalvexaLedButton::startBlinking()
{
    // A running blink is not restarted, so repeated starts keep the current phase and interval.
    if (!isTimerRunning())
    {
        blinkPhase = true;
        startTimer(blinkIntervalMs);
    }
    repaint();
}

void HalvexaLedButton::stopBlinking()
{
    if (isTimerRunning())
        stopTimer();
    repaint();
}

void HalvexaLedButton::mouseDown(const juce::MouseEvent& e)
{
    altDown = e.mods.isAltDown();
    juce::ToggleButton::mouseDown(e);
}

void HalvexaLedButton::paintButton(juce::Graphics& g, bool, bool)
{
    const juce::Image* shown;
    if (isTimerRunning())
        shown = blinkPhase ? &offImage : &blueImage;
    else if (redState)
        shown = &redImage;
    else
        shown = getToggleState() ? &blueImage : &offImage;
    // Nothing is drawn when the chosen picture failed to load.
    if (shown->isValid())
        g.drawImage(*shown, getLocalBounds().toFloat());
}

void HalvexaLedButton::timerCallback()
{
    blinkPhase = !blinkPhase;
    repaint();
}

void HalvexaLedButton::scaleChanged()
{
    blueImage = loadImage("led_blue", getScale(), isHiRes());
    redImage = loadImage("led_red", getScale(), isHiRes());
    offImage = loadImage("led_off", getScale(), isHiRes());
    repaint();
}
