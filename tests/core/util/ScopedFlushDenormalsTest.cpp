// Denormals are flushed inside the scope, also when it is nested in one that already flushes them,
// and the mode found outside is back after it.

#include "core/util/ScopedFlushDenormals.h"

#include <gtest/gtest.h>

namespace
{
volatile float tiny = 1e-30f;
volatile float scale = 1e-10f;

// 1e-40: a denormal, unless denormals are flushed.
float denormalProduct()
{
    return tiny * scale;
}
} // namespace

TEST(ScopedFlushDenormals, FlushesInsideNestedScopesAndRestoresTheModeItFound)
{
    ASSERT_NE(denormalProduct(), 0.0f);
    {
        const ScopedFlushDenormals outer;
        EXPECT_EQ(denormalProduct(), 0.0f);
        {
            const ScopedFlushDenormals inner;
            EXPECT_EQ(denormalProduct(), 0.0f);
        }
        EXPECT_EQ(denormalProduct(), 0.0f);
    }
    EXPECT_NE(denormalProduct(), 0.0f);
}
