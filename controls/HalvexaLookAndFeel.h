#pragma once
// The editor's look-and-feel for the framework's own components: dark popup menus, alert windows,
// text fields and text buttons, fonts that follow the GUI scale, and a menu highlight whose colour
// follows the selected skin.
//
// Each editor owns one and attaches it to itself (setLookAndFeel on the editor, and on the menus
// and dialogs it opens), so two open editors never rescale or reset each other's look-and-feel.

#include "controls/HalvexaScalableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

class HalvexaLookAndFeel : public juce::LookAndFeel_V4, public HalvexaScalableObject
{
public:
    explicit HalvexaLookAndFeel(float initialScale = 1.0f);

    // The skin name is the name of the skin folder's path ("Classic Black"); empty for the
    // built-in images.
    void setSkinName(const juce::String& skinFolderPath);
    const juce::String& getSkinName() const { return skinName; }

    // The highlighted menu item's background for a skin name and an item height.
    static juce::FillType menuHighlightFill(const juce::String& skinName, int itemHeight);

    // "Arial" where it is installed, otherwise its metric-compatible stand-in.
    static juce::String arialTypefaceName();

    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

private:
    juce::String skinName;
};
