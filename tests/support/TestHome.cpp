#include "support/TestHome.h"

#include "core/engine/EngineData.h"
#include "core/tables/WavetableCacheWriter.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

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
    // A name of this process's own: test processes run in parallel, and two of them picking the same
    // "next free" name would share a home.
    const auto temp = juce::File::getSpecialLocation(juce::File::tempDirectory);
    juce::Random random;
    do
        homeFolder = temp.getChildFile("halvexa-home-" + juce::String(::getpid()) + "-"
                                       + juce::String::toHexString(random.nextInt64()));
    while (homeFolder.exists());
    homeFolder.createDirectory();
    setEnv("HOME", homeFolder.getFullPathName());
    setEnv("XDG_CONFIG_HOME", homeFolder.getChildFile(".config").getFullPathName());
    testHomeReset();
}

ScopedTestHome::~ScopedTestHome()
{
    setEnv("HOME", oldHome);
    setEnv("XDG_CONFIG_HOME", oldXdgConfig);
    finishWavetableCacheWrite();  // it may still be writing into this home
    // Not the framework's listing: tests leave files named in broken UTF-8 that it would misread.
    std::error_code ignored;
    std::filesystem::remove_all(homeFolder.getFullPathName().toStdString(), ignored);
    testHomeReset();
}

juce::File ScopedTestHome::dataFolder() const
{
    return homeFolder.getChildFile("Documents").getChildFile("Quorvane").getChildFile("Halvexa Pro");
}
