// The framework dialogs: a text prompt closed for its asker goes away without answering, while
// other prompts stay.

#include "processor/DialogRunner.h"
#include "support/MessageLoopWait.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Two prompts are open, one from each requester. Closing one requester's dialogs removes its
// prompt from the modal stack without calling its callback.
TEST(JuceDialogRunner, PromptsClosedForTheirAskerNeverAnswer)
{
    halvexa::JuceDialogRunner runner;
    int asker = 0, other = 0;
    int askerAnswers = 0, otherAnswers = 0;
    halvexa::TextRequest request;
    request.title = "Mod Value (0 - 60)";
    request.fieldName = "modValueInput";
    // closeDialogsOf uses the requester pointer to decide which prompts to close.
    request.requester = &asker;
    runner.askText(request, [&](bool, juce::String) { ++askerAnswers; });
    request.requester = &other;
    runner.askText(request, [&](bool, juce::String) { ++otherAnswers; });
    auto& modal = *juce::ModalComponentManager::getInstance();
    ASSERT_EQ(modal.getNumModalComponents(), 2);

    runner.closeDialogsOf(&asker);
    // The prompt goes away only after queued messages are delivered.
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(modal.getNumModalComponents(), 1);
    EXPECT_EQ(askerAnswers, 0);
    EXPECT_EQ(otherAnswers, 0);

    // A null requester closes nothing.
    runner.closeDialogsOf(nullptr);
    EXPECT_EQ(modal.getNumModalComponents(), 1);
    // Closing the remaining prompt with result 2 answers its own callback once.
    modal.getModalComponent(0)->exitModalState(2);
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(otherAnswers, 1);
    EXPECT_EQ(askerAnswers, 0);
}
