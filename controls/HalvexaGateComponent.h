#pragma once
// The row of 32 sequencer steps, drawn as bars: either on/off gate steps or modulation values.
// Steps are painted with the mouse, nudged with the wheel, typed in a dialog (modulation steps) or
// drawn at random from transition tables. Listeners hear of each changed and each hovered step;
// the step the sequencer plays is marked while a note is held.

#include "processor/DialogRunner.h"
#include "controls/HalvexaScalableObject.h"

#include <array>
#include <memory>

class HalvexaGateComponent : public juce::Component, public HalvexaScalableObject, private juce::Timer
{
public:
    static constexpr int numSteps = 32;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void gateStepChanged(HalvexaGateComponent* gate, int step) = 0;
        virtual void gateStepHovered(HalvexaGateComponent* gate, int step) = 0;
    };

    HalvexaGateComponent(HalvexaWidgetOwner* widgetOwner, bool onOffGate);
    ~HalvexaGateComponent() override;

    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeAllInstancesOf(listener); }

    int getNumSteps() const { return numSteps; }
    bool isOnOffGate() const { return onOffSteps; }
    float getStepValue(int step) const;
    // Stores a different value, tells the listeners when notify is set, repaints that column.
    void setStepValue(int step, float newValue, bool notify);
    void setFineDrag(bool on) { fineDrag = on; }

    // Draws a new pattern of 0s and 1s from transition table 0, 1 or 2.
    void randomizePattern(int style);
    // One step of the pattern walk: the state that r (0..1) reaches from state in the table of
    // style, or −1 when the row's probabilities add up to less than r.
    static int nextPatternState(int style, int state, float r);

    // The step under a point of the component (0..31).
    int stepAt(int x) const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void paint(juce::Graphics& g) override;
    void scaleChanged() override;
    // Repaints every 5 ms so that the playing step moves.
    void timerCallback() override;

    // The value dialog of a modulation step (right-click, or Ctrl+click).
    void openValueDialog(int step);
    // The dialog's answer: a finite number from 0 to 60 sets the step; anything else changes
    // nothing. False when the text was refused.
    bool applyDialogText(int step, const juce::String& text);

private:
    void changeStepValue(int step, float newValue);
    void notifyChanged(int step);
    juce::Rectangle<int> columnBounds(int step) const;
    juce::Rectangle<int> repaintColumn(int step) const;

    juce::Image background;
    juce::Image image;
    std::array<float, numSteps> steps {};
    const bool onOffSteps;
    int lastChangedStep = -1;
    int lastY = 0;
    int anchorStep = -1;
    int lastStep = -1;
    bool fineDrag = false;
    juce::Array<Listener*> listeners;
    // The runner of an open value dialog, told to close it when the component goes.
    halvexa::DialogRunner* dialogRunner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexaGateComponent)
};
