// The test programs' main: JUCE initialised once for the whole run (enough to build processors
// and editors), and an X error handler so that a window on a bare Xvfb cannot end the run.

#include "processor/ProcessWide.h"
#include "support/LeakSuppressions.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <dlfcn.h>
namespace
{
using XErrorHandlerFn = int (*)(void*, void*);
int ignoreXError(void*, void*) { return 0; }

void installXErrorHandler()
{
    // JUCE loads libX11 at run time; load it first so the handler is in place before any window.
    if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto set = reinterpret_cast<XErrorHandlerFn (*)(XErrorHandlerFn)>(dlsym(x11, "XSetErrorHandler")))
            set(ignoreXError);
}
} // namespace
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    setTestHomeReset(&resetProcessWideForTesting);
#if JUCE_LINUX
    installXErrorHandler();
#endif
    return RUN_ALL_TESTS();
}
