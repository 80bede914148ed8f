/*
 * Turns the id of a chosen menu item into an action on the processor, the current program or the
 * editor, and tells the caller how to finish. handleMainMenuResult first looks the id up in a
 * table of fixed commands, built once from letter codes through menuId; any other id goes to
 * runGenerated, which maps ranges of generated ids onto list indices. Each command returns a
 * MenuEnding: reload makes the processor reload the program's waves and then send a change
 * message, notify only sends the change message, and done does neither. A Context bundles the
 * model, processor and editor for one call. The bank and program selector handlers wrap each
 * switch between optional quick-stack restore and apply callbacks.
 */
#include "editor/MainMenuCommands.h"

#include "core/bank/ProgramBankOps.h"
#include "core/bank/SharedRecordCopy.h"
#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "core/util/Random15.h"
#include "core/util/RelaxedAtomic.h"
#include "editor/ShellOpen.h"
#include "patches/ProgramFiles.h"

#include <cstring>
#include <map>

namespace
{
using Ending = MenuEnding;
using Button = MainMenuEditor::PanelButton;

// The byte span of CLayer from Dly_Level up to, but not including, Last_Note. The delay copy and
// paste commands move exactly this span with memcpy, so every field declared between the two is
// treated as part of the delay block.
constexpr size_t kDelayBytes = offsetof(CLayer, Last_Note) - offsetof(CLayer, Dly_Level);
// Pins the span so that a change to the layer layout stops the build instead of silently moving a
// different number of bytes.
static_assert(kDelayBytes == 42);

// Lives only for one menu result. Every accessor reads the processor afresh, so a command that
// replaces the program sees the new record on its next call.
struct Context
{
    const MainMenuModel& model;
    CHalvexa& processor;
    MainMenuEditor& editor;

