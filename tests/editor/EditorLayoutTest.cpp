// The editor's children against the layout table: names, order, places at each scale, the lower
// panels and what takes a click where controls overlap.

#include "editor/EditorRig.h"
#include "editor/PadProgressOverlay.h"

#include <gtest/gtest.h>

#include <set>

using editortest::Rig;
namespace layout = halvexa::layout;

TEST(EditorLayout, ChildrenFollowTheTableInOrderWithUniqueNamesInsideThePanel)
{
    Rig rig;
    auto& editor = *rig.editor;
    // The 281 controls, then the PAD progress overlay.
    ASSERT_EQ(editor.getNumChildComponents(), 282);
    // The overlay is the last child, after the 281 table rows.
    EXPECT_EQ(editor.getChildComponent(281), &editor.getPadProgress());
    std::set<juce::String> names;
    const juce::Rectangle<int> panel(0, 0, layout::panelWidth, layout::panelHeight);
    for (int i = 0; i < layout::numControls; ++i)
    {
        const auto& entry = layout::controls[i];
        auto* child = editor.getChildComponent(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getName(), entry.name) << i;
        // getControl(i) must return child i, so child order follows table order. Inserting into
        // the set fails on any repeated name.
        EXPECT_EQ(child, editor.getControl(i));
        EXPECT_TRUE(names.insert(child->getName()).second) << entry.name;
        EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(entry.x, entry.y, entry.width, entry.height)) << entry.name;
        EXPECT_TRUE(panel.contains(child->getBounds())) << entry.name;
    }
    // Text controls are one bitmap-font cell per character wide.
    for (auto* text : { editor.programNameText, editor.filterTypeText, editor.bendRangeText })
        EXPECT_EQ(text->getWidth(), 6 * text->getMaxLength());
    EXPECT_EQ(editor.readoutNameText->getWidth(), 6 * 29);
    EXPECT_EQ(editor.keyLowTextA->getWidth(), 12);
}

