// The editor's look-and-feel: its colours, its font table by scale and display, and the menu
// highlight by skin name, read back from drawn menu items.

#include "controls/HalvexaLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Draws one menu item into an image and returns it; the item's right end stays free of text.
juce::Image drawItem(HalvexaLookAndFeel& lookAndFeel, bool highlighted, bool active, int height = 20)
{
    // The image starts cleared to transparent, so any pixel with alpha is something the item drew.
    juce::Image image(juce::Image::ARGB, 200, height, true);
    juce::Graphics g(image);
    // The item is drawn active or not and highlighted or not, with the text "Item" and no
    // shortcut, icon or sub-menu.
    lookAndFeel.drawPopupMenuItem(g, {0, 0, 200, height}, false, active, highlighted, false, false, "Item", {},
                                  nullptr, nullptr);
    return image;
}

// RGB is compared within the tolerance per channel but alpha must match exactly, so a
// half-transparent pixel never counts as the same colour.
bool near(juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() == b.getAlpha();
}
} // namespace

TEST(LookAndFeel, ColoursOfTheFrameworkComponents)
{
    HalvexaLookAndFeel lookAndFeel;
    // Each pair is a JUCE colour id and the ARGB value the look-and-feel must return for it.
    const std::pair<int, juce::uint32> colours[] = {
        {juce::PopupMenu::headerTextColourId, 0xff202020},  {juce::PopupMenu::textColourId, 0xffffffff},
        {juce::AlertWindow::backgroundColourId, 0xff202020}, {juce::AlertWindow::textColourId, 0xffcccccc},
        {juce::AlertWindow::outlineColourId, 0xff000000},    {juce::TextEditor::backgroundColourId, 0xff202020},
        {juce::TextEditor::highlightColourId, 0xff3378cc},   {juce::TextEditor::highlightedTextColourId, 0xfffafafa},
    };
    for (const auto& [id, argb] : colours)
        EXPECT_EQ(lookAndFeel.findColour(id).getARGB(), argb) << std::hex << id;
}

TEST(LookAndFeel, FontTableByScaleAndDisplay)
{
    struct Case
    {
        float scale;
        bool hiRes;
        float menuHeight;
    };
    // Without hiRes the menu and alert fonts follow the scale: 8 at 0.5, 16 at 1.0, 18 at 1.5 and
    // 24 at 2.0. With hiRes they stay at 16 for every scale.
    const Case cases[] = {{1.0f, false, 16.0f}, {1.5f, false, 18.0f}, {2.0f, false, 24.0f}, {0.5f, false, 8.0f},
                          {1.0f, true, 16.0f},  {1.5f, true, 16.0f},  {2.0f, true, 16.0f}};
    HalvexaLookAndFeel lookAndFeel;
    juce::TextButton button;
    for (const auto& c : cases)
    {
        lookAndFeel.setScale(c.scale, c.hiRes);
        EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), c.menuHeight) << c.scale << " " << c.hiRes;
        EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowTitleFont().getHeight(), c.menuHeight);
        EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowMessageFont().getHeight(), c.menuHeight);
        // The text-button font stays 16 pixels in every case, whatever the scale or display.
        EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 30).getHeight(), 16.0f);
    }
    // The constructor's scale is applied too.
    HalvexaLookAndFeel large(1.5f);
    EXPECT_FLOAT_EQ(large.getPopupMenuFont().getHeight(), 18.0f);
}

TEST(LookAndFeel, ArialIsAnInstalledMetricCompatibleFace)
{
    // The chosen face must be installed. When Arial itself is not installed, it must be one of the
    // two metric-compatible faces, and the popup menu font must use that face.
    const auto name = HalvexaLookAndFeel::arialTypefaceName();
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_TRUE(installed.contains(name)) << name;
    if (!installed.contains("Arial"))
    {
        EXPECT_TRUE(name == "Liberation Sans" || name == "Arimo") << name;
    }
    HalvexaLookAndFeel lookAndFeel;
    EXPECT_EQ(lookAndFeel.getPopupMenuFont().getTypefacePtr()->getName(), name);
}