    CProgram& program() { return processor.getCurrentProgramRecord(); }
    // Masked to its low two bits so the index is always 0..3, whatever byte is stored; a stored 5
    // selects layer 1.
    int editLayer() { return processor.getBank().globals.editLayer & 3; }
    CLayer& edited() { return program().layers[editLayer()]; }
};

juce::File dataFolder() { return getUserDataFolder(); }
juce::File defaultProgramFile() { return dataFolder().getChildFile("Presets").getChildFile("Default.fxp"); }

// Callers reduce this with % to a count, for example a bank, a program or one of three pattern
// choices.
int draw() { return processRandom().next15(); }

// ---- copy and paste ----------------------------------------------------------------------------

void copyLayerToClipboard(Context& c)
{
    processWide().layerClipboard = c.edited();
    // The flag is set after the copy, so a reader that checks it finds a complete layer.
    processWide().layerClipboardValid = true;
}

// Refreshes the clipboard with the edited layer first, so the targets receive the edited layer and
// not an older clipboard. Each target keeps its own key split and range; a target that is the
// edited layer itself is rewritten with its own values.
Ending pasteLayerTo(Context& c, std::initializer_list<int> targets)
{
    copyLayerToClipboard(c);
    for (int target : targets)
        copyLayerKeepKeyRange(c.program().layers[target], processWide().layerClipboard);
    return Ending::reload;
}

// ---- randomise from disk -----------------------------------------------------------------------

// Program p of a random listed bank; false when no bank is listed or the file cannot be read.
bool randomProgramFromDisk(CProgram& out)
{
    const auto& pw = processWide();
    // Clamped so the bankNames index below stays inside kMaxBanks; a count of zero or below
    // refuses the pick.
    const int banks = juce::jlimit(0, kMaxBanks, pw.numBanks);
    if (banks == 0)
        return false;
    // For example, with 3 banks a draw of 10 picks bank 1.
    const int b = draw() % banks;
    // The whole bank is read into a scratch copy, and only one program leaves it.
    auto scratch = std::make_unique<CProgramBank>();
    const auto file = plainChildFile(dataFolder().getChildFile("Banks"), pw.bankNames[size_t(b)]);
    if (readBankFile(file, *scratch) != PatchFileResult::ok)
        return false;
    // A second, independent draw picks the program within the bank.
    out = scratch->programs[draw() % kNumPrograms];
    return true;
}

// ---- resets ------------------------------------------------------------------------------------

// What a reset gives when "Default.fxp" cannot be read: every byte initialised, none kept.
CProgram initialisedProgram()
{
    // Value-initialised before initProgram, so no byte keeps stale contents.
    CProgram fresh {};
    initProgram(fresh);
    return fresh;
}

// "Default.fxp" into the current program; an initialised program when the file cannot be read,
// so a reset always resets.
void resetCurrentProgram(Context& c)
{
    // The file load is tried first; only when it fails is the initialised program copied in, under
    // the render lock because the renderer reads the current program.
    if (c.processor.loadProgramFileIntoCurrent(defaultProgramFile()) != PatchFileResult::ok)
    {
        const juce::ScopedLock lock(c.processor.getRenderLock());
        copySharedProgram(c.program(), initialisedProgram());
    }
    // The edit layer returns to layer 0 on either path.
    storeRelaxed(c.processor.getBank().globals.editLayer, uint8_t(0));
}

Ending resetLayer(Context& c)
{
    const int layer = c.editLayer();
    // Taken before the import, so the key split and range can be put back afterwards.
    const CLayer before = c.edited();
    if (c.processor.importLayerFromProgramFile(defaultProgramFile(), layer) != PatchFileResult::ok)
    {
        const auto fresh = initialisedProgram();
        const juce::ScopedLock lock(c.processor.getRenderLock());
        // Layer 0 of an initialised program stands in for any initialised layer.
        copySharedLayer(c.edited(), fresh.layers[0]);
    }
    auto& edited = c.edited();
    // The reset changes the layer's sound but not where it plays: the key split and range from
    // before the reset are stored back.
    storeRelaxed(edited.Key_Split, before.Key_Split);
    storeRelaxed(edited.Key_Low, before.Key_Low);
    storeRelaxed(edited.Key_High, before.Key_High);
    return Ending::reload;
}

void resetBank(Context& c)
{
    auto& processor = c.processor;
    halvexa::MessageRequest request;
    request.icon = halvexa::DialogIcon::question;
    request.title = "Reset Bank";
    request.text = "Empty all bank programs?";
    request.buttons = { "OK", "Cancel" };
    // The answer may come after the menu is gone: it works on the processor alone.
    processor.getDialogRunner().showMessage(request, [&processor](int button) {
        if (button != 0)
            return;
        if (processor.loadProgramFileIntoCurrent(defaultProgramFile()) != PatchFileResult::ok)
        {
            const juce::ScopedLock lock(processor.getRenderLock());
            copySharedProgram(processor.getCurrentProgramRecord(), initialisedProgram());
        }
        {
            // Field by field: the renderer reads the current program meanwhile.
            const juce::ScopedLock lock(processor.getRenderLock());
            // The freshly reset current program is copied aside once and then into every slot of
            // the bank, the current slot included, all inside one lock.
            CProgram program;
            copySharedProgram(program, processor.getCurrentProgramRecord());
            for (auto& slot : processor.getBank().programs)
                copySharedProgram(slot, program);
            storeRelaxed(processor.getBank().globals.editLayer, uint8_t(0));
        }
        // Waves are reloaded for the new program before listeners hear of the change.
        processor.loadProgramWaves();
        processor.sendChangeMessage();
    });
}

// ---- key split, swap, bypass -------------------------------------------------------------------

void presetKeyRanges(CProgram& program)
{
    for (int l = 0; l < kNumLayers; ++l)
    {
        // Layers 0 and 1 get keys 12..59 and layers 2 and 3 get keys 60..119, so each pair covers
        // one half of the range.
        program.layers[l].Key_Low = l < 2 ? 12 : 60;
        program.layers[l].Key_High = l < 2 ? 59 : 119;
    }
}

void setOscEnable(Context& c, uint8_t mode)
{
    constexpr int kOscEnableItem = 17;
    const int layer = c.editLayer();
    // The change is bracketed by a begin and an end gesture, so the host records a single touch.
    // The editor is refreshed inside that bracket.
    c.processor.beginParameterGesture(layer, kOscEnableItem, true);
    c.edited().Osc_Enable = mode;
    c.editor.refreshOscEnable();
    c.processor.endParameterGesture(layer, kOscEnableItem, true);
}

void forEveryBankLayer(CHalvexa& processor, const std::function<void(CLayer&)>& fn)
{
    // Touches every layer of every program in the bank, not only the current program.
    for (auto& program : processor.getBank().programs)
        for (auto& layer : program.layers)
            fn(layer);
}

void toggleBypassBit(CHalvexa& processor, uint8_t bit)
{
    auto& bypass = processor.fxBypass;
    // Both 0 and 255 are full states, so a toggle starting from either keeps only the chosen bit;
    // any other value flips the bit. For example, 255 with bit 2 gives 2, and 3 with bit 2 gives
    // 1.
    bypass = (bypass == 0 || bypass == 255) ? bit : uint8_t(bypass ^ bit);
}

// ---- appearance, config, MIDI ------------------------------------------------------------------

void selectSkin(Context& c, int index)
{
    // A negative index selects the default skin, stored as an empty name. An index past the list,
    // or one naming something that is not a folder, changes nothing, but the current name is still
    // saved.
    if (index < 0)
    {
        c.processor.setSkinName({});
        c.editor.skinChanged({});
    }
    else if (index < c.processor.skinFolders.size() && c.processor.skinFolders[index].isDirectory())
    {
        c.processor.setSkinName(c.processor.skinFolders[index].getFullPathName());
        c.editor.skinChanged(c.processor.getSkinName());
    }
    storeSkinSetting(c.processor.getSkinName());
}

void selectScale(Context& c, float scale, uint8_t setting)
{
    c.editor.selectScale(scale);
    processWide().settings.guiScale = setting;
}

// The audio thread reads the quality inside every block: it changes, and the rate-dependent state
// follows (buffers of another size among it), while the host's wrapper holds processing back.
void selectRenderQuality(Context& c, uint8_t quality)
{
    // Processing is held back while the quality changes. All sound is stopped, and the
    // rate-dependent state is rebuilt before processing resumes.
    c.processor.suspendProcessing(true);
    processWide().settings.renderQuality = quality;
    c.processor.allSoundOff();
    c.processor.updateSampleRate();
    c.processor.suspendProcessing(false);
}

void selectMidiMap(Context& c, int index)
{
    // Out-of-range indices, empty paths and files that no longer exist are ignored without a
    // message.
    if (index < 0 || index >= c.model.midiMapFiles.size())
        return;
    const auto path = c.model.midiMapFiles[index];
    if (path.isEmpty() || !juce::File(path).existsAsFile())
        return;
    // The map is read aside and swapped in under the render lock.
    c.processor.selectMidiMapFile(juce::File(path));
}

Ending loadListedProgram(Context& c, int index)
{
    if (index < 0 || index >= c.model.programFiles.size())
        return Ending::done;
    const auto path = c.model.programFiles[index];
    if (path.isEmpty() || !juce::File(path).existsAsFile())
        return Ending::done;
    // The path is recorded before the load is tried, so it is kept even when the load fails.
    c.processor.lastProgramFile = path;
    if (c.processor.loadProgramFileIntoCurrent(juce::File(path)) != PatchFileResult::ok)
        return Ending::done;
    // The new program's waves must sound, as after an import.
    return Ending::reload;
}

// ---- the fixed items ---------------------------------------------------------------------------

using Command = std::function<Ending(Context&)>;

// Runs the action and finishes with no wave reload and no change message.
Ending done(std::function<void()> fn)
{
    fn();
    return Ending::done;
}

// ---- opening files and folders -----------------------------------------------------------------

juce::String usersManual()
{
    return dataFolder().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf").getFullPathName();
}

// Opens a file or folder in the desktop's application for it. When that does not happen (no
// xdg-open, or it failed) a message says what could not be opened and where it is, so the user can
// open it by hand. The message comes later, on the message thread, and only while the editor that
// asked is still open (the processor, whose dialogs show it, outlives its editor).
void openOrExplain(Context& c, const juce::String& what, const juce::String& path, bool asText = false)
{
    // The SafePointer becomes null once the editor component is deleted. hasWindow records whether
    // the editor was a component at all, and the message is shown only when the editor was not a
    // component or is still alive.
    juce::Component::SafePointer<juce::Component> window(dynamic_cast<juce::Component*>(&c.editor));
    const bool hasWindow = window != nullptr;
    auto explain = [window, hasWindow, processor = &c.processor, what, path] {
        if (!hasWindow || window != nullptr)
        {
            // For a web address the existence test is skipped and the "could not be opened" text
            // is always used.
            const bool isPage = path.startsWith("https://");
            const auto text = isPage || juce::File(path).exists()
                                  ? what + " could not be opened: no program to open it was found, or it failed."
                                        + "\n\nIt is at:\n" + path
                                  : what + " does not exist. It was looked for at:\n" + path;
            processor->getDialogRunner().showMessage({ halvexa::DialogIcon::warning, "Cannot Open", text, {} });
        }
    };
    if (asText)
        openInNotepad(path, explain);
    else
        shellOpen(path, explain);
}

const std::map<int, Command>& fixedCommands()
{
    // Built on the first call and kept for the life of the process; a function-local static is
    // initialised only once, even across threads.
    static const std::map<int, Command> commands = [] {
        std::map<int, Command> m;
        // Registering the same letters a second time replaces the earlier command.
        const auto add = [&m](std::string_view letters, Command command) { m[menuId(letters)] = std::move(command); };

        // File
        add("dp", [](Context& c) {
            return done([&c] {
                openOrExplain(c, "The Presets folder", dataFolder().getChildFile("Presets").getFullPathName());
            });
        });
        add("da", [](Context& c) {
            return done([&c] { openOrExplain(c, "The data folder", dataFolder().getFullPathName()); });
        });
        add("un", [](Context& c) {
            return done([&c] {
                const auto unison = dataFolder().getChildFile("Config").getChildFile("Unison.txt");
                openOrExplain(c, "The unison configuration", unison.getFullPathName(), true);
            });
        });
        add("sx", [](Context& c) { return done([&c] { c.processor.importNordLead2(); }); });
        add("xp", [](Context& c) { return done([&c] { c.processor.importProgram(); }); });
        add("imb", [](Context& c) { return done([&c] { c.processor.importBank(); }); });
        add("imw", [](Context& c) { return done([&c] { c.processor.importWaves(); }); });
        add("en", [](Context& c) { return done([&c] { c.processor.exportSysExProgram(); }); });
        add("enb", [](Context& c) { return done([&c] { c.processor.exportSysExBank(); }); });
        add("ep", [](Context& c) { return done([&c] { c.processor.exportPatchFile(true); }); });
        add("spd", [](Context& c) { return done([&c] { c.processor.saveProgramToPresets(); }); });
        add("epab", [](Context& c) { return done([&c] { c.processor.saveProgramToActiveBank(); }); });
        add("eb", [](Context& c) { return done([&c] { c.processor.exportPatchFile(false); }); });

        // Top level
        add("rn", [](Context& c) { return done([&c] { c.processor.showRenameProgramDialog(); }); });
        add("qs", [](Context& c) { return done([&c] { c.editor.toggleQuickStackEditMode(); }); });
        add("li", [](Context& c) {
            auto& l = c.edited();
            // Toggles the down bend range: a nonzero value becomes 0, and 0 takes the up range.
            // With up 12 and down 0 the first use gives 12 and the next gives 0.
            l.Bend_Range_Down = l.Bend_Range_Down != 0 ? 0 : l.Bend_Range_Up;
            return Ending::done;
        });

        // Copy and paste
        add("c", [](Context& c) { return done([&c] { copyLayerToClipboard(c); }); });
        add("cd", [](Context& c) {
            std::memcpy(processWide().delayClipboard.data(), &c.edited().Dly_Level, kDelayBytes);
            return Ending::done;
        });
        add("cg", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::gateCopy); }); });
        add("cm", [](Context& c) {
            std::memcpy(processWide().modValuesClipboard.data(), c.edited().mod_values, sizeof(c.edited().mod_values));
            return Ending::done;
        });
        add("a", [](Context& c) {
            processWide().programClipboard = c.program();
            processWide().programClipboardValid = true;
            return Ending::done;
        });
        add("p", [](Context& c) {
            // Writes the clipboard into the edited layer and keeps the edited layer's key split
            // and range.
            copyLayerKeepKeyRange(c.edited(), processWide().layerClipboard);
            return Ending::reload;
        });
        add("plal", [](Context& c) { return pasteLayerTo(c, { 0, 1, 2, 3 }); });
        add("pla", [](Context& c) { return pasteLayerTo(c, { 0 }); });
        add("plb", [](Context& c) { return pasteLayerTo(c, { 1 }); });
        add("plc", [](Context& c) { return pasteLayerTo(c, { 2 }); });
        add("pld", [](Context& c) { return pasteLayerTo(c, { 3 }); });
        add("plab", [](Context& c) { return pasteLayerTo(c, { 0, 1 }); });
        add("plcd", [](Context& c) { return pasteLayerTo(c, { 2, 3 }); });
        add("ppal", [](Context& c) {
            // Copied first, because the loop below also rewrites the edited layer itself.
            const CLayer source = c.edited();
            for (auto& l : c.program().layers)
            {
                l.Bend_Range_Down = source.Bend_Range_Down;
                l.Bend_Range_Up = source.Bend_Range_Up;
            }
            return Ending::reload;
        });
        add("pmal", [](Context& c) {
            const CLayer source = c.edited();
            for (auto& l : c.program().layers)
                copyLayerMorph(l, source);
            return Ending::reload;
        });
        add("pm", [](Context& c) {
            std::memcpy(c.edited().mod_values, processWide().modValuesClipboard.data(), sizeof(c.edited().mod_values));
            // Only the modulation values change, so a notify is enough and no waves are reloaded.
            return Ending::notify;
        });
        add("pd", [](Context& c) {
            std::memcpy(&c.edited().Dly_Level, processWide().delayClipboard.data(), kDelayBytes);
            return Ending::notify;
        });
        add("pg", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::gatePaste); }); });
        add("s", [](Context& c) {
            // Replaces the whole program, key ranges included, unlike the layer pastes.
            c.program() = processWide().programClipboard;
            return Ending::reload;
        });

        // Randomise
        add("r", [](Context& c) {
            randomizeLayer(c.edited());
            // The randomised layer is switched on, so the result can be heard.
            c.edited().Layer_Active = 1;
            return Ending::notify;
        });
        add("rlD", [](Context& c) {
            CProgram picked;
            if (!randomProgramFromDisk(picked))
                return Ending::done;
            // Only layer 0 of the picked program is used, and the edited layer keeps its key
            // range.
            copyLayerKeepKeyRange(c.edited(), picked.layers[0]);
            return Ending::reload;
        });
        add("rm", [](Context& c) {
            randomizeLayerMorph(c.edited());
            c.edited().Layer_Active = 1;
            return Ending::notify;
        });
        // The last argument is one of 0, 1 or 2.
        add("rg", [](Context& c) { return done([&c] { c.editor.randomizeStepPatterns(true, false, draw() % 3); }); });
        add("rM", [](Context& c) { return done([&c] { c.editor.randomizeStepPatterns(false, true, draw() % 3); }); });
        add("rgM", [](Context& c) { return done([&c] { c.editor.randomizeStepPatterns(true, true, draw() % 3); }); });
        add("x", [](Context& c) {
            for (auto& l : c.program().layers)
                randomizeLayer(l);
            // All four layers are randomised, but only layer 0 is forced active.
            c.program().layers[0].Layer_Active = 1;
            return Ending::notify;
        });
        add("rpD", [](Context& c) {
            CProgram picked;
            if (!randomProgramFromDisk(picked))
                return Ending::done;
            c.program() = picked;
            return Ending::reload;
        });

        // Reset
        add("i", [](Context& c) { return resetLayer(c); });
        add("ra", [](Context& c) {
            resetLayerGate(c.edited());
            return Ending::notify;
        });
        add("ro", [](Context& c) {
            resetLayerMod(c.edited());
            return Ending::notify;
        });
        add("rd", [](Context& c) {
            resetLayerDelay(c.edited());
            return Ending::notify;
        });
        add("lat", [](Context& c) {
            clearLayerAftertouch(c.edited());
            return Ending::notify;
        });
        add("Rm", [](Context& c) {
            clearLayerMorph(c.edited());
            return Ending::notify;
        });
        add("re", [](Context& c) {
            resetLayerEffects(c.edited());
            // Besides the effects, unison is switched off for the layer.
            c.edited().Misc_Unison = 0;
            return Ending::notify;
        });
        add("g", [](Context& c) {
            resetCurrentProgram(c);
            return Ending::reload;
        });
        add("undo", [](Context& c) {
            // Reloaded programs bring their own waves.
            return c.processor.reloadProgramFromActiveBank() == PatchFileResult::ok ? Ending::reload : Ending::done;
        });
        add("RmR", [](Context& c) {
            clearProgramMorph(c.program());
            return Ending::notify;
        });
        add("pat", [](Context& c) {
            clearProgramAftertouch(c.program());
            return Ending::notify;
        });
        add("j", [](Context& c) { return done([&c] { resetBank(c); }); });

        // Key split
        add("kso", [](Context& c) {
            // Key split modes 0, 1 and 3 are kept on layer 0 for the whole program.
            c.program().layers[0].Key_Split = 0;
            return done([&c] { c.editor.keySplitChanged(true); });
        });
        add("ksd", [](Context& c) {
            c.program().layers[0].Key_Split = 1;
            presetKeyRanges(c.program());
            return done([&c] { c.editor.keySplitChanged(true); });
        });
        add("ksc", [](Context& c) {
            auto& split = c.program().layers[0].Key_Split;
            // Ranges are preset only when entering this mode, so ranges already set while in mode
            // 3 are kept.
            if (split != 3)
                presetKeyRanges(c.program());
            split = 3;
            return done([&c] { c.editor.keySplitChanged(false); });
        });

        // Swap
        add("af", [](Context& c) { return done([&c] { c.editor.toggleAfterTouchEditMode(); }); });
        const char* sources[] = { "msa", "msb", "msp", "msf" };
        for (uint8_t s = 0; s < 4; ++s)
            add(sources[s], [s](Context& c) {
                c.program().layers[0].Aftertouch_Source = s;
                return Ending::done;
            });
        add("cc", [](Context& c) {
            c.processor.getBank().globals.classicChorus ^= 1;
            return Ending::done;
        });
        add("cf", [](Context& c) {
            // Decided from layer 0 alone and then applied to every layer: 0 becomes 2, and any
            // other value becomes 0.
            const uint8_t model = c.program().layers[0].Filter_Model == 0 ? 2 : 0;
            for (auto& l : c.program().layers)
                l.Filter_Model = model;
            return Ending::done;
        });
        add("bu", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::velocityToMorph); }); });
        add("bfn", [](Context& c) { return done([&c] { forEveryBankLayer(c.processor, [](CLayer& l) { l.Filter_Model = 2; }); }); });
        add("bfc", [](Context& c) { return done([&c] { forEveryBankLayer(c.processor, [](CLayer& l) { l.Filter_Model = 0; }); }); });
        add("bcu", [](Context& c) {
            forEveryBankLayer(c.processor, [](CLayer& l) {
                // For each layer with bit 0 set, bit 0 is cleared and bit 2 is set, for example 1
                // becomes 4 and 3 becomes 6; the other bits are kept.
                if ((l.Misc_Unison & 1) != 0)
                    l.Misc_Unison = uint8_t((l.Misc_Unison & ~1) | 4);
            });
            return done([&c] { c.editor.refreshUnisonSwitches(); });
        });
        add("ofr", [](Context& c) { return done([&c] { setOscEnable(c, 1); }); });
        add("opr", [](Context& c) { return done([&c] { setOscEnable(c, 2); }); });
        add("oof", [](Context& c) { return done([&c] { setOscEnable(c, 0); }); });

        // Tempo sync
        add("sa", [](Context& c) {
            // Clicks each sync button once, so each one toggles on its own and mixed states stay
            // mixed.
            for (auto b : { Button::lfo1Sync, Button::lfo2Sync, Button::panSync, Button::delaySync })
                c.editor.clickPanelButton(b);
            return Ending::done;
        });
        add("l1", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::lfo1Sync); }); });
        add("l2", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::lfo2Sync); }); });
        add("ps", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::panSync); }); });
        add("ds", [](Context& c) { return done([&c] { c.editor.clickPanelButton(Button::delaySync); }); });

        // FX bypass
        add("bn", [](Context& c) { return done([&c] { c.processor.fxBypass = 0; }); });
        add("ba", [](Context& c) { return done([&c] { c.processor.fxBypass = 255; }); });
        const std::pair<const char*, uint8_t> bits[] = { { "bc", 1 }, { "bd", 2 }, { "bg", 4 }, { "bp", 8 }, { "bh", 16 } };
        for (const auto& [letters, bit] : bits)
            add(letters, [bit = bit](Context& c) { return done([&c, bit] { toggleBypassBit(c.processor, bit); }); });

        // Appearance
        add("x1", [](Context& c) { return done([&c] { selectScale(c, 1.0f, 0); }); });
        add("xh", [](Context& c) { return done([&c] { selectScale(c, 1.5f, 1); }); });
        add("x2", [](Context& c) { return done([&c] { selectScale(c, 2.0f, 2); }); });

        // Config
        add("00", [](Context& c) { return done([&c] { selectRenderQuality(c, 0); }); });
        add("9", [](Context& c) { return done([&c] { selectRenderQuality(c, 1); }); });
        add("0", [](Context& c) { return done([&c] { selectRenderQuality(c, 2); }); });
        add("hd", [](Context&) { return done([] { processWide().settings.hqDistortion ^= 1; }); });
        add("em", [](Context& c) {
            // The waves are reloaded at once, because the set to load follows the eco mode.
            processWide().settings.padEcoMode ^= 1;
            c.processor.loadProgramWaves();
            return done([&c] { c.editor.refreshPadButton(); });
        });

        // MIDI
        add("ml", [](Context& c) { return done([&c] { c.processor.armMidiLearn(); }); });
        // Any nonzero mode turns off; 0 turns on as 1.
        add("ec", [](Context& c) { return done([&c] { c.processor.ccButtonMode = c.processor.ccButtonMode == 0 ? 1 : 0; }); });
        add("mo", [](Context& c) { return done([&c] { c.processor.midiOut = c.processor.midiOut == 0 ? 1 : 0; }); });

        // Help
        add("ma", [](Context& c) { return done([&c] { openOrExplain(c, "The users manual", usersManual()); }); });
        // Without a help address in the build, the basic concepts are those of our own manual.
        add("tu", [](Context& c) {
            return done([&c] {
                // When the help address is not allowed, the local manual is opened instead.
                if (shell::isAllowedAddress(HALVEXA_HELP_URL))
                    openOrExplain(c, "The Basic Concepts page", HALVEXA_HELP_URL);
                else
                    openOrExplain(c, "The users manual", usersManual());
            });
        });
        add("c1", [](Context& c) { return done([&c] { c.editor.startTutorial("CC"); }); });
        add("upd", [](Context& c) { return done([&c] { c.editor.checkForUpdates(); }); });
        return m;
    }();
    return commands;
}

