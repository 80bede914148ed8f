#pragma once
// Saves a controller assignment learned on the audio thread from the message thread. Armed when
// MIDI learn is armed, it polls until its save function reports that it wrote the map.

#include <juce_events/juce_events.h>

#include <functional>

class MidiLearnSaver : private juce::Timer
{
public:
    // save runs on the message thread and returns true once it has saved a learned map.
    explicit MidiLearnSaver(std::function<bool()> save) : saveLearned(std::move(save)) {}
    ~MidiLearnSaver() override { stopTimer(); }

    // Message thread.
    void arm() { startTimer(kPollMs); }
    bool isPolling() const { return isTimerRunning(); }
    // One poll, as the timer makes it: saves, and stops polling once the map was written.
    void poll()
    {
        if (saveLearned())
            stopTimer();
    }

private:
    static constexpr int kPollMs = 100;

    void timerCallback() override { poll(); }

    std::function<bool()> saveLearned;

    JUCE_DECLARE_NON_COPYABLE(MidiLearnSaver)
};
