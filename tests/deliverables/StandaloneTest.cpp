// The standalone program starts with no sound card (the test run provides a display), is still up
// once its window shows, and quits cleanly when asked to.

#include "StandaloneDriver.h"
#include "support/EventWait.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST(Standalone, StartsAndStaysUp)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    ASSERT_TRUE(haveXdotool()) << "xdotool is missing (scripts/deps.sh installs it)";
    ScopedTestHome home;
    auto program = startStandalone();
    ASSERT_TRUE(program.started());
    // The audio devices are set up before the window shows.
    ASSERT_TRUE(waitUntil([&] { return !program.isRunning() || mainWindowOf(program).isNotEmpty(); }))
        << "the program showed no window";
    EXPECT_TRUE(program.isRunning()) << "the program ended by itself";
    ASSERT_TRUE(program.interruptAndWait()) << "the program did not quit";
    EXPECT_TRUE(program.exitedCleanly());
    EXPECT_TRUE(home.dataFolder().getChildFile("Config").isDirectory());
}
