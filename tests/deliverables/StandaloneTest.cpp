// The standalone program starts and stays up with no sound card (the test run provides a display).

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(Standalone, StartsAndStaysUp)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    ScopedTestHome home;
    juce::ChildProcess program;
    ASSERT_TRUE(program.start(juce::StringArray { HALVEXA_STANDALONE_EXE }, 0));
    juce::Thread::sleep(4000);
    EXPECT_TRUE(program.isRunning()) << "the program ended by itself";
    program.kill();
    EXPECT_TRUE(home.dataFolder().getChildFile("Config").isDirectory());
}
