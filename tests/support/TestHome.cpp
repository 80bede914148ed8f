#include "support/TestHome.h"

#include "core/processor/ProcessWide.h"

#include <cstdlib>

#include <unistd.h>

namespace
{
juce::String getEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? juce::String(v) : juce::String();
}

void setEnv(const char* name, const juce::String& value)
{
    if (value.isEmpty())
        ::unsetenv(name);
    else
        ::setenv(name, value.toRawUTF8(), 1);
}
} // namespace

ScopedTestHome::ScopedTestHome()
    : oldHome(getEnv("HOME")), oldXdgConfig(getEnv("XDG_CONFIG_HOME"))
{
    // The process id keeps test processes that ctest runs side by side from picking the same
    // folder (and one deleting it under the other).
    homeFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("halvexa-home-" + juce::String(int(::getpid())), "", false);
    homeFolder.createDirectory();
    setEnv("HOME", homeFolder.getFullPathName());
    setEnv("XDG_CONFIG_HOME", homeFolder.getChildFile(".config").getFullPathName());
    resetProcessWideForTesting();
}

ScopedTestHome::~ScopedTestHome()
{
    setEnv("HOME", oldHome);
    setEnv("XDG_CONFIG_HOME", oldXdgConfig);
    homeFolder.deleteRecursively();
    resetProcessWideForTesting();
}

juce::File ScopedTestHome::dataFolder() const
{
    return homeFolder.getChildFile("Documents").getChildFile("Quorvane").getChildFile("Halvexa Pro");
}