TEST(EditorLayout, ConstructionArgumentsComeFromTheTable)
{
    Rig rig;
    auto& e = *rig.editor;
    EXPECT_EQ(e.programNumberDisplay->getDigits(), 3);
    EXPECT_EQ(e.voiceCountDisplay->getDigits(), 2);
    EXPECT_TRUE(e.gateSteps->isOnOffGate());
    EXPECT_FALSE(e.modSteps->isOnOffGate());
    EXPECT_EQ(e.layerButtonA->getIndex(), 0);
    EXPECT_EQ(e.layerButtonD->getIndex(), 3);
    EXPECT_EQ(e.wavePanelImage->getImageName(), "gui_wave");
    EXPECT_EQ(e.keySplitCloseImage->getImageName(), "keysplit_close");
    EXPECT_EQ(e.programLabelText->getText(), "Prg");
    EXPECT_EQ(e.waveBankLabelText->getText(), "Bnk");
    EXPECT_EQ(e.programPrevText->getText(), "<");
    EXPECT_EQ(e.bankNextText->getText(), ">");
    EXPECT_EQ(e.waveNameText->getMaxLength(), 13);
    EXPECT_FALSE(e.tutorial->isVisible());
    EXPECT_FALSE(e.readoutNameText->isVisible());
    EXPECT_FALSE(e.osc2OctaveLed->getClickingTogglesState());
    EXPECT_FALSE(e.waveOctaveLed->getClickingTogglesState());
    // The eleven section-preset buttons carry the kinds 0..10 in order.
    for (int kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(layout::controls[layout::indexOf("lfo1PresetButton") + kind].argument, kind);
    ASSERT_EQ(e.getParameterKnobs().size(), 38u);
    for (auto* knob : e.getParameterKnobs())
        EXPECT_NE(knob, nullptr);
}

TEST(EditorLayout, RectanglesScaleWithHalvesToTheEvenNeighbour)
{
    struct Case
    {
        int guiScale;
        const char* name;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { 1, "masterVolumeKnob", { 28, 50, 48, 48 } },   // 28.5 and 49.5
        { 1, "modWheelKnob", { 440, 450, 12, 123 } },
        { 1, "programNameText", { 558, 520, 180, 15 } }, // 520.5
        { 2, "programNameText", { 744, 694, 240, 20 } },
        { 2, "tutorial", { 0, 0, 1780, 800 } },
        { 0, "tutorial", { 0, 0, 890, 400 } },
    };
    for (const auto& c : cases)
    {
        Rig rig(c.guiScale);
        EXPECT_EQ(rig.editor->getControl(c.name)->getBounds(), c.expected) << c.name << " at setting " << c.guiScale;
    }
}

TEST(EditorLayout, ScaledBoundsRoundsHalvesToEven)
{
    Rig rig(1);
    auto& e = *rig.editor;
    // At 1.5, the width 1 gives 1.5, rounded to 2, and the height 3 gives 4.5, rounded to 4.
    EXPECT_EQ(e.scaledBounds(19, 33, 1, 3), juce::Rectangle<int>(28, 50, 2, 4)); // 28.5, 49.5, 1.5, 4.5
    EXPECT_EQ(e.scaledBounds(0, 2, 5, 7), juce::Rectangle<int>(0, 3, 8, 10));     // 7.5 and 10.5
    // Scale 1.0 leaves every rectangle as given.
    e.setScale(1.0f, false);
    EXPECT_EQ(e.scaledBounds(19, 33, 1, 3), juce::Rectangle<int>(19, 33, 1, 3));
}

TEST(EditorLayout, ExactlyOneLowerPanelIsVisibleForEachPage)
{
    Rig rig;
    auto& e = *rig.editor;
    for (int page = 0; page < 4; ++page)
    {
        rig.synth->panelPage = uint8_t(page);
        e.changeListenerCallback(rig.synth.get());
        int panelsShown = 0;
        for (const auto& panel : layout::lowerPanels)
        {
            // Each panel's rows firstRow..lastRow and its preset button are shown only on its
            // page. A page showing none or two panels makes panelsShown differ from 1.
            const bool shown = panel.page == page;
            panelsShown += shown ? 1 : 0;
            for (int row = panel.firstRow; row <= panel.lastRow; ++row)
                EXPECT_EQ(e.getControl(row)->isVisible(), shown) << layout::controls[row].name << " page " << page;
            EXPECT_EQ(e.getControl(panel.presetButtonRow)->isVisible(), shown) << page;
        }
        EXPECT_EQ(panelsShown, 1);
        EXPECT_EQ(e.wavePanelLed->getToggleState(), page == 3);
        EXPECT_EQ(e.gatePanelLed->getToggleState(), page == 1);
        EXPECT_EQ(e.modPanelLed->getToggleState(), page == 2);
        EXPECT_EQ(e.delayPanelLed->getToggleState(), page == 0);
    }
}

TEST(EditorLayout, ClicksReachTheControlInFront)
{
    Rig rig;
    auto& e = *rig.editor;
    e.setVisible(true);
    // These points lie where controls overlap. The control checked is the one that must take the
    // click.
    EXPECT_EQ(e.getComponentAt(330, 20), e.oscEnableArea);
    EXPECT_EQ(e.getComponentAt(490, 20), e.oscPresetButton);

    rig.synth->panelPage = 1;
    e.changeListenerCallback(rig.synth.get());
    // At the same point, the preset button of whichever lower panel is shown takes the click.
    EXPECT_EQ(e.getComponentAt(870, 265), e.gatePresetButton);
    rig.synth->panelPage = 0;
    e.changeListenerCallback(rig.synth.get());
    EXPECT_EQ(e.getComponentAt(870, 265), e.delayPresetButton);

    EXPECT_EQ(e.getComponentAt(330, 350), e.programLabelText);
    e.readoutNameText->setText("Lfo1 Period");
    EXPECT_EQ(e.getComponentAt(330, 350), e.readoutNameText);
}
