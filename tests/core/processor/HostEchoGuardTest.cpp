// Values reported shortly before a state restore are recognised when the host hands them back
// after it; anything else the host hands over passes, and its own value ends the watch.

#include "core/processor/HostEchoGuard.h"

#include <gtest/gtest.h>

namespace
{
constexpr int64_t kWindow = HostEchoGuard::kWindowMilliseconds;

struct EchoCase
{
    const char* what;
    int64_t reportedAt;  // -1: never reported
    int64_t restoredAt;  // -1: no restore
    float handedOver;
    float current;
    int64_t handedOverAt;
    bool stale;
};

const EchoCase kCases[] = {
    { "the reported value after a restore", 0, 10, 0.8f, 0.03f, 20, true },
    { "a value of the host's own", 0, 10, 0.5f, 0.03f, 20, false },
    { "the reported value that still plays", 0, 10, 0.8f, 0.8f, 20, false },
    { "no restore since the report", 0, -1, 0.8f, 0.03f, 20, false },
    { "a report made long before the restore", 0, kWindow + 1, 0.8f, 0.03f, kWindow + 2, false },
    { "an echo that comes too late", 0, 10, 0.8f, 0.03f, 10 + kWindow + 1, false },
    { "never reported", -1, 10, 0.0f, 0.03f, 20, false },
};
} // namespace

TEST(HostEchoGuard, RecognisesOnlyAReportedValueThatARestoreReplaced)
{
    for (const auto& c : kCases)
    {
        HostEchoGuard guard(4);
        if (c.reportedAt >= 0)
            guard.reported(2, 0.8f, c.reportedAt);
        if (c.restoredAt >= 0)
            guard.restoreBegins(c.restoredAt);
        EXPECT_EQ(guard.isStaleEcho(2, c.handedOver, c.current, c.handedOverAt), c.stale) << c.what;
        // Other parameters are never affected.
        EXPECT_FALSE(guard.isStaleEcho(1, 0.8f, 0.03f, c.handedOverAt)) << c.what;
    }
}

TEST(HostEchoGuard, TheFirstValueHandedOverEndsTheWatch)
{
    // One echo is recognised; the same value handed over again is the host's own.
    HostEchoGuard guard(1);
    guard.reported(0, 0.8f, 0);
    guard.restoreBegins(5);
    EXPECT_TRUE(guard.isStaleEcho(0, 0.8f, 0.03f, 6));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.8f, 0.03f, 7));

    // A value of the host's own first: the report coming back after it is the host's, too.
    guard.reported(0, 0.6f, 100);
    guard.restoreBegins(101);
    EXPECT_FALSE(guard.isStaleEcho(0, 0.2f, 0.03f, 102));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.6f, 0.03f, 103));

    // Indices outside the table are ignored.
    guard.reported(-1, 0.5f, 0);
    guard.reported(1, 0.5f, 0);
    guard.restoreBegins(1);
    EXPECT_FALSE(guard.isStaleEcho(-1, 0.5f, 0.0f, 2));
    EXPECT_FALSE(guard.isStaleEcho(1, 0.5f, 0.0f, 2));
}
