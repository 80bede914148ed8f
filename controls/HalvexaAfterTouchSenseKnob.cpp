/*
 * Turns mouse drags and wheel turns into steps on one of the knob's three values and paints them
 * from image strips. A press, or the first event of a wheel gesture, begins a touch. That touch is
 * reported to the owner with the flag latched from Alt. The release, or the timer once the wheel
 * is quiet, ends it. User edits notify listeners with that flag, while setValues refreshes
 * silently.
 */
#include "controls/HalvexaAfterTouchSenseKnob.h"

#include "controls/RoundHalfEven.h"

HalvexaAfterTouchSenseKnob::HalvexaAfterTouchSenseKnob(HalvexaWidgetOwner* widgetOwner)
    : HalvexaScalableObject(widgetOwner)
{
    setOpaque(false);
    scaleChanged();
    setVisible(true);
}

HalvexaAfterTouchSenseKnob::~HalvexaAfterTouchSenseKnob()
{
    // Stops a timer that a wheel touch may have left running.
    stopTimer();
}

void HalvexaAfterTouchSenseKnob::notify(int what)
{
    // Walks backwards and rechecks the size, so a listener that removes itself or another during
    // its callback cannot make the loop read past the end.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked(i)->knobValueChanged(this, what, allLayers);
}

void HalvexaAfterTouchSenseKnob::setValue(double newValue, bool notifyListeners)
{
    const bool changed = newValue != value;
    if (changed)
        value = newValue;
    if (notifyListeners)
        notify(editedValue);
    if (changed)
        repaint();
}

void HalvexaAfterTouchSenseKnob::setSense(double newSense, bool notifyListeners)
{
    const bool changed = newSense != sense;
    if (changed)
        sense = newSense;
    if (notifyListeners)
        notify(editedSense);
    if (changed)
        repaint();
}

void HalvexaAfterTouchSenseKnob::setIntValue(juce::int8 newIntValue, bool notifyListeners)
{
    const bool changed = newIntValue != intValue;
    if (changed)
        intValue = newIntValue;
    if (notifyListeners)
        notify(editedIntValue);
    if (changed)
        repaint();
}

void HalvexaAfterTouchSenseKnob::setValues(double newValue, double newSense, juce::int8 newIntValue)
{
    // None of the three notifies, and each repaints only if its own value changed.
    setValue(newValue, false);
    setSense(newSense, false);
    setIntValue(newIntValue, false);
}

void HalvexaAfterTouchSenseKnob::setIntMode(bool on)
{
    intMode = on;
    repaint();
}

void HalvexaAfterTouchSenseKnob::setImageNames(const juce::String& valueStrip, const juce::String& secondStrip,
                                               const juce::String& plainStrip)
{
    // Paint uses index 0 as the value strip, 1 as the second needle and 2 as the plain knob.
    imageNames = { valueStrip, secondStrip, plainStrip };
    numFrames = knobs::stripFrames;
    scaleChanged();
}

void HalvexaAfterTouchSenseKnob::reportTouch(bool touched)
{
    if (owner != nullptr)
        owner->handleControlTouch(touched, allLayers ? 1 : 0, this);
}

// Alt is read only when a touch begins and holds until its release.
void HalvexaAfterTouchSenseKnob::beginTouch(bool altHeld)
{
    allLayers = altHeld;
    reportTouch(true);
}

void HalvexaAfterTouchSenseKnob::endTouch()
{
    reportTouch(false);
    // Cleared only after the release is reported, so the end of the touch carries the same flag as
    // its start.
    allLayers = false;
}

void HalvexaAfterTouchSenseKnob::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() && !e.mods.isRightButtonDown())
        return;
    // Drags measure from the previous event's y, starting at the press.
    lastY = e.y;
    const bool wasWheel = touch.isWheelGesture();
    if (touch.pressMouse())
        beginTouch(e.mods.isAltDown());
    if (wasWheel)
        stopTimer();
    updateFromMouse(e);
}

void HalvexaAfterTouchSenseKnob::mouseDrag(const juce::MouseEvent& e)
{
    // Only a drag that began with a press here moves the knob (it has a position to start from).
    if ((!e.mods.isLeftButtonDown() && !e.mods.isRightButtonDown()) || !touch.isHeldByMouse())
        return;
    updateFromMouse(e);
    repaint();
    lastY = e.y;
}

