#pragma once
// An editor on a processor whose reads can run a test's code in the middle of a refresh, and spies
// that count every notification a refresh must not send: clicks and state messages of the buttons,
// the knobs' and step editors' listener calls, and what the host hears.

#include "editor/CHalvexaEditor.h"
#include "processor/ProcessWide.h"
#include "support/HostEventSpy.h"
#include "support/TestHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

namespace refreshtest
{
// The processor with hooks in two of the reads the editor makes while it refreshes.
class HookedSynth : public CHalvexa
{
public:
    // Runs after the value is read (once armed, then disarms itself).
    std::function<void(int index)> afterParameterRead;
    std::function<void()> afterProgramNameRead;

    float getParameter(int index) override
    {
        const float v = CHalvexa::getParameter(index);
        if (auto hook = std::exchange(afterParameterRead, nullptr))
            hook(index);
        return v;
    }

    const juce::String getProgramName(int index) override
    {
        auto name = CHalvexa::getProgramName(index);
        if (auto hook = std::exchange(afterProgramNameRead, nullptr))
            hook();
        return name;
    }
};

struct RefreshRig
{
    ScopedTestHome home;
    std::unique_ptr<HookedSynth> synth;
    std::unique_ptr<CHalvexaEditor> editor;

    // prepareHome runs before the processor exists (bank files, for instance).
    explicit RefreshRig(std::function<void(const ScopedTestHome&)> prepareHome = {})
    {
        if (prepareHome)
            prepareHome(home);
        synth = std::make_unique<HookedSynth>();
        processWide().settings.guiScale = 0;
        synth->physicalPixelScale = 1.0f;
        editor = std::make_unique<CHalvexaEditor>(*synth);
    }

    ~RefreshRig()
    {
        editor.reset();
        synth.reset();
    }

    CLayer& layer(int k) { return synth->getCurrentProgramRecord().layers[k]; }
    void editLayer(int k) { synth->getBank().globals.editLayer = uint8_t(k); }
};

// A left-button press or release at the middle of a control.
inline juce::MouseEvent pressOn(juce::Component& component)
{
    const juce::Point<float> at(float(component.getWidth()) / 2.0f, float(component.getHeight()) / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, at, now, 1, false);
}

class NotificationSpy : public juce::Button::Listener,
                        public HalvexaAfterTouchSenseKnob::Listener,
                        public HalvexaImageKnob::Listener,
                        public HalvexaGateComponent::Listener
{
public:
    int buttonMessages = 0;
    int knobMessages = 0;
    int stepMessages = 0;
    hosttest::HostEventSpy hostEvents;

    // Listens to every control of the editor and to the processor's host side.
    void attach(CHalvexaEditor& editor, CHalvexa& synth)
    {
        for (auto* child : editor.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*>(child))
                button->addListener(this);
            if (auto* knob = dynamic_cast<HalvexaAfterTouchSenseKnob*>(child))
                knob->addListener(this);
            if (auto* knob = dynamic_cast<HalvexaImageKnob*>(child))
                knob->addListener(this);
            if (auto* steps = dynamic_cast<HalvexaGateComponent*>(child))
                steps->addListener(this);
        }
        synth.addListener(&hostEvents);
        host = &synth;
    }

    ~NotificationSpy() override
    {
        if (host != nullptr)
            host->removeListener(&hostEvents);
    }

    int hostMessages() const { return int(hostEvents.events.size()); }
    int total() const { return buttonMessages + knobMessages + stepMessages + hostMessages(); }

    void buttonClicked(juce::Button*) override { ++buttonMessages; }
    void buttonStateChanged(juce::Button*) override { ++buttonMessages; }
    void knobValueChanged(HalvexaAfterTouchSenseKnob*, int, bool) override { ++knobMessages; }
    void imageKnobValueChanged(HalvexaImageKnob*) override { ++knobMessages; }
    void gateStepChanged(HalvexaGateComponent*, int) override { ++stepMessages; }
    void gateStepHovered(HalvexaGateComponent*, int) override {}

private:
    CHalvexa* host = nullptr;
};
} // namespace refreshtest
