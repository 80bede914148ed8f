// The tools' numbers: a number is taken only when the whole text is one plain decimal number in the
// option's range, and a refusal names the option and what it takes.

#include "tools/CommandLineNumbers.h"

#include <gtest/gtest.h>

TEST(CommandLineNumbers, WholeNumbersAreTakenWholeAndInRange)
{
    // Each row gives the text, the accepted range and the expected outcome. value is checked only
    // for accepted rows. Leading zeros pass ("007" gives 7) and a minus sign is taken. A plus
    // sign, spaces on either side, hex, an exponent, a fraction, a number too large for an int
    // such as "99999999999" and a byte outside ASCII are all refused.
    struct Case { const char* text; int low, high; bool ok; int value; };
    const Case cases[] = {
        { "69", 0, 127, true, 69 },     { "0", 0, 127, true, 0 },       { "127", 0, 127, true, 127 },
        { "007", 0, 127, true, 7 },     { "-3", -5, 5, true, -3 },      { "128", 0, 127, false, 0 },
        { "-1", 0, 127, false, 0 },     { "abc", 0, 127, false, 0 },    { "6.9e1", 0, 127, false, 0 },
        { "69.0", 0, 127, false, 0 },   { "8x", 0, 127, false, 0 },     { "", 0, 127, false, 0 },
        { " 5", 0, 127, false, 0 },     { "5 ", 0, 127, false, 0 },     { "+5", 0, 127, false, 0 },
        { "0x10", 0, 127, false, 0 },   { "-", -5, 5, false, 0 },       { "99999999999", 0, 127, false, 0 },
        { "\xff", 0, 127, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // -99 lies in no row's range, so an unchanged value shows that a refused number wrote
        // nothing.
        int value = -99;
        juce::String why;
        EXPECT_EQ(takeWholeNumber("--note", c.text, c.low, c.high, value, why), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(value, c.value);
        }
        else
        {
            EXPECT_EQ(value, -99) << "a refused number leaves the setting as it was";
            EXPECT_TRUE(why.startsWith("--note takes ")) << why;
            EXPECT_TRUE(why.contains(juce::String(c.low)) && why.contains(juce::String(c.high))) << why;
            // The refused text is quoted at the end of the message.
            EXPECT_TRUE(why.endsWith("\"")) << why;
        }
    }
}

TEST(CommandLineNumbers, DecimalNumbersArePlainAndInRange)
{
    struct Case { const char* text; bool ok; double value; };
    // Every row uses the range 0 to 600. ".5" is taken as 0.5 and both bounds pass, while 600.5
    // and -1 fall outside. Spelled forms such as "inf", "nan", "2e1", "0x1p3" and a decimal comma
    // are refused.
    const Case cases[] = {
        { "2", true, 2.0 },    { "0.25", true, 0.25 }, { ".5", true, 0.5 },   { "600", true, 600.0 },
        { "0", true, 0.0 },    { "2abc", false, 0 },   { "2e1", false, 0 },   { "inf", false, 0 },
        { "nan", false, 0 },   { "600.5", false, 0 },  { "-1", false, 0 },    { "1.2.3", false, 0 },
        { ".", false, 0 },     { "", false, 0 },       { "0x1p3", false, 0 }, { "1,5", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = -99.0;
        juce::String why;
        EXPECT_EQ(takeDecimalNumber("--seconds", c.text, 0.0, 600.0, value, why), c.ok);
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
        else
        {
            EXPECT_DOUBLE_EQ(value, -99.0);
            EXPECT_TRUE(why.startsWith("--seconds takes a number from 0 to 600, not \"")) << why;
        }
    }
}

TEST(CommandLineNumbers, SmallRangesAreListed)
{
    // Ranges of up to three values are listed with "or" before the last; from four values on, the
    // range is described by its bounds.
    EXPECT_EQ(allowedWholeNumbers(0, 2), "0, 1 or 2");
    EXPECT_EQ(allowedWholeNumbers(1, 2), "1 or 2");
    EXPECT_EQ(allowedWholeNumbers(0, 3), "a whole number from 0 to 3");
}
