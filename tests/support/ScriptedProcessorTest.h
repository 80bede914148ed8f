#pragma once
// The common ground of the fixtures that drive commands showing dialogs: a processor in its own
// data folder whose dialogs are answered by a script.

#include "processor/CHalvexa.h"
#include "support/ScriptedDialogs.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

class ScriptedProcessorTest : public ::testing::Test
{
protected:
    ScopedTestHome home;
    ScriptedDialogs dialogs;  // declared first: it outlives the processor that points at it
    std::unique_ptr<CHalvexa> synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                                 juce::PluginHostType::UnknownHost);

    ScriptedProcessorTest() { synth->setDialogRunner(&dialogs); }
    // A test may have let its processor go already.
    ~ScriptedProcessorTest() override
    {
        if (synth != nullptr)
            synth->setDialogRunner(nullptr);
    }
};
