#include "support/TestHome.h"

#include "core/engine/EngineData.h"

#include <cstdlib>

namespace
{
juce::String getEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? juce::String(v) : juce::String();
}

void (*testHomeReset)() = &resetEngineDataForTesting;

void setEnv(const char* name, const juce::String& value)
{
    if (value.isEmpty())
        ::unsetenv(name);
    else
        ::setenv(name, value.toRawUTF8(), 1);
}
} // namespace

void setTestHomeReset(void (*reset)())
{
    testHomeReset = reset;
}

ScopedTestHome::ScopedTestHome()
    : oldHome(getEnv("HOME")), oldXdgConfig(getEnv("XDG_CONFIG_HOME"))
{
    homeFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("halvexa-home", "", false);
    homeFolder.createDirectory();
    setEnv("HOME", homeFolder.getFullPathName());
    setEnv("XDG_CONFIG_HOME", homeFolder.getChildFile(".config").getFullPathName());
    testHomeReset();
}

ScopedTestHome::~ScopedTestHome()
{
    setEnv("HOME", oldHome);
    setEnv("XDG_CONFIG_HOME", oldXdgConfig);
    homeFolder.deleteRecursively();
    testHomeReset();
}

juce::File ScopedTestHome::dataFolder() const
{
    return homeFolder.getChildFile("Documents").getChildFile("Quorvane").getChildFile("Halvexa Pro");
}
