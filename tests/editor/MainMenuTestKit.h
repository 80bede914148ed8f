#pragma once
// Shared pieces of the main menu tests: a processor in a fresh HOME, menus written as rows of text
// for table comparison, and an editor that records what the commands asked of it.

#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "editor/MainMenuCommands.h"
#include "editor/MainMenuModel.h"
#include "support/ScriptedProcessorTest.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One row per item: "text #id" with " [x]" when ticked and " (off)" when disabled; "--" for a
// separator, "text >" for a sub-menu.
inline std::vector<std::string> menuRows(const Menu& menu)
{
    std::vector<std::string> rows;
    for (const auto& item : menu.items)
    {
        if (item.separator)
        {
            rows.push_back("--");
            continue;
        }
        if (item.hasSubMenu)
        {
            rows.push_back((item.text + " >").toStdString());
            continue;
        }
        auto row = item.text + " #" + juce::String::toHexString(item.id);
        if (item.ticked)
            row << " [x]";
        if (!item.enabled)
            row << " (off)";
        rows.push_back(row.toStdString());
    }
    return rows;
}

// The texts of the ticked items.
inline std::vector<std::string> tickedTexts(const Menu& menu)
{
    std::vector<std::string> texts;
    for (const auto& item : menu.items)
        if (item.ticked)
            texts.push_back(item.text.toStdString());
    return texts;
}

struct RecordingMenuEditor : MainMenuEditor
{
    std::vector<std::string> calls;

    void clickPanelButton(PanelButton b) override { calls.push_back("click " + std::to_string(int(b))); }
    void toggleQuickStackEditMode() override { calls.push_back("quickStack"); }
    void toggleAfterTouchEditMode() override { calls.push_back("afterTouch"); }
    void randomizeStepPatterns(bool gate, bool mod, int pattern) override
    {
        calls.push_back(std::string("steps") + (gate ? " gate" : "") + (mod ? " mod" : "")
                        + (pattern >= 0 && pattern < 3 ? " ok" : " bad"));
    }
    void keySplitChanged(bool endCustom) override { calls.push_back(endCustom ? "keySplit end" : "keySplit"); }
    void refreshUnisonSwitches() override { calls.push_back("unisonSwitches"); }
    void refreshOscEnable() override { calls.push_back("oscEnable"); }
    void refreshPadButton() override { calls.push_back("padButton"); }
    void skinChanged(const juce::String& path) override { calls.push_back("skin " + path.toStdString()); }
    void selectScale(float s) override { calls.push_back("scale " + juce::String(s, 1).toStdString()); }
    void startTutorial(const juce::String& folder) override { calls.push_back("tutorial " + folder.toStdString()); }
    void checkForUpdates() override { calls.push_back("updates"); }
};

// Counts the processor's change messages once they are delivered.
struct ChangeSpy : juce::ChangeListener
{
    CHalvexa& processor;
    int count = 0;
    // Counts the change messages sent from now on (one still pending is delivered to the others).
    explicit ChangeSpy(CHalvexa& p) : processor(p)
    {
        processor.dispatchPendingMessages();
        processor.addChangeListener(this);
    }
    ~ChangeSpy() override { processor.removeChangeListener(this); }
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int delivered()
    {
        processor.dispatchPendingMessages();
        return count;
    }
};

class MainMenuFixture : public ScriptedProcessorTest
{
protected:
    RecordingMenuEditor editor;
    MainMenuEditorState state;


    juce::File data() const { return home.dataFolder(); }
    CProgram& program() { return synth->getCurrentProgramRecord(); }
    CLayer& layer(int l) { return program().layers[l]; }
    void editLayer(int l) { synth->getBank().globals.editLayer = uint8_t(l); }

    MainMenuModel build() { return buildMainMenu(*synth, state); }
    const Menu& sub(const MainMenuModel& model, const char* name)
    {
        const auto* menu = model.main.subMenu(name);
        EXPECT_NE(menu, nullptr) << name;
        static const Menu empty;
        return menu != nullptr ? *menu : empty;
    }
    MenuEnding run(const char* letters) { return run(menuId(letters)); }
    MenuEnding run(int id)
    {
        const auto model = build();
        return handleMainMenuResult(id, model, *synth, editor);
    }
};
