/*
 * Supplies dark popup menus, alert windows and text fields for the framework's own components,
 * with fonts that follow the scale held by this look-and-feel. The constructor sets the fixed
 * colours and the starting scale. setSkinName stores the skin folder's name, which
 * drawPopupMenuItem passes to menuHighlightFill for every highlighted item. Popup menus, alert
 * titles and alert messages share getPopupMenuFont, while text buttons keep a fixed height of 16;
 * all of them use the first Arial-compatible face found.
 */
#include "controls/HalvexaLookAndFeel.h"

#include "core/util/PathName.h"

namespace
{
const juce::Colour kMenuBackground{0xff202020};
const juce::Colour kMenuOutline{0xff414141};
const juce::Colour kDefaultItemText{0xffebebeb};
const juce::Colour kRedHighlight{0xff8c231a};
const juce::Colour kGreyHighlight{0xff555555};
const juce::Colour kBlueHighlightTop{0xff79a6e6};
const juce::Colour kBlueHighlightBottom{0xff476bd2};
} // namespace

HalvexaLookAndFeel::HalvexaLookAndFeel(float initialScale)
{
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(0xff202020));
    setColour(juce::PopupMenu::textColourId, juce::Colour(0xffffffff));
    setColour(juce::AlertWindow::backgroundColourId, juce::Colour(0xff202020));
    setColour(juce::AlertWindow::textColourId, juce::Colour(0xffcccccc));
    setColour(juce::AlertWindow::outlineColourId, juce::Colour(0xff000000));
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff202020));
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff3378cc));
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xfffafafa));
    setScale(initialScale, false);
}

// Stores nameOfPath of the folder path, which is the form menuHighlightFill matches against.
void HalvexaLookAndFeel::setSkinName(const juce::String& skinFolderPath) { skinName = nameOfPath(skinFolderPath); }

juce::FillType HalvexaLookAndFeel::menuHighlightFill(const juce::String& name, int itemHeight)
{
    // Tested in this order: a skin named for red also wins over "Classic Black".
    if (name.isEmpty() || name.contains("Red") || name.contains("Silver Haze") || name.contains("Orange"))
        return juce::FillType(kRedHighlight);
    // Classic Black gets a vertical gradient that runs from 2 pixels below the top to 2 above the
    // bottom: for a 20-pixel item that is y 2 to 18.
    if (name.contains("Classic Black"))
        return juce::FillType(juce::ColourGradient(kBlueHighlightTop, 0.0f, 2.0f, kBlueHighlightBottom, 0.0f,
                                                   float(itemHeight - 2), false));
    // Every other skin name falls back to flat grey.
    return juce::FillType(kGreyHighlight);
}

juce::String HalvexaLookAndFeel::arialTypefaceName()
{
    // The name is looked up once, on the first call, and kept in a function-local static for all
    // later calls.
    static const juce::String name = [] {
        const auto installed = juce::Font::findAllTypefaceNames();
        // Candidates are tried in order and the first installed one wins; if none is installed,
        // the platform's default sans-serif is used.
        for (const char* candidate : {"Arial", "Liberation Sans", "Arimo"})
            if (installed.contains(candidate))
                return juce::String(candidate);
        return juce::Font::getDefaultSansSerifFontName();
    }();
    return name;
}

juce::Font HalvexaLookAndFeel::getPopupMenuFont()
{
    float s = getScale();
    // Hi-res always uses scale 1. Scales above 1 are damped by 0.75, so scale 2 gives a height of
    // 24 (16 × 2 × 0.75); scales at or below 1 apply unchanged.
    if (isHiRes())
        s = 1.0f;
    else if (s > 1.0f)
        s *= 0.75f;
    return juce::Font(arialTypefaceName(), 16.0f * s, juce::Font::plain);
}

juce::Font HalvexaLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    // Text buttons ignore both the scale and the button height.
    return juce::Font(arialTypefaceName(), 16.0f, juce::Font::plain);
}

juce::Font HalvexaLookAndFeel::getAlertWindowTitleFont() { return getPopupMenuFont(); }

juce::Font HalvexaLookAndFeel::getAlertWindowMessageFont() { return getPopupMenuFont(); }

void HalvexaLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // A one-pixel outline is drawn around the menu's full area.
    g.fillAll(kMenuBackground);
    g.setColour(kMenuOutline);
    g.drawRect(0, 0, width, height, 1);
}

void HalvexaLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The saved state restores origin, colour and font after each item, so the next item starts
    // clean.
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(area.getPosition());
    const int w = area.getWidth();
    const int h = area.getHeight();

    if (isSeparator)
    {
        // A separator is a faint dark line across the middle with a faint light line just below
        // it.
        g.setColour(juce::Colour(0x11000000));
        g.fillRect(0, h / 2, w, 1);
        g.setColour(juce::Colour(0x33ffffff));
        g.fillRect(0, h / 2 + 1, w, 1);
        return;
    }

    // An item's own colour wins over the default light grey; highlighting replaces either one with
    // the highlighted-text colour.
    auto colour = textColour != nullptr ? *textColour : kDefaultItemText;
    if (isHighlighted)
    {
        g.setFillType(menuHighlightFill(skinName, h));
        g.fillRect(0, 0, w, h);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    // Inactive items keep their colour at 30% alpha.
    g.setColour(isActive ? colour : colour.withMultipliedAlpha(0.3f));

    auto font = getPopupMenuFont();
    // The font height is capped so the text fits the item: a 20-pixel item allows at most about
    // 15.4.
    const float maxFontHeight = float(h) / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight(maxFontHeight);
    g.setFont(font);

    // The icon or tick column is 1.25 item heights wide: a 20-pixel item gives 25, and the text
    // starts there.
    const int iconColumn = (5 * h) / 4;
    if (icon != nullptr)
    {
        icon->drawWithin(g, juce::Rectangle<float>(2.0f, 1.0f, float(iconColumn - 4), float(h - 2)),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        const float ascent = font.getAscent();
        // The tick box is one ascent tall, centred on half the item height, and inset 2 pixels
        // from each side of the column.
        const juce::Rectangle<float> box(2.0f, float(h / 2) - ascent / 2.0f, float(iconColumn - 4), ascent);
        g.fillPath(tick, tick.getTransformToScaleToFit(box, true));
    }

    // The item text takes one line, between the icon column and 4 pixels before the right edge.
    g.drawFittedText(text, iconColumn, 0, w - iconColumn - 4, h, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // Shortcut text is drawn smaller, at three quarters of the height and slightly narrowed,
        // right-aligned 8 pixels in from the edge.
        shortcutFont.setHeight(font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, iconColumn, 0, w - iconColumn - 8, h, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The arrow size comes from the uncapped menu font, not the capped font used for the text.
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        // The right-pointing chevron starts 0.6 item heights from the right edge: for h 20 that is
        // x = w − 12.
        const float x = float(w) - 0.6f * float(h);
        const float middle = float(h) / 2.0f;
        juce::Path arrow;
        arrow.startNewSubPath(x, middle - arrowH / 2.0f);
        arrow.lineTo(x + 0.6f * arrowH, middle);
        arrow.lineTo(x, middle + arrowH / 2.0f);
        g.strokePath(arrow, juce::PathStrokeType(2.0f));
    }
}