void HalvexaAfterTouchSenseKnob::mouseUp(const juce::MouseEvent&)
{
    if (!touch.releaseMouse())
        return;
    endTouch();
    lastY = -1;
}

void HalvexaAfterTouchSenseKnob::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Resets only the value, with notification; the sense and the integer amount stay as they are.
    setValue(defaultValue, true);
    repaint();
}

void HalvexaAfterTouchSenseKnob::applyIntStep(double step)
{
    // Each event is rounded on its own, so slow movements leave the integer where it is.
    const int delta = roundHalfEven(static_cast<float>(step * 127.0 * 0.5));
    // Clamped in int before the int8 cast, so 127 plus 1 stays 127.
    setIntValue(static_cast<juce::int8>(juce::jlimit(-128, 127, int(intValue) + delta)), true);
}

void HalvexaAfterTouchSenseKnob::applyStep(double step, bool editValue)
{
    if (editValue)
        setValue(juce::jlimit(0.0, 1.0, knobs::finiteOrZero(value) + step), true);
    else
        setSense(juce::jlimit(-1.0, 1.0, knobs::finiteOrZero(sense) + step), true);
}

void HalvexaAfterTouchSenseKnob::updateFromMouse(const juce::MouseEvent& e)
{
    const double step = knobs::dragStep(lastY - e.y, e.mods.isShiftDown());
    // Integer mode edits the amount with either button. Otherwise the left button edits the value
    // when Ctrl matches morphAssign and the sense when it doesn't, and the right button always
    // edits the sense.
    if (intMode)
        applyIntStep(step);
    else if (e.mods.isLeftButtonDown())
        applyStep(step, e.mods.isCtrlDown() == morphAssign);
    else if (e.mods.isRightButtonDown())
        applyStep(step, false);
}

void HalvexaAfterTouchSenseKnob::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Repeated events are dropped, and the first event of a gesture starts both the timer and the
    // touch.
    const auto event = touch.turnWheel(e.eventTime.toMilliseconds());
    if (event == knobs::TouchState::WheelEvent::repeated)
        return;
    if (event == knobs::TouchState::WheelEvent::starts)
    {
        startTimer(knobs::wheelTimerMs);
        beginTouch(e.mods.isAltDown());
    }
    const double step = knobs::dragStep(knobs::wheelPixels(wheel), e.mods.isShiftDown());
    if (step == 0.0)
        return;
    if (intMode)
        applyIntStep(step);
    else
        applyStep(step, e.mods.isCtrlDown() == morphAssign);
    repaint();
}

void HalvexaAfterTouchSenseKnob::timerCallback()
{
    // Any result but waiting stops the timer, and only an ended gesture ends the touch.
    const auto check = touch.checkWheel(now());
    if (check == knobs::TouchState::WheelCheck::waiting)
        return;
    stopTimer();
    if (check == knobs::TouchState::WheelCheck::ended)
        endTouch();
}

void HalvexaAfterTouchSenseKnob::paint(juce::Graphics& g)
{
    const int last = numFrames - 1;
    const double shownValue = knobs::finiteOrZero(value);
    const int valueFrame = knobs::frameIndex(shownValue, numFrames);
    const int senseFrame = knobs::frameIndex(shownValue + knobs::finiteOrZero(sense), numFrames);
    // With 129 frames, a value frame of 64 and an intValue of 100 give 164, which is drawn as the
    // last frame, 128.
    const int intFrame = juce::jlimit(0, last, valueFrame + int(intValue));
    const auto area = getLocalBounds();

    g.setOpacity(isEnabled() ? 1.0f : 0.7f);
    // The second needle is drawn last, at the value frame, over the shifted value and plain
    // strips.
    if (intMode)
    {
        knobs::drawStripFrame(g, images[0], intFrame, numFrames, area);
        knobs::drawStripFrame(g, images[2], intFrame, numFrames, area);
        knobs::drawStripFrame(g, images[1], valueFrame, numFrames, area);
        return;
    }
    knobs::drawStripFrame(g, images[0], valueFrame, numFrames, area);
    // Skipped when the sense leaves the needle on the value frame.
    if (senseFrame != valueFrame)
        knobs::drawStripFrame(g, images[1], senseFrame, numFrames, area);
}

void HalvexaAfterTouchSenseKnob::scaleChanged()
{
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = loadImage(imageNames[i], getScale(), isHiRes());
    repaint();
}