Ending runGenerated(Context& c, int id)
{
    // The test id - base < count is made after id >= base, so base + count is never formed. With
    // base 100 and count 5, ids 100..104 match.
    const auto in = [id](int base, int count) { return id >= base && id - base < count; };
    if (in(menu_base::voiceCounts, 5))
    {
        // Five entries shift 8 left by 0..4, giving 8, 16, 32, 64 or 128 voices.
        processWide().settings.polyphony = uint8_t(8 << (id - menu_base::voiceCounts));
        return Ending::done;
    }
    if (in(menu_base::unisonRecords, kMaxUnisonPresets))
    {
        const int record = id - menu_base::unisonRecords;
        // The id range is sized for the most records; ids past the loaded count do nothing.
        if (record >= processWide().unisonTable.count)
            return Ending::done;
        c.processor.applyUnisonConfig(record);
        return Ending::notify;
    }
    if (in(menu_base::midiMapFiles, menu_base::listSpan))
    {
        selectMidiMap(c, id - menu_base::midiMapFiles);
        return Ending::done;
    }
    if (id == menu_base::defaultSkin)
    {
        selectSkin(c, -1);
        return Ending::done;
    }
    // The skin range is one item shorter than the other lists.
    if (in(menu_base::skinFolders, menu_base::listSpan - 1))
    {
        selectSkin(c, id - menu_base::skinFolders);
        return Ending::done;
    }
    if (in(menu_base::programFiles, menu_base::listSpan))
        return loadListedProgram(c, id - menu_base::programFiles);
    return Ending::done;
}
} // namespace

