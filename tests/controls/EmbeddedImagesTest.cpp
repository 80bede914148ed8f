// The embedded image set: every resource by name, decoding to its pixel size at every step, and the
// lookup's refusal of names that are not in the set.

#include "controls/EmbeddedImageTable.h"
#include "controls/HalvexaScalableObject.h"
#include "controls/ResourceNameHash.h"
#include "controls/RoundHalfEven.h"

#include "PointerAngle.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// A resource's base name and its pixel size at the 1.0× step.
struct BaseImage
{
    const char* name;
    int width, height; // at 1.0×
};

// There are 28 entries. The static_assert below ties this count to the 142 resources.
const BaseImage kBaseImages[] = {
    {"gui", 890, 400},
    {"gui_wave", 308, 62}, {"gui_gate", 308, 62}, {"gui_mod", 308, 62}, {"gui_delay", 308, 62},
    {"keysplit_dual", 148, 11}, {"keysplit_custom", 148, 11}, {"keysplit_custom_notes", 149, 27},
    {"keysplit_close", 12, 16},
    {"knob", 4128, 32}, {"knob_ab_blue", 4128, 32}, {"knob_alpha", 4128, 32},
    {"pitch", 6450, 18}, {"wheel", 1032, 82},
    {"display_numbers", 160, 30}, {"fixed_font", 570, 10}, {"gate_on_off", 193, 46},
    {"led_blue", 6, 6}, {"led_red", 6, 6}, {"led_off", 6, 6},
    {"pad_on", 24, 11}, {"pad_on_eco", 24, 11}, {"pad_off", 24, 11},
    {"btn_horz_normal", 31, 14}, {"btn_horz_pressed", 31, 14}, {"btn_horz_blue", 31, 14},
    {"btn_vert_normal", 14, 31}, {"btn_vert_pressed", 14, 31},
};
// Scale steps in tenths, matching the resource suffix: 10 is 1.0×, 15 is 1.5× and 40 is 4.0×.
const int kSteps[] = {10, 15, 20, 30, 40};

juce::Image decodeResource(const juce::String& name)
{
    // size starts at -1, so an out-parameter the lookup leaves unwritten still fails the size
    // check.
    int size = -1;
    const void* data = getEmbeddedResource(name.toRawUTF8(), size);
    // A failed lookup returns a null image, which the tests catch with isValid.
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}
} // namespace

TEST(EmbeddedImages, EveryResourceDecodesToItsSizeAtEveryStep)
{
    static_assert(std::size(kBaseImages) == 28);
    int found = 0;
    for (const auto& base : kBaseImages)
        for (int step : kSteps)
        {
            // For example "knob" at step 15 becomes "knob_15x_png".
            const auto name = juce::String(base.name) + "_" + juce::String(step) + "x_png";
            SCOPED_TRACE(name);
            const auto image = decodeResource(name);
            ASSERT_TRUE(image.isValid());
            // Halves round to even. keysplit_custom_notes at 1.5× is 149 × 1.5 = 223.5, which
            // gives 224, and 27 × 1.5 = 40.5, which gives 40.
            EXPECT_EQ(image.getWidth(), roundHalfEven(base.width * step / 10.0));
            EXPECT_EQ(image.getHeight(), roundHalfEven(base.height * step / 10.0));
            ++found;
        }
    // The two icons come in a single size each, without scale steps.
    for (const auto& [name, size] : {std::pair{"icon_png", 512}, std::pair{"icon_mac_png", 1024}})
    {
        const auto image = decodeResource(name);
        ASSERT_TRUE(image.isValid()) << name;
        EXPECT_EQ(image.getWidth(), size);
        EXPECT_EQ(image.getHeight(), size);
        ++found;
    }
    // 28 bases × 5 steps + 2 icons = 142. The table's entryCount must match, so the set holds no
    // entry this test does not know about.
    EXPECT_EQ(found, 142);
    EXPECT_EQ(halvexa::embedded::entryCount, 142);
}

