#pragma once
// One processor for a whole fuzz run (building one reads the data folder under HOME and builds
// tables), with JUCE initialised, and the state it starts from, restored before every input so
// that each input meets the same processor.

#include "processor/CHalvexa.h"

#include <juce_events/juce_events.h>

#include <memory>

struct FuzzProcessor
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<CHalvexa> synth;
    juce::MemoryBlock startState;

    FuzzProcessor()
        : synth(std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost))
    {
        synth->getStateInformation(startState);
    }

    CHalvexa& fresh()
    {
        synth->setStateInformation(startState.getData(), int(startState.getSize()));
        synth->allSoundOff();
        return *synth;
    }
};

inline FuzzProcessor& fuzzProcessor()
{
    static FuzzProcessor processor;
    return processor;
}
