#pragma once
// Shared pieces of the panel-button and edit-mode tests: an editor whose popup menus answer from a
// script, a host that records the gestures and values it hears, clicks through the framework's
// mouse handling (for Alt and Shift), and byte comparisons of programs and banks.

#include "editor/CHalvexaEditor.h"
#include "processor/ProcessWide.h"
#include "patches/ProgramFiles.h"
#include "support/HostEventSpy.h"
#include "support/RandomBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace paneltest
{
// Menus answer from `answers` (dismissed when it runs out), at once.
class ScriptedMenuEditor : public CHalvexaEditor
{
public:
    explicit ScriptedMenuEditor(CHalvexa& owningProcessor) : CHalvexaEditor(owningProcessor) {}

    std::deque<int> answers;
    std::vector<juce::PopupMenu> shown;

    void showPopupMenu(juce::PopupMenu menu, std::function<void(int)> done) override
    {
        shown.push_back(menu);
        const int answer = nextAnswer(answers, 0);
        if (done)
            done(answer);
    }
};

// The three events of one discrete gesture on item k of a layer, as HostEventSpy::words() gives them.
inline std::vector<std::string> gesture(int layer, int item)
{
    const auto index = std::to_string(296 + 40 * layer + item);
    return { "begin " + index, "set " + index, "end " + index };
}

inline CProgram randomProgram(uint32_t seed)
{
    CProgram p;
    std::memcpy(&p, randomProgramBytes(seed).data(), sizeof p);
    return p;
}

template <typename T>
bool same(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A press and release of the left button with modifier keys held, through the framework's own
// button handling (so a layer button sees Alt as the click's modifier and an LED at its press).
// Keys held are also the process's current modifiers for the duration, as a real click leaves them.
inline void mouseClick(juce::Button& button, juce::ModifierKeys keys)
{
    const auto previous = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();
    const juce::Point<float> centre(float(button.getWidth()) / 2.0f, float(button.getHeight()) / 2.0f);
    const auto time = juce::Time::getCurrentTime();
    const auto event = [&](juce::ModifierKeys mods) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, time,
                                centre, time, 1, false);
    };
    // Through the component's public handlers: the button's own are protected.
    juce::Component& component = button;
    component.mouseDown(event(keys.withFlags(juce::ModifierKeys::leftButtonModifier)));
    component.mouseUp(event(keys.withoutMouseButtons()));
    juce::ModifierKeys::currentModifiers = previous;
}

class PanelFixture : public ::testing::Test
{
protected:
    ScopedTestHome home;
    std::unique_ptr<CHalvexa> synth = std::make_unique<CHalvexa>();
    std::unique_ptr<ScriptedMenuEditor> editor = std::make_unique<ScriptedMenuEditor>(*synth);
    hosttest::HostEventSpy host;

    void SetUp() override { synth->juce::AudioProcessor::addListener(&host); }
    void TearDown() override
    {
        synth->juce::AudioProcessor::removeListener(&host);
        editor.reset();
        synth.reset();
    }

    juce::File data() const { return home.dataFolder(); }
    CProgramBank& bank() { return synth->getBank(); }
    CProgram& program() { return synth->getCurrentProgramRecord(); }
    CLayer& layer(int l) { return program().layers[l]; }
    int editLayer() { return bank().globals.editLayer; }
    void setEditLayer(int l) { bank().globals.editLayer = uint8_t(l); }

    juce::Button& button(const char* name)
    {
        auto* b = dynamic_cast<juce::Button*>(editor->getControl(name));
        if (b == nullptr)
            ADD_FAILURE() << "no button " << name;
        return *b;
    }
    void click(const char* name) { editor->buttonClicked(&button(name)); }
    void click(const char* name, juce::ModifierKeys keys) { mouseClick(button(name), keys); }

    juce::String readoutName() const { return editor->readoutNameText->getText(); }
    juce::String readoutValue() const { return editor->readoutValueText->getText(); }

    // Banks "A.fxb", "B.fxb", ... of distinct random programs in the data folder, listed again.
    std::vector<std::unique_ptr<CProgramBank>> writeBanks(int count)
    {
        const auto banks = data().getChildFile("Banks");
        banks.deleteRecursively();
        banks.createDirectory();
        std::vector<std::unique_ptr<CProgramBank>> written;
        for (int b = 0; b < count; ++b)
        {
            auto image = std::make_unique<CProgramBank>();
            std::memcpy(image.get(), randomBytes(sizeof(CProgramBank), uint32_t(900 + b)).data(), sizeof(CProgramBank));
            for (int p = 0; p < kNumPrograms; ++p)
                image->programs[p] = randomProgram(uint32_t(1000 * (b + 1) + p));
            image->globals.editLayer = 0;
            image->globals.masterVolume = 0.25f * float(b + 1);
            EXPECT_EQ(writeBankFile(banks.getChildFile(juce::String::charToString(juce::juce_wchar('A' + b)) + ".fxb"),
                                    *image),
                      PatchFileResult::ok);
            // What a read gives back (the file keeps what the format keeps).
            EXPECT_EQ(readBankFile(banks.getChildFile(juce::String::charToString(juce::juce_wchar('A' + b)) + ".fxb"),
                                   *image),
                      PatchFileResult::ok);
            written.push_back(std::move(image));
        }
        synth->rescanBanks();
        return written;
    }
};
} // namespace paneltest
