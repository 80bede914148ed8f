/*
 * Mouse and wheel edits both go through setValue, clamped to 0..1, while a shared touch state
 * decides when the owner hears a touch begin or end. A left press starts a mouse touch and stops
 * any wheel gesture's timer. Each drag moves the value by the vertical distance since the last
 * event, and the release may reset the value to its default. A wheel turn starts a wheel touch and
 * a timer, and the timer callback ends that touch once the touch state reports it over.
 */
#include "controls/HalvexaImageKnob.h"

HalvexaImageKnob::HalvexaImageKnob(HalvexaWidgetOwner* widgetOwner) : HalvexaImageKnob(widgetOwner, "knob") {}

HalvexaImageKnob::HalvexaImageKnob(HalvexaWidgetOwner* widgetOwner, const juce::String& stripName)
    : HalvexaScalableObject(widgetOwner), imageName(stripName)
{
    setOpaque(false);
    scaleChanged();
    setVisible(true);
}

HalvexaImageKnob::~HalvexaImageKnob()
{
    stopTimer();
}

void HalvexaImageKnob::setValue(double newValue, bool notify)
{
    // Whether the value changed is worked out before notifying, so notify reaches listeners even
    // for an equal value, but only a real change repaints.
    const bool changed = newValue != value;
    if (changed)
        value = newValue;
    if (notify)
        notifyListeners();
    if (changed)
        repaint();
}

void HalvexaImageKnob::setDefaultValue(double newDefault, bool returnToDefaultOnRelease)
{
    defaultValue = newDefault;
    returnToDefault = returnToDefaultOnRelease;
}

void HalvexaImageKnob::setImageName(const juce::String& name)
{
    imageName = name;
    numFrames = knobs::stripFrames;
    scaleChanged();
}

void HalvexaImageKnob::notifyListeners()
{
    // A listener may remove itself while being told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked(i)->imageKnobValueChanged(this);
}

void HalvexaImageKnob::reportTouch(bool touched)
{
    if (owner != nullptr)
        owner->handleControlTouch(touched, -1, this);
}

void HalvexaImageKnob::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Read before pressMouse changes the touch state; if a wheel gesture was under way, its timer
    // is stopped so it does not keep running during the mouse touch.
    const bool wasWheel = touch.isWheelGesture();
    if (touch.pressMouse())
        reportTouch(true);
    if (wasWheel)
        stopTimer();
    // Set before updateFromMouse so the press is measured from its own position: lastY − e.y is 0.
    lastY = e.y;
    updateFromMouse(e);
}

void HalvexaImageKnob::mouseDrag(const juce::MouseEvent& e)
{
    // Only a drag that began with a press here moves the knob (it has a position to start from).
    if (!e.mods.isLeftButtonDown() || !touch.isHeldByMouse())
        return;
    updateFromMouse(e);
    repaint();
    // Updated after the value so the next drag moves only by the distance since this event: going
    // from y 50 to 44 gives 6 pixels upward.
    lastY = e.y;
}

void HalvexaImageKnob::mouseUp(const juce::MouseEvent&)
{
    // A release without a touch, or during a wheel gesture, leaves the value and the touch state
    // as they are.
    if (!touch.isTouched() || touch.isWheelGesture())
        return;
    if (returnToDefault)
    {
        // Only knobs set with returnToDefault snap back, and listeners hear it before the owner
        // hears the release.
        setValue(defaultValue, true);
        repaint();
    }
    if (touch.releaseMouse())
        reportTouch(false);
    lastY = -1;
}

void HalvexaImageKnob::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    setValue(defaultValue, true);
    repaint();
}

void HalvexaImageKnob::updateFromMouse(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Upward motion counts as positive: lastY 100 and e.y 90 give 10 pixels. Shift is passed on to
    // the step size.
    const double step = knobs::dragStep(lastY - e.y, e.mods.isShiftDown());
    // The stored value goes through finiteOrZero before the step is added, and the sum is clamped
    // to 0..1.
    setValue(juce::jlimit(0.0, 1.0, knobs::finiteOrZero(value) + step), true);
}

void HalvexaImageKnob::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The event time in milliseconds lets the touch state drop repeated events; the first event of
    // a gesture starts the quiet-period timer and reports a touch.
    const auto event = touch.turnWheel(e.eventTime.toMilliseconds());
    if (event == knobs::TouchState::WheelEvent::repeated)
        return;
    if (event == knobs::TouchState::WheelEvent::starts)
    {
        startTimer(knobs::wheelTimerMs);
        reportTouch(true);
    }
    const double step = knobs::dragStep(knobs::wheelPixels(wheel), e.mods.isShiftDown());
    // A zero step leaves the value alone and sends no notification.
    if (step == 0.0)
        return;
    setValue(juce::jlimit(0.0, 1.0, knobs::finiteOrZero(value) + step), true);
    repaint();
}

void HalvexaImageKnob::timerCallback()
{
    // While the answer is waiting the timer keeps going; any other answer stops it, and only ended
    // also reports the release to the owner.
    const auto check = touch.checkWheel(now());
    if (check == knobs::TouchState::WheelCheck::waiting)
        return;
    stopTimer();
    if (check == knobs::TouchState::WheelCheck::ended)
        reportTouch(false);
}

void HalvexaImageKnob::paint(juce::Graphics& g)
{
    g.setOpacity(isEnabled() ? 1.0f : 0.7f);
    // The value picks one of numFrames frames of the strip.
    knobs::drawStripFrame(g, image, knobs::frameIndex(value, numFrames), numFrames, getLocalBounds());
}

void HalvexaImageKnob::scaleChanged()
{
    image = loadImage(imageName, getScale(), isHiRes());
    repaint();
}