// The key split and range are saved, the whole layer is assigned, and the three bytes are written
// back.
void copyLayerKeepKeyRange(CLayer& target, const CLayer& source)
{
    const uint8_t split = target.Key_Split, low = target.Key_Low, high = target.Key_High;
    target = source;
    target.Key_Split = split;
    target.Key_Low = low;
    target.Key_High = high;
}

// Saved as XML under the user data folder's Config. saveIfNeeded writes the file now rather than
// waiting for the delayed save. The default skin is stored as an empty path.
void storeSkinSetting(const juce::String& skinPath)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Halvexa Pro";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 2500;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    juce::PropertiesFile file(getUserDataFolder().getChildFile("Config").getChildFile("Skin.xml"), options);
    file.setValue("skin", skinPath);
    file.saveIfNeeded();
}

MenuEnding handleMainMenuResult(int id, const MainMenuModel& model, CHalvexa& processor, MainMenuEditor& editor)
{
    // Id 0 is what a JUCE popup menu returns when it is dismissed without a choice.
    if (id == 0)
        return MenuEnding::done;
    Context c { model, processor, editor };
    const auto& commands = fixedCommands();
    const auto found = commands.find(id);
    // The fixed table is consulted first; any id it lacks goes through the generated ranges.
    const auto ending = found != commands.end() ? found->second(c) : runGenerated(c, id);
    if (ending == MenuEnding::reload)
        processor.loadProgramWaves();
    if (ending != MenuEnding::done)
        processor.sendChangeMessage();
    return ending;
}

void handleBankSelectorResult(int r, CHalvexa& processor, const std::function<void()>& quickStackRestore,
                              const std::function<void()>& quickStackApply)
{
    // Results are 1-based: r = 1 loads bank 0. Zero, negative values and anything past the listed
    // banks, capped at kMaxBanks, are ignored.
    if (r <= 0 || r > juce::jmin(kMaxBanks, processWide().numBanks))
        return;
    // The quick-stack state is restored before the switch and applied after it; either callback
    // may be empty.
    if (quickStackRestore)
        quickStackRestore();
    processor.loadBank(r - 1);
    if (quickStackApply)
        quickStackApply();
}

void handleProgramSelectorResult(int r, CHalvexa& processor, const std::function<void()>& quickStackRestore,
                                 const std::function<void()>& quickStackApply)
{
    // As for banks, r counts from 1, so r = 128 selects program 127.
    if (r <= 0 || r > kNumPrograms)
        return;
    if (quickStackRestore)
        quickStackRestore();
    processor.selectProgram(r - 1);
    if (quickStackApply)
        quickStackApply();
}