TEST(LookAndFeel, MenuHighlightBySkinName)
{
    // Solid red and grey fills, and the top and bottom colours of the Classic Black gradient.
    const juce::Colour red(0xff8c231a), grey(0xff555555), top(0xff79a6e6), bottom(0xff476bd2);
    const std::pair<const char*, juce::Colour> solid[] = {
        {"", red},
        {"/data/Skins/Deep Red", red},
        {"/data/Skins/Silver Haze", red},
        {"/data/Skins/Orange Glow", red},
        {"/data/Skins/Classic Black Red", red}, // red is tested first
        {"/data/Skins/Night.old", grey},
        {"/data/Skins/deep red", grey},         // case-sensitive
    };
    // A new look-and-feel per path. Rows 2 and 17 of a 20-pixel item must both match with no
    // tolerance, which shows a solid fill rather than a gradient.
    for (const auto& [path, colour] : solid)
    {
        HalvexaLookAndFeel lookAndFeel;
        lookAndFeel.setSkinName(path);
        const auto image = drawItem(lookAndFeel, true, true);
        EXPECT_TRUE(near(image.getPixelAt(195, 2), colour, 0)) << path;
        EXPECT_TRUE(near(image.getPixelAt(195, 17), colour, 0)) << path;
    }

    // The exact folder name "Classic Black" gives a gradient instead, and the skin name kept is
    // the last path component. A 40-pixel item leaves room for the top and bottom rows to differ.
    HalvexaLookAndFeel classic;
    classic.setSkinName("/data/Skins/Classic Black");
    EXPECT_EQ(classic.getSkinName(), "Classic Black");
    const auto image = drawItem(classic, true, true, 40);
    EXPECT_TRUE(near(image.getPixelAt(195, 2), top)) << image.getPixelAt(195, 2).toString();
    EXPECT_TRUE(near(image.getPixelAt(195, 38), bottom)) << image.getPixelAt(195, 38).toString();
}

TEST(LookAndFeel, DisabledHighlightedItemKeepsItsBackground)
{
    HalvexaLookAndFeel lookAndFeel;
    const auto image = drawItem(lookAndFeel, true, false);
    // An inactive item still gets the full red highlight behind it.
    EXPECT_TRUE(near(image.getPixelAt(195, 10), juce::Colour(0xff8c231a), 0));
    // An item that is not highlighted leaves its background to the menu.
    const auto plain = drawItem(lookAndFeel, false, true);
    EXPECT_EQ(plain.getPixelAt(195, 10).getAlpha(), 0);
}

TEST(LookAndFeel, DisabledTextIsDrawnFaint)
{
    HalvexaLookAndFeel lookAndFeel;
    // Scans the left 100 columns, where the text lies, for the highest alpha, so the measure is
    // text opacity rather than colour.
    auto brightest = [](const juce::Image& image) {
        float best = 0.0f;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                best = juce::jmax(best, image.getPixelAt(x, y).getFloatAlpha());
        return best;
    };
    const float active = brightest(drawItem(lookAndFeel, false, true));
    const float inactive = brightest(drawItem(lookAndFeel, false, false));
    EXPECT_GT(active, 0.9f);
    // Disabled text is drawn at about 30 % of the active text's opacity.
    EXPECT_NEAR(inactive, 0.3f * active, 0.05f);
}

TEST(LookAndFeel, TwoInstancesScaleIndependently)
{
    // Scale and skin name are kept per instance. Changing the first leaves the second at 16 pixels
    // with an empty skin name.
    HalvexaLookAndFeel first, second;
    first.setScale(2.0f, false);
    first.setSkinName("/data/Skins/Night");
    EXPECT_FLOAT_EQ(second.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_TRUE(second.getSkinName().isEmpty());
}

TEST(LookAndFeel, ItemFontIsCappedByTheItemHeight)
{
    // In a 20-pixel item both the 16 and the 24 pixel font are cut to 20 / 1.3 = 15.38 pixels, so the
    // items look the same; in a 40-pixel item the fonts keep their sizes and differ.
    HalvexaLookAndFeel normal, large;
    large.setScale(2.0f, false);
    // Compares two images of the same size pixel by pixel.
    auto same = [](const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(drawItem(normal, false, true, 20), drawItem(large, false, true, 20)));
    EXPECT_FALSE(same(drawItem(normal, false, true, 40), drawItem(large, false, true, 40)));
}
