#pragma once
// A fresh, empty HOME for one test: the user data folder is created inside it, and the
// process-wide data starts from scratch. The old HOME comes back afterwards.

#include <juce_core/juce_core.h>

// What a test home resets on entry and exit: the engine data by default; a program that builds
// processors sets the reset of all process-wide data before its tests run.
void setTestHomeReset(void (*reset)());

class ScopedTestHome
{
public:
    ScopedTestHome();
    ~ScopedTestHome();

    const juce::File& home() const { return homeFolder; }
    // Documents/Quorvane/Halvexa Pro under this HOME.
    juce::File dataFolder() const;

private:
    juce::File homeFolder;
    juce::String oldHome, oldXdgConfig;
};
