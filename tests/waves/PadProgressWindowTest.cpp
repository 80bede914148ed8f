// The PAD progress window: launched without blocking on the message thread, it watches a generation
// and closes itself when the generation has finished.
#include "waves/pad/PadProgress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
void deliverPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync([&delivered] { delivered = true; });
    while (!delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

int progressWindows()
{
    int count = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* w = juce::TopLevelWindow::getTopLevelWindow(i); w->isVisible() && w->getName() == "Generating PAD Waveforms")
            ++count;
    return count;
}
} // namespace

TEST(PadProgressWindow, ShowsWhileRunningAndClosesWhenFinished)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    auto generation = std::make_shared<PadGeneration>();
    launchPadProgressWindow(generation);
    EXPECT_EQ(progressWindows(), 0);  // nothing shown before the message thread gets to it
    deliverPendingMessages();
    EXPECT_EQ(progressWindows(), 1);

    generation->progress = 0.5;
    generation->finished.signal();
    for (int i = 0; i < 2000 && progressWindows() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(progressWindows(), 0);

    // A generation that has finished before the message thread looks shows no window.
    auto done = std::make_shared<PadGeneration>();
    done->finished.signal();
    launchPadProgressWindow(done);
    deliverPendingMessages();
    EXPECT_EQ(progressWindows(), 0);
}
