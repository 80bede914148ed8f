// A value reported and then replaced by a state restore is recognised when the host hands it back;
// anything else the host hands over passes, whenever it comes, and its own value ends the watch.

#include "processor/HostEchoGuard.h"

#include <gtest/gtest.h>

namespace
{
// What happens to parameter 2, in this order: a report of 0.8, a value handed over before the
// restore, the restore, a state save, and then the value handed over.
struct EchoCase
{
    const char* what;
    bool reported;
    bool handedBackBefore;  // the host hands 0.8 back before the restore
    bool cameStraightBack;  // a wrapper's copy took 0.8 while it was being reported
    bool restored;
    bool savedAfter;        // a state save after the restore
    float handedOver;
    float current;
    bool stale;
};

const EchoCase kCases[] = {
    { "the reported value after a restore", true, false, false, true, false, 0.8f, 0.03f, true },
    { "a value of the host's own", true, false, false, true, false, 0.5f, 0.03f, false },
    { "the reported value that still plays", true, false, false, true, false, 0.8f, 0.8f, false },
    { "no restore since the report", true, false, false, false, false, 0.8f, 0.03f, false },
    { "the report came back before the restore", true, true, false, true, false, 0.8f, 0.03f, false },
    { "a state save after the restore", true, false, false, true, true, 0.8f, 0.03f, false },
    { "the report came straight back", true, false, true, true, false, 0.8f, 0.03f, false },
    { "never reported", false, false, false, true, false, 0.0f, 0.03f, false },
};
} // namespace

TEST(HostEchoGuard, RecognisesOnlyAReportedValueThatARestoreReplaced)
{
    for (const auto& c : kCases)
    {
        HostEchoGuard guard(4);
        if (c.reported)
            guard.reported(2, 0.8f);
        if (c.handedBackBefore)
        {
            EXPECT_FALSE(guard.isStaleEcho(2, 0.8f, 0.8f)) << c.what;
        }
        if (c.cameStraightBack)
            guard.reportHandedBack(2);
        if (c.restored)
            guard.restoreBegins();
        if (c.savedAfter)
            guard.hostHasSettled();
        EXPECT_EQ(guard.isStaleEcho(2, c.handedOver, c.current), c.stale) << c.what;
        // Other parameters are never affected.
        EXPECT_FALSE(guard.isStaleEcho(1, 0.8f, 0.03f)) << c.what;
    }
}

TEST(HostEchoGuard, TheFirstValueHandedOverEndsTheWatch)
{
    // One echo is recognised; the same value handed over again is the host's own.
    HostEchoGuard guard(1);
    guard.reported(0, 0.8f);
    guard.restoreBegins();
    EXPECT_TRUE(guard.isStaleEcho(0, 0.8f, 0.03f));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.8f, 0.03f));

    // A value of the host's own first: the report coming back after it is the host's, too.
    guard.reported(0, 0.6f);
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(0, 0.2f, 0.03f));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.6f, 0.03f));

    // The restore's own report leaves the armed value armed.
    guard.reported(0, 0.4f);
    guard.restoreBegins();
    guard.reported(0, 0.03f);
    EXPECT_TRUE(guard.isStaleEcho(0, 0.4f, 0.03f));

    // A second restore arms only what was reported since the first was handed over.
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(0, 0.6f, 0.03f));

    // Indices outside the table are ignored.
    guard.reported(-1, 0.5f);
    guard.reported(1, 0.5f);
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(-1, 0.5f, 0.0f));
    EXPECT_FALSE(guard.isStaleEcho(1, 0.5f, 0.0f));
}
