/*
 * Checks formatDisplayValue's text against fixed cases: larger values print fewer decimals (12.34
 * reads 12.3, 123.9 reads 123), and NaN or infinity print as zero.
 */
#include "editor/DisplayValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DisplayValue, KeepsAboutFourSignificantDigits)
{
    const struct
    {
        // Negative values keep three decimals whatever their size: -12.5 reads -12.500, where
        // 12.34 reads 12.3.
        float value;
        const char* text;
    } cases[] = {
        { 0.0f, "0.000" },   { 0.05f, "0.050" },    { 0.1f, "0.100" },  { 0.5f, "0.50" },
        { 12.34f, "12.3" },  { 99.5f, "99.5" },     { 123.9f, "123" },  { 127.0f, "127" },
        { 1000.0f, "1000" }, { -0.25f, "-0.250" },  { -12.5f, "-12.500" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDisplayValue(c.value), juce::String(c.text)) << c.value;
}

TEST(DisplayValue, NonFiniteValuesReadAsZero)
{
    EXPECT_EQ(formatDisplayValue(std::numeric_limits<float>::quiet_NaN()), "0.000");
    EXPECT_EQ(formatDisplayValue(std::numeric_limits<float>::infinity()), "0.000");
}