TEST(EmbeddedImages, StripCellsAreWholePixelsAtEveryStep)
{
    // Film strips and cell rows divide exactly, so a widget's cell cut never drifts.
    const std::pair<const char*, int> strips[] = {{"knob", 129}, {"knob_ab_blue", 129}, {"knob_alpha", 129},
                                                  {"pitch", 129}, {"wheel", 129}, {"display_numbers", 10},
                                                  {"fixed_font", 95}};
    for (const auto& [name, cells] : strips)
        for (int step : kSteps)
        {
            const auto image = decodeResource(juce::String(name) + "_" + juce::String(step) + "x_png");
            ASSERT_TRUE(image.isValid());
            // For example, knob at 1.5× is 6192 wide and 6192 / 129 = 48, so every frame starts on
            // a whole pixel.
            EXPECT_EQ(image.getWidth() % cells, 0) << name << " " << step;
        }
}

TEST(EmbeddedImages, FontCellsKeepTheirLastColumnBlank)
{
    for (int step : kSteps)
    {
        const auto font = decodeResource("fixed_font_" + juce::String(step) + "x_png");
        ASSERT_TRUE(font.isValid());
        // At 1.0× this is 570 / 95 = 6 pixels per glyph.
        const int cell = font.getWidth() / 95;
        // Integer division gives 1 blank column at 1.0× and 1.5×, 2 at 2.0×, 3 at 3.0× and 4 at
        // 4.0×.
        const int blankColumns = step / 10; // one 1.0× column, whole pixels of it
        for (int glyph = 0; glyph < 95; ++glyph)
            for (int x = cell - blankColumns; x < cell; ++x)
                for (int y = 0; y < font.getHeight(); ++y)
                    ASSERT_EQ(font.getPixelAt(glyph * cell + x, y).getAlpha(), 0) << glyph << " step " << step;
        // Every printable glyph but the space has lit pixels.
        for (int glyph = 1; glyph < 95; ++glyph)
        {
            bool lit = false;
            for (int x = 0; x < cell && !lit; ++x)
                for (int y = 0; y < font.getHeight() && !lit; ++y)
                    lit = font.getPixelAt(glyph * cell + x, y).getAlpha() > 128;
            EXPECT_TRUE(lit) << "glyph " << glyph + 32 << " step " << step;
        }
    }
}

TEST(EmbeddedImages, LitAndUnlitLedsDifferClearly)
{
    const auto on = decodeResource("led_blue_10x_png");
    const auto off = decodeResource("led_off_10x_png");
    ASSERT_TRUE(on.isValid() && off.isValid());
    // Pixel (3,3) is the centre of the 6 by 6 LED, and the lit one must be at least 0.4 brighter
    // there.
    EXPECT_GT(on.getPixelAt(3, 3).getPerceivedBrightness() - off.getPixelAt(3, 3).getPerceivedBrightness(), 0.4f);
}

