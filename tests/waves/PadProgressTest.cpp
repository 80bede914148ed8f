// A PAD render reports its progress to whoever asks (the editor shows it inside itself) and never
// opens a window of its own, whether a display is there or not.
#include "PadTestKit.h"
#include "support/MessageLoopWait.h"
#include "support/TestHome.h"
#include "waves/pad/PadGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace padkit;

namespace
{
int visibleTopLevelWindows()
{
    int count = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (juce::TopLevelWindow::getTopLevelWindow(i)->isVisible())
            ++count;
    return count + juce::Desktop::getInstance().getNumComponents();
}
} // namespace

TEST(PadProgress, ARenderReportsItsProgressAndOpensNoWindow)
{
    ScopedTestHome home;
    EXPECT_FALSE(padGenerationProgress().has_value());
    const auto source = sourceFrom(sawCycle());
    const auto folder = home.home().getChildFile("pad");
    ASSERT_TRUE(folder.createDirectory());
    const int windowsBefore = visibleTopLevelWindows();

    std::atomic<bool> done { false };
    bool written = false;
    std::thread render([&] {
        written = generatePadWaves(folder, *source, false);
        done = true;
    });

    // While it runs, the message loop turns as an application's does and the progress is readable.
    bool seenRunning = false;
    double last = 0.0;
    while (!done)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        if (const auto progress = padGenerationProgress())
        {
            seenRunning = true;
            EXPECT_GE(*progress, 0.0);
            EXPECT_LE(*progress, 1.0);
            EXPECT_GE(*progress + 1e-9, last) << "progress went back";
            last = *progress;
        }
        EXPECT_EQ(visibleTopLevelWindows(), windowsBefore);
    }
    render.join();
    // Whatever the render posted (a window it opened, say) comes before the checks.
    ASSERT_TRUE(deliverPendingMessages());

    EXPECT_TRUE(written);
    EXPECT_TRUE(seenRunning);
    EXPECT_FALSE(padGenerationProgress().has_value());
    EXPECT_EQ(visibleTopLevelWindows(), windowsBefore);
}
