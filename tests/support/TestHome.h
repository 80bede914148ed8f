#pragma once
// A fresh, empty HOME for one test: the user data folder is created inside it, and the
// process-wide data starts from scratch. The old HOME comes back afterwards.

#include <juce_core/juce_core.h>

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