TEST(EmbeddedImages, UnknownNamesFindNothing)
{
    // "poH" has the hash of "png": the name check after the hash must refuse it.
    ASSERT_EQ(embeddedResourceHash("knob_10x_poH"), embeddedResourceHash("knob_10x_png"));
    // The names cover a hash collision, a step outside the set, a dot for the underscore, an empty
    // name and a change of case.
    for (const char* name : {"knob_10x_poH", "knob_11x_png", "knob_10x.png", "", "KNOB_10X_PNG"})
    {
        // size starts at 7, so the expected 0 shows that a failed lookup writes it.
        int size = 7;
        EXPECT_EQ(getEmbeddedResource(name, size), nullptr) << name;
        EXPECT_EQ(size, 0) << name;
    }
    int size = 7;
    // A null name is refused the same way and also zeroes size.
    EXPECT_EQ(getEmbeddedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(EmbeddedImages, HashIsThirtyOneFoldOverSignedBytes)
{
    EXPECT_EQ(embeddedResourceHash(""), 0);
    EXPECT_EQ(embeddedResourceHash("a"), 97);
    // Each byte is added after multiplying the hash so far by 31: "ab" is 97 × 31 + 98 = 3105.
    EXPECT_EQ(embeddedResourceHash("ab"), 97 * 31 + 98);
    // Bytes above 127 count as negative characters.
    EXPECT_EQ(embeddedResourceHash("\xff"), -1);
    // Wraps at 32 bits: "keysplit_custom_notes_40x_png" overflows many times over.
    std::uint64_t h = 0;
    // This is a reference hash kept in 64 bits and masked to 32 after each step. The cast back to
    // int32 gives the wrapped signed value the function must return.
    for (const char* c = "keysplit_custom_notes_40x_png"; *c != 0; ++c)
        h = (31 * h + static_cast<std::uint64_t>(*c)) & 0xffffffffu;
    EXPECT_EQ(embeddedResourceHash("keysplit_custom_notes_40x_png"), static_cast<std::int32_t>(static_cast<std::uint32_t>(h)));
}


TEST(EmbeddedImages, KnobPointerSweepsFromMinus135To135)
{
    for (const char* name : {"knob_ab_blue_40x_png", "knob_10x_png", "knob_ab_blue_15x_png"})
    {
        const auto strip = decodeResource(name);
        ASSERT_TRUE(strip.isValid());
        // Frames are square with the strip's height as their side, so frame n starts at n × size.
        const int size = strip.getHeight();
        for (int frame : {0, 32, 64, 96, 128})
            EXPECT_NEAR(pointerAngle(strip, {frame * size, 0, size, size}), -135.0 + 270.0 * frame / 128.0, 6.0) << name << " frame " << frame;
    }
}

TEST(EmbeddedImages, GateBarsLitAboveDarkBelowInTheWidgetsCells)
{
    for (int step : kSteps)
    {
        const auto gate = decodeResource("gate_on_off_" + juce::String(step) + "x_png");
        ASSERT_TRUE(gate.isValid());
        const int half = gate.getHeight() / 2;
        // At 1.0× this is (193 − 1) / 32 = 6 pixels per cell.
        const int cellWidth = (gate.getWidth() - 1) / 32;
        for (int i = 0; i < 32; ++i)
        {
            // Cell i starts at i × (width − 1) / 32, rounded half to even, and the sample goes
            // just left of its middle. At 1.0× that is i × 6 + 2.
            const int x = roundHalfEven(i * (gate.getWidth() - 1) / 32.0) + cellWidth / 2 - 1;
            // The lit sample sits two rows above the middle and the dark one two rows above the
            // bottom. The lit one must be clearly brighter and bluer than red.
            const auto lit = gate.getPixelAt(x, half - 2);
            const auto dark = gate.getPixelAt(x, gate.getHeight() - 2);
            EXPECT_GT(lit.getPerceivedBrightness(), dark.getPerceivedBrightness() + 0.3f) << "step " << step << " cell " << i;
            EXPECT_GT(lit.getBlue(), lit.getRed()) << "step " << step << " cell " << i;
        }
    }
}

TEST(EmbeddedImages, TenDistinctDigits)
{
    const auto digits = decodeResource("display_numbers_10x_png");
    ASSERT_TRUE(digits.isValid());
    const int cell = digits.getWidth() / 10;
    // All 45 pairs of digits are compared pixel by pixel, and each pair must differ in more than
    // 10 pixels.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
        {
            int differing = 0;
            for (int y = 0; y < digits.getHeight(); ++y)
                for (int x = 0; x < cell; ++x)
                    differing += digits.getPixelAt(a * cell + x, y) != digits.getPixelAt(b * cell + x, y) ? 1 : 0;
            EXPECT_GT(differing, 10) << a << " vs " << b;
        }
}
