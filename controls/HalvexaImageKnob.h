#pragma once
// A film-strip control holding one value from 0 to 1: the master volume knob, and through its
// subclasses the modulation and pitch-bend wheels. Dragged with the mouse, turned with the wheel,
// reset by a double-click; listeners hear every edit, the owner every touch and release.

#include "controls/HalvexaScalableObject.h"
#include "controls/KnobGesture.h"

class HalvexaImageKnob : public juce::Component, public HalvexaScalableObject, private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void imageKnobValueChanged(HalvexaImageKnob* knob) = 0;
    };

    explicit HalvexaImageKnob(HalvexaWidgetOwner* widgetOwner);
    ~HalvexaImageKnob() override;

    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeAllInstancesOf(listener); }

    // Stores a different value (and repaints); with notify every listener hears of it, changed
    // or not.
    void setValue(double newValue, bool notify);
    double getValue() const { return value; }
    void setDefaultValue(double newDefault, bool returnToDefaultOnRelease);
    double getDefaultValue() const { return defaultValue; }

    // The base name of the strip (129 frames side by side); reloads it.
    void setImageName(const juce::String& name);

    // The clock compared with wheel event times when the wheel gesture ends.
    void setClock(knobs::Clock clock) { now = std::move(clock); }
    bool isWheelGestureActive() const { return touch.isWheelGesture(); }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void scaleChanged() override;
    // Ends the wheel gesture once the wheel has been quiet long enough (runs every 70 ms).
    void timerCallback() override;

protected:
    HalvexaImageKnob(HalvexaWidgetOwner* widgetOwner, const juce::String& stripName);

    // Turns a left-button mouse event into a value.
    virtual void updateFromMouse(const juce::MouseEvent& e);

    void setDragVertical(bool vertical) { dragVertical = vertical; }
    bool isDragVertical() const { return dragVertical; }

private:
    void reportTouch(bool touched);
    void notifyListeners();

    double value = 0.0;
    double defaultValue = 0.0;
    bool returnToDefault = false;
    int lastY = -1;
    knobs::TouchState touch;
    juce::String imageName;
    juce::Image image;
    bool dragVertical = true;
    int numFrames = knobs::stripFrames;
    juce::Array<Listener*> listeners;
    knobs::Clock now = knobs::systemClockMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexaImageKnob)
};
