#pragma once
// The knob of a continuous layer parameter. One knob edits three values of its parameter: the
// value (0..1), the sense or morph depth (−1..1) and the signed aftertouch amount. The mouse
// button, Ctrl, the editor's morph-assign mode and its integer (aftertouch) mode decide which;
// Alt held when a touch begins asks for the edit on all four layers for the whole touch.

#include "controls/HalvexaScalableObject.h"
#include "controls/KnobGesture.h"

#include <array>

class HalvexaAfterTouchSenseKnob : public juce::Component, public HalvexaScalableObject, private juce::Timer
{
public:
    enum What
    {
        editedValue = 0,
        editedSense = 1,
        editedIntValue = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // what: 0 value, 1 sense, 2 integer value; allLayers as latched at the touch.
        virtual void knobValueChanged(HalvexaAfterTouchSenseKnob* knob, int what, bool allLayers) = 0;
    };

    explicit HalvexaAfterTouchSenseKnob(HalvexaWidgetOwner* widgetOwner);
    ~HalvexaAfterTouchSenseKnob() override;

    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeAllInstancesOf(listener); }

    // Each stores a different value (and repaints); with notify the listeners hear of it, changed
    // or not.
    void setValue(double newValue, bool notify);
    void setSense(double newSense, bool notify);
    void setIntValue(juce::int8 newIntValue, bool notify);
    // The three at once, without notification (refresh from the program).
    void setValues(double newValue, double newSense, juce::int8 newIntValue);

    double getValue() const { return value; }
    double getSense() const { return sense; }
    juce::int8 getIntValue() const { return intValue; }
    void setDefaultValue(double newDefault) { defaultValue = newDefault; }
    double getDefaultValue() const { return defaultValue; }
    void setMorphAssign(bool on) { morphAssign = on; }
    bool getMorphAssign() const { return morphAssign; }
    void setIntMode(bool on);
    bool getIntMode() const { return intMode; }
    bool isTouched() const { return touch.isTouched(); }
    bool isAllLayers() const { return allLayers; }

    // The value needle, the translucent second needle and the plain knob (129 frames each).
    void setImageNames(const juce::String& valueStrip, const juce::String& secondStrip, const juce::String& plainStrip);

    void setClock(knobs::Clock clock) { now = std::move(clock); }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void scaleChanged() override;
    // Ends a wheel touch once the wheel has been quiet long enough (runs every 70 ms).
    void timerCallback() override;

protected:
    virtual void updateFromMouse(const juce::MouseEvent& e);

private:
    void beginTouch(bool altHeld);
    void endTouch();
    void reportTouch(bool touched);
    void notify(int what);
    void applyStep(double step, bool editValue);
    void applyIntStep(double step);

    knobs::TouchState touch;
    double value = 0.0;
    double defaultValue = 0.0;
    double sense = 0.0;
    bool morphAssign = false;
    juce::int8 intValue = 0;
    bool intMode = false;
    bool allLayers = false;
    int lastY = -1;
    std::array<juce::String, 3> imageNames { "knob_ab_blue", "knob_alpha", "knob" };
    std::array<juce::Image, 3> images;
    int numFrames = knobs::stripFrames;
    juce::Array<Listener*> listeners;
    knobs::Clock now = knobs::systemClockMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexaAfterTouchSenseKnob)
};
