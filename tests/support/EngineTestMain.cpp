// The engine test program's main: the engine needs no JUCE initialisation (no message thread, no
// GUI), so plain GoogleTest.

#include "support/LeakSuppressions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
