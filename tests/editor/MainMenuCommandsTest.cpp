// The main menu's commands: what each does to the bank, the settings and the files, how each ends
// (nothing, change message, wave reload), and the faults the menu must not have.

#include "MainMenuTestKit.h"

#include "core/bank/ProgramBankOps.h"
#include "core/unison/UnisonApply.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "support/RandomBytes.h"

#include <cstring>

namespace
{
// Runs the main menu's commands through MainMenuFixture and checks what each one changes. run
// takes a command's letters or numeric id and returns its MenuEnding, ChangeSpy counts delivered
// change messages, the scripted dialogs answer and record requests, and editor.calls records what
// reached the editor. Most tests fill the current program from a seed, run commands, and compare
// whole structures byte for byte with same. Expected results are built by applying the core
// operations (resets, clears, applyUnisonPreset, withKeyRangeOf) to a copy, so the menu is checked
// against those functions rather than against literal bytes.
CProgram randomProgram(uint32_t seed)
{
    CProgram p;
    // Copying raw bytes over the whole struct, padding included, keeps the later byte comparisons
    // deterministic; the random name bytes are then replaced with a fixed readable name.
    std::memcpy(&p, randomProgramBytes(seed).data(), sizeof p);
    writeFixedName(p.name, "random");
    return p;
}

// memcmp compares padding as well as fields, which is why programs under test are built by memcpy
// or value-initialisation rather than field by field.
bool sameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
template <typename T>
bool same(const T& a, const T& b)
{
    return sameBytes(&a, &b, sizeof(T));
}

// source with the three key-range bytes of keep.
CLayer withKeyRangeOf(CLayer source, const CLayer& keep)
{
    // Layer pastes and resets keep the target layer's split and key range, so expected layers are
    // built from the source with these three bytes put back.
    source.Key_Split = keep.Key_Split;
    source.Key_Low = keep.Key_Low;
    source.Key_High = keep.Key_High;
    return source;
}

CProgram initialisedProgram()
{
    // Value-initialisation zeroes any bytes initProgram leaves untouched, so the program can be
    // compared byte for byte with the one the menu falls back to.
    CProgram p {};
    initProgram(p);
    return p;
}

class MainMenuCommands : public MainMenuFixture
{
protected:
    juce::File defaultFxp() const { return data().getChildFile("Presets").getChildFile("Default.fxp"); }
    // A full copy of the bank, used to prove that a command left every byte of it alone.
    std::unique_ptr<CProgramBank> bankCopy() { return std::make_unique<CProgramBank>(synth->getBank()); }
    bool bankIs(const CProgramBank& b) { return same(b, synth->getBank()); }
    void fillProgram(uint32_t seed)
    {
        program() = randomProgram(seed);
    }
};
} // namespace

TEST_F(MainMenuCommands, EachCommandEndsAsItsTableSays)
{
    using E = MenuEnding;
    // done must deliver no change message, while notify and reload must deliver at least one; the
    // check follows below for every entry.
    const std::pair<const char*, E> endings[] = {
        { "c", E::done },      { "cd", E::done },     { "cm", E::done },    { "a", E::done },
        { "p", E::reload },    { "plal", E::reload }, { "pla", E::reload }, { "plcd", E::reload },
        { "ppal", E::reload }, { "pmal", E::reload }, { "pm", E::notify },  { "pd", E::notify },
        { "s", E::reload },    { "r", E::notify },    { "rm", E::notify },  { "x", E::notify },
        { "ra", E::notify },   { "ro", E::notify },   { "rd", E::notify },  { "lat", E::notify },
        { "Rm", E::notify },   { "re", E::notify },   { "RmR", E::notify }, { "pat", E::notify },
        { "i", E::reload },    { "g", E::reload },    { "kso", E::done },   { "cc", E::done },
        { "cf", E::done },     { "bfn", E::done },    { "bn", E::done },    { "bd", E::done },
        { "li", E::done },     { "hd", E::done },     { "ec", E::done },    { "mo", E::done },
    };
    for (const auto& [letters, ending] : endings)
    {
        ChangeSpy spy(*synth);
        EXPECT_EQ(run(letters), ending) << letters;
        EXPECT_EQ(spy.delivered() > 0, ending != E::done) << letters;
    }

    // With exactly one unison record, menu_base::unisonRecords is a valid item. The ids after it
    // are 0, an unmapped id, one past that record, and offsets into the program-file and
    // skin-folder ranges; each must end done with no message and an unchanged bank.
    processWide().unisonTable.count = 1;
    EXPECT_EQ(run(menu_base::unisonRecords), E::notify);
    for (int id : { 0, 0x12345, menu_base::unisonRecords + 1, menu_base::programFiles + 3, menu_base::skinFolders + 9 })
    {
        auto before = bankCopy();
        ChangeSpy spy(*synth);
        EXPECT_EQ(run(id), E::done) << id;
        EXPECT_EQ(spy.delivered(), 0) << id;
        EXPECT_TRUE(bankIs(*before)) << id;
    }
}

TEST_F(MainMenuCommands, LayerPastesKeepEachTargetsKeyRange)
{
    fillProgram(1);
    for (int l = 0; l < kNumLayers; ++l)
    {
        // Distinct key ranges per layer make any paste that overwrote a target's range visible.
        layer(l).Key_Low = uint8_t(10 + l);
        layer(l).Key_High = uint8_t(100 + l);
    }
    layer(0).Key_Split = 3;
    const CProgram before = program();

    // plal with layer B edited: A, C and D receive B, each keeping its own key range.
    editLayer(1);
    run("plal");
    for (int l = 0; l < kNumLayers; ++l)
    {
        // This holds for layer B itself too: B with its own key range is just B, unchanged.
        EXPECT_TRUE(same(layer(l), withKeyRangeOf(before.layers[1], before.layers[l]))) << l;
    }
    EXPECT_TRUE(same(processWide().layerClipboard, before.layers[1]));
    EXPECT_TRUE(processWide().layerClipboardValid);

    // p with layer A edited after a copy of layer C: C's settings, A's key range and split.
    program() = before;
    editLayer(2);
    run("c");
    editLayer(0);
    run("p");
    // Layer C's settings with layer A's split 3, low 10 and high 100; the split byte lives in
    // layer A, so it survives the paste.
    CLayer expected = before.layers[2];
    expected.Key_Split = 3;
    expected.Key_Low = 10;
    expected.Key_High = 100;
    EXPECT_TRUE(same(layer(0), expected));

    // Targets of the other "Layer to" items.
    const std::pair<const char*, std::vector<int>> targets[] = {
        { "pla", { 0 } }, { "plb", { 1 } }, { "plc", { 2 } }, { "pld", { 3 } }, { "plab", { 0, 1 } }, { "plcd", { 2, 3 } } };
    for (const auto& [letters, changed] : targets)
    {
        program() = before;
        editLayer(1);
        run(letters);
        for (int l = 0; l < kNumLayers; ++l)
        {
            const bool isTarget = std::find(changed.begin(), changed.end(), l) != changed.end();
            // A layer counts as pasted when its Lfo1_Rate equals B's. The source layer 1 is forced
            // true on both sides, so only the other layers are judged; every layer's Key_Low must
            // stay its own.
            EXPECT_EQ(same(layer(l).Lfo1_Rate, before.layers[1].Lfo1_Rate) || l == 1, isTarget || l == 1) << letters << l;
            EXPECT_EQ(layer(l).Key_Low, before.layers[l].Key_Low);
        }
    }
}

TEST_F(MainMenuCommands, ClipboardsCopyAndPasteTheirBytes)
{
    // pd before any cd sets the five delay pairs to {0, 0} and both switches to 0.
    fillProgram(2);
    editLayer(3);
    // The delay clipboard is still empty here, so the paste writes zeros. Last_Note, outside the
    // delay fields, must keep its random value.
    run("pd");
    EXPECT_TRUE(same(layer(3).Dly_Level, MorphPair { 0, 0 }));
    EXPECT_TRUE(same(layer(3).R_Dly_Fdbck, MorphPair { 0, 0 }));
    EXPECT_EQ(layer(3).Delay_Cross, 0);
    EXPECT_EQ(layer(3).Delay_Sync, 0);
    EXPECT_EQ(layer(3).Last_Note, randomProgram(2).layers[3].Last_Note);

    fillProgram(3);
    const CProgram source = program();
    editLayer(0);
    run("cd");
    run("cm");
    run("a");
    fillProgram(4);
    editLayer(2);
    run("pd");
    run("pm");
    // The delay paste moves the 42-byte run starting at Dly_Level, and the mod paste the whole
    // mod_values array, both from layer A of source into layer C.
    EXPECT_TRUE(sameBytes(&layer(2).Dly_Level, &source.layers[0].Dly_Level, 42));
    EXPECT_TRUE(sameBytes(layer(2).mod_values, source.layers[0].mod_values, sizeof source.layers[0].mod_values));
    run("s");
    // After "a" ran on source, "s" brings back the whole program, replacing both the random fill
    // and the partial pastes.
    EXPECT_TRUE(same(program(), source));

    // Pitch and morph to all.
    fillProgram(5);
    const CProgram before = program();
    editLayer(1);
    run("ppal");
    run("pmal");
    for (int l = 0; l < kNumLayers; ++l)
    {
        EXPECT_EQ(layer(l).Bend_Range_Up, before.layers[1].Bend_Range_Up);
        EXPECT_EQ(layer(l).Bend_Range_Down, before.layers[1].Bend_Range_Down);
        // Morph to all copies only each pair's depth: Fil_Freq.depth comes from B, while every
        // layer keeps its own Fil_Freq.value.
        EXPECT_EQ(layer(l).Fil_Freq.depth, before.layers[1].Fil_Freq.depth);
        EXPECT_EQ(layer(l).Fil_Freq.value, before.layers[l].Fil_Freq.value);
    }
}

TEST_F(MainMenuCommands, ResetsWriteTheirFields)
{
    fillProgram(6);
    editLayer(1);
    const CProgram before = program();
    // Each reset is expected to equal the core function applied to layer B (the edited layer) of a
    // copy; "re" also zeroes Misc_Unison.
    const std::pair<const char*, std::function<void(CLayer&)>> resets[] = {
        { "ra", resetLayerGate }, { "ro", resetLayerMod }, { "rd", resetLayerDelay }, { "lat", clearLayerAftertouch },
        { "Rm", clearLayerMorph }, { "re", [](CLayer& l) { resetLayerEffects(l); l.Misc_Unison = 0; } },
    };
    for (const auto& [letters, reset] : resets)
    {
        program() = before;
        CProgram expected = before;
        reset(expected.layers[1]);
        run(letters);
        EXPECT_TRUE(same(program(), expected)) << letters;
    }
    program() = before;
    run("re");
    EXPECT_EQ(layer(1).Misc_Unison, 0);
    // Beyond the equality above, "re" leaves Pad_Mode_Sync and Delay_Cross at 1.
    EXPECT_EQ(layer(1).Pad_Mode_Sync, 1);
    EXPECT_EQ(layer(1).Delay_Cross, 1);

    program() = before;
    CProgram expected = before;
    clearProgramMorph(expected);
    run("RmR");
    EXPECT_TRUE(same(program(), expected));
    // expected keeps the morph clear when aftertouch is cleared too, because "pat" runs on the
    // program "RmR" already changed.
    clearProgramAftertouch(expected);
    run("pat");
    EXPECT_TRUE(same(program(), expected));
}

TEST_F(MainMenuCommands, ResetLayerAndProgramComeFromDefaultFxp)
{
    const auto fromFile = randomProgram(7);
    // Default.fxp is written first, so "i" and "g" read a known random program.
    ASSERT_EQ(writeProgramFile(defaultFxp(), fromFile), PatchFileResult::ok);
    fillProgram(8);
    const CProgram before = program();

    editLayer(0);
    run("i");
    // "i" resets only the edited layer, and it takes layer A of the file's program (the next test
    // shows the same for layer D).
    EXPECT_TRUE(same(layer(0), withKeyRangeOf(fromFile.layers[0], before.layers[0])));

    editLayer(2);
    run("g");
    EXPECT_TRUE(same(program(), fromFile));
    // "g" also returns the edit layer to A.
    EXPECT_EQ(synth->getBank().globals.editLayer, 0);
}

// Mended: without "Default.fxp" the resets fall back to an initialised program instead of
// leaving (or copying) the current one.
TEST_F(MainMenuCommands, ResetsWithoutDefaultFxpUseAnInitialisedProgram)
{
    // The file is deleted and the deletion asserted, so the fallback path is the one under test.
    ASSERT_TRUE(defaultFxp().deleteFile());
    const auto fresh = initialisedProgram();

    fillProgram(9);
    const CProgram before = program();
    editLayer(3);
    run("i");
    EXPECT_TRUE(same(layer(3), withKeyRangeOf(fresh.layers[0], before.layers[3])));

    fillProgram(10);
    run("g");
    EXPECT_TRUE(same(program(), fresh));

    fillProgram(11);
    synth->getBank().programs[77] = randomProgram(12);
    // Answer 0 confirms the reset; program 77 is randomised first so the reset visibly rewrites
    // it, as every program must then equal the initialised one.
    dialogs.buttonAnswers = { 0 };
    run("j");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Reset Bank");
    EXPECT_EQ(dialogs.messages[0].text, "Empty all bank programs?");
    for (const auto& p : synth->getBank().programs)
        EXPECT_TRUE(same(p, fresh));
}

TEST_F(MainMenuCommands, ResetBankAsksFirst)
{
    const auto fromFile = randomProgram(13);
    ASSERT_EQ(writeProgramFile(defaultFxp(), fromFile), PatchFileResult::ok);
    auto before = bankCopy();
    dialogs.buttonAnswers = { 1 };   // Cancel
    // A cancelled reset ends done and leaves the bank byte for byte as it was.
    EXPECT_EQ(run("j"), MenuEnding::done);
    EXPECT_TRUE(bankIs(*before));

    editLayer(2);
    ChangeSpy spy(*synth);
    // The second request must rewrite every program from Default.fxp, put the edit layer back to A
    // and deliver a change message.
    run("j");
    for (const auto& p : synth->getBank().programs)
        EXPECT_TRUE(same(p, fromFile));
    EXPECT_EQ(synth->getBank().globals.editLayer, 0);
    EXPECT_GT(spy.delivered(), 0);
}

// Mended: "from Disk" with no bank listed does nothing (it would divide by the bank count).
TEST_F(MainMenuCommands, RandomFromDiskWithoutBanksDoesNothing)
{
    data().getChildFile("Banks").deleteRecursively();
    data().getChildFile("Banks").createDirectory();
    synth->rescanBanks();
    // With no bank listed, the random-from-disk commands must end done and leave the bank as it
    // was.
    ASSERT_EQ(processWide().numBanks, 0);
    auto before = bankCopy();
    for (const char* letters : { "rlD", "rpD" })
    {
        EXPECT_EQ(run(letters), MenuEnding::done) << letters;
        EXPECT_TRUE(bankIs(*before)) << letters;
    }

    // An unreadable bank changes nothing either.
    data().getChildFile("Banks").getChildFile("Broken.fxb").replaceWithText("not a bank");
    // A listed file that is not a readable bank must also end done and leave everything unchanged.
    synth->rescanBanks();
    for (const char* letters : { "rlD", "rpD" })
    {
        EXPECT_EQ(run(letters), MenuEnding::done) << letters;
        EXPECT_TRUE(bankIs(*before)) << letters;
    }
}

TEST_F(MainMenuCommands, RandomFromDiskTakesAProgramOfAListedBank)
{
    const auto banks = data().getChildFile("Banks");
    banks.deleteRecursively();
    banks.createDirectory();
    auto onDisk = std::make_unique<CProgramBank>();
    initBank(*onDisk);
    // Each program gets its own seed from 100 upward, so any program taken from the file can be
    // matched to one on disk.
    for (int i = 0; i < kNumPrograms; ++i)
        onDisk->programs[i] = randomProgram(uint32_t(100 + i));
    ASSERT_EQ(writeBankFile(banks.getChildFile("Only.fxb"), *onDisk), PatchFileResult::ok);
    synth->rescanBanks();

    EXPECT_EQ(run("rpD"), MenuEnding::reload);
    const auto isFromDisk = [&](const CProgram& p) {
        for (const auto& candidate : onDisk->programs)
            if (same(candidate, p))
                return true;
        return false;
    };
    EXPECT_TRUE(isFromDisk(program()));

    editLayer(2);
    layer(2).Key_Low = 33;
    EXPECT_EQ(run("rlD"), MenuEnding::reload);
    // The random layer keeps the edited layer's key range, and its Fil_Freq must match layer A of
    // some disk program; only layer A is searched.
    EXPECT_EQ(layer(2).Key_Low, 33);
    bool found = false;
    for (const auto& candidate : onDisk->programs)
        found = found || same(candidate.layers[0].Fil_Freq, layer(2).Fil_Freq);
    EXPECT_TRUE(found);
}

TEST_F(MainMenuCommands, RandomizeCommands)
{
    fillProgram(14);
    editLayer(2);
    // Layer_Active starts at 0 so that "r" setting it to 1 is visible; only the edited layer may
    // change.
    layer(2).Layer_Active = 0;
    const CProgram before = program();
    run("r");
    EXPECT_EQ(layer(2).Layer_Active, 1);
    EXPECT_FALSE(same(layer(2), before.layers[2]));
    EXPECT_TRUE(same(layer(1), before.layers[1]));

    run("x");
    EXPECT_EQ(layer(0).Layer_Active, 1);

    const std::pair<const char*, const char*> steps[] = { { "rg", "steps gate ok" }, { "rM", "steps mod ok" },
                                                          { "rgM", "steps gate mod ok" } };
    for (const auto& [letters, call] : steps)
    {
        editor.calls.clear();
        run(letters);
        EXPECT_EQ(editor.calls, std::vector<std::string> { call }) << letters;
    }
}

TEST_F(MainMenuCommands, KeySplitSwapAndBypassSettings)
{
    fillProgram(15);
    for (auto& l : program().layers)
        l.Key_Low = l.Key_High = 0;
    // All key bytes and the split are zeroed so "ksc" starts from no ranges. It fills in ranges
    // such as layer B high 59, C low 60 and D high 119, but leaves existing custom ranges alone.
    layer(0).Key_Split = 0;

    run("ksc");
    EXPECT_EQ(layer(0).Key_Split, 3);
    EXPECT_EQ(layer(1).Key_High, 59);
    EXPECT_EQ(layer(2).Key_Low, 60);
    EXPECT_EQ(layer(3).Key_High, 119);
    layer(3).Key_High = 100;
    run("ksc");   // already custom: the ranges stay
    EXPECT_EQ(layer(3).Key_High, 100);
    run("ksd");
    EXPECT_EQ(layer(0).Key_Split, 1);
    // "ksd" sets split 1 and rewrites the ranges (D high back to 119, A low 12); the editor sees
    // two "keySplit" calls, then two "keySplit end" calls.
    EXPECT_EQ(layer(3).Key_High, 119);
    EXPECT_EQ(layer(0).Key_Low, 12);
    run("kso");
    EXPECT_EQ(layer(0).Key_Split, 0);
    EXPECT_EQ(editor.calls, (std::vector<std::string> { "keySplit", "keySplit", "keySplit end", "keySplit end" }));

    // Each item sets layer A's Aftertouch_Source to its value.
    const std::pair<const char*, uint8_t> sources[] = { { "msb", 1 }, { "msp", 2 }, { "msf", 3 }, { "msa", 0 } };
    for (const auto& [letters, source] : sources)
    {
        run(letters);
        EXPECT_EQ(layer(0).Aftertouch_Source, source) << letters;
    }

    // cf when A uses the classic filter and B the new one: all four become 2; then all 0.
    layer(0).Filter_Model = 0;
    layer(1).Filter_Model = 2;
    run("cf");
    for (const auto& l : program().layers)
        EXPECT_EQ(l.Filter_Model, 2);
    run("cf");
    for (const auto& l : program().layers)
        EXPECT_EQ(l.Filter_Model, 0);

    synth->getBank().globals.classicChorus = 0;
    run("cc");
    EXPECT_EQ(synth->getBank().globals.classicChorus, 1);
    run("cc");
    EXPECT_EQ(synth->getBank().globals.classicChorus, 0);

    // FX Bypass: from 255, bd gives 2; bc gives 3; bc again 2; bn 0; ba 255.
    synth->fxBypass = 255;
    // The steps run in order on one value, so each expectation depends on the one before; "bc"
    // turns 2 into 3 and 3 into 2.
    const std::pair<const char*, uint8_t> bypass[] = { { "bd", 2 }, { "bc", 3 }, { "bc", 2 }, { "bh", 18 },
                                                       { "bn", 0 }, { "bg", 4 }, { "ba", 255 }, { "bp", 8 } };
    for (const auto& [letters, value] : bypass)
    {
        run(letters);
        EXPECT_EQ(synth->fxBypass, value) << letters;
    }
}

TEST_F(MainMenuCommands, BankWideSwapsReachEveryProgram)
{
    auto& bank = synth->getBank();
    bank.programs[5].layers[1].Misc_Unison = 5;   // chorus and unison
    bank.programs[9].layers[3].Misc_Unison = 2;   // no chorus
    bank.programs[100].layers[0].Misc_Unison = 1;
    run("bcu");
    // "bcu" turns Misc_Unison 5 and 1 into 4 and leaves 2, in whatever program they sit, then
    // tells the editor "unisonSwitches".
    EXPECT_EQ(bank.programs[5].layers[1].Misc_Unison, 4);
    EXPECT_EQ(bank.programs[9].layers[3].Misc_Unison, 2);
    EXPECT_EQ(bank.programs[100].layers[0].Misc_Unison, 4);
    EXPECT_EQ(editor.calls.back(), "unisonSwitches");

    // "bfc" and "bfn" set Filter_Model in every layer of every program; ASSERT stops at the first
    // mismatch instead of reporting every layer.
    for (const auto& [letters, model] : { std::pair<const char*, uint8_t> { "bfc", 0 }, { "bfn", 2 } })
    {
        run(letters);
        for (const auto& p : bank.programs)
            for (const auto& l : p.layers)
                ASSERT_EQ(l.Filter_Model, model) << letters;
    }
}

TEST_F(MainMenuCommands, OscillatorModeIsAnAutomationGesture)
{
    editLayer(1);
    const std::pair<const char*, uint8_t> modes[] = { { "opr", 2 }, { "oof", 0 }, { "ofr", 1 } };
    // 296 + 40 + 17 = 353 is layer B's Osc_Enable host index here. After each menu write, the
    // parameter object's value must match getParameter, so the host sees the change as an
    // automation gesture.
    const int index = 296 + 40 * 1 + 17;
    for (const auto& [letters, mode] : modes)
    {
        run(letters);
        EXPECT_EQ(layer(1).Osc_Enable, mode) << letters;
        EXPECT_EQ(synth->getParameters()[index]->getValue(), synth->getParameter(index)) << letters;
    }
    EXPECT_EQ(editor.calls, (std::vector<std::string> { "oscEnable", "oscEnable", "oscEnable" }));
}

TEST_F(MainMenuCommands, ConfigAndMidiSettings)
{
    auto& settings = processWide().settings;
    for (int i = 0; i < 5; ++i)
    {
        // Item i sets the polyphony to 8 shifted left by i: 8, 16, 32, 64, 128.
        run(menu_base::voiceCounts + i);
        EXPECT_EQ(settings.polyphony, 8 << i);
    }

    // The host rate is fixed at 48000 so each quality item's internal rate can be checked: "0"
    // gives 96000, "00" 24000, and "9" 48000, ending at renderQuality 1.
    synth->setRateAndBufferSizeDetails(48000.0, 256);
    synth->prepareToPlay(48000.0, 256);
    const std::pair<const char*, float> qualities[] = { { "0", 96000.0f }, { "00", 24000.0f }, { "9", 48000.0f } };
    for (const auto& [letters, rate] : qualities)
    {
        run(letters);
        EXPECT_EQ(synth->getInternalSampleRate(), rate) << letters;
    }
    EXPECT_EQ(settings.renderQuality, 1);

    // "hd" and "em" each flip their setting; only "em" reaches the editor, as "padButton".
    const uint8_t hq = settings.hqDistortion, eco = settings.padEcoMode;
    run("hd");
    run("em");
    EXPECT_EQ(settings.hqDistortion, hq ^ 1);
    EXPECT_EQ(settings.padEcoMode, eco ^ 1);
    EXPECT_EQ(editor.calls, std::vector<std::string> { "padButton" });

    run("ml");
    EXPECT_EQ(synth->learnArmed.load(), 1);
    for (int round = 0; round < 2; ++round)
    {
        // "ec" and "mo" toggle on each run: 1 after the first round, 0 after the second.
        run("ec");
        run("mo");
        EXPECT_EQ(synth->ccButtonMode, round == 0 ? 1 : 0);
        EXPECT_EQ(synth->midiOut, round == 0 ? 1 : 0);
    }

    editLayer(0);
    layer(0).Bend_Range_Up = 7;
    layer(0).Bend_Range_Down = 3;
    // The first "li" sets Bend_Range_Down to 0, and the second sets it to 7, the value of
    // Bend_Range_Up.
    run("li");
    EXPECT_EQ(layer(0).Bend_Range_Down, 0);
    run("li");
    EXPECT_EQ(layer(0).Bend_Range_Down, 7);
}

TEST_F(MainMenuCommands, UnisonRecordAppliesToTheCurrentProgram)
{
    auto& table = processWide().unisonTable;
    // The fixture must have loaded at least one record; the last one is chosen through the id
    // unisonRecords + count - 1.
    ASSERT_GT(table.count, 0);
    CProgram expected = program();
    applyUnisonPreset(expected, table.records[table.count - 1]);
    run(menu_base::unisonRecords + table.count - 1);
    EXPECT_TRUE(same(program(), expected));
}

// Mended: choosing a MIDI map reads it aside and swaps it in whole; a file gone since the menu
// was built changes nothing.
TEST_F(MainMenuCommands, MidiMapItemsLoadTheChosenFile)
{
    const auto midi = data().getChildFile("MIDI");
    // One control CC is changed to 77, so the loaded map can be told apart from the identity map
    // written for the second file.
    auto tables = CMidiMap::Tables::identity();
    tables.controlCC[size_t(kMidiControlNames[0].id)] = 77;
    ASSERT_TRUE(CMidiMap::writeMapFile(midi.getChildFile("My Nord Lead.xml"), tables));
    ASSERT_TRUE(CMidiMap::writeMapFile(midi.getChildFile("my nord lead 2.xml"), CMidiMap::Tables::identity()));

    auto model = build();
    const int lead = model.midiMapFiles.indexOf(midi.getChildFile("My Nord Lead.xml").getFullPathName());
    const int lower = model.midiMapFiles.indexOf(midi.getChildFile("my nord lead 2.xml").getFullPathName());
    ASSERT_GE(lead, 0);
    ASSERT_GE(lower, 0);

    handleMainMenuResult(menu_base::midiMapFiles + lead, model, *synth, editor);
    EXPECT_EQ(synth->getMidiMapPath(), model.midiMapFiles[lead]);
    // isNordLeadMap() must be true for the first file and false for the second, whose name differs
    // in case and suffix.
    EXPECT_TRUE(synth->isNordLeadMap());
    EXPECT_TRUE(synth->getMidiMap().snapshot() == tables);
    EXPECT_TRUE(midi.getChildFile("config.xml").loadFileAsString().contains("My Nord Lead.xml"));

    handleMainMenuResult(menu_base::midiMapFiles + lower, model, *synth, editor);
    EXPECT_FALSE(synth->isNordLeadMap());

    handleMainMenuResult(menu_base::midiMapFiles + lead, model, *synth, editor);
    // The second file is deleted after the first was chosen; choosing it then must keep the first
    // map's path and tables.
    ASSERT_TRUE(midi.getChildFile("my nord lead 2.xml").deleteFile());
    handleMainMenuResult(menu_base::midiMapFiles + lower, model, *synth, editor);
    EXPECT_EQ(synth->getMidiMapPath(), model.midiMapFiles[lead]);
    EXPECT_TRUE(synth->getMidiMap().snapshot() == tables);
}

// Mended: a program chosen from the list, and the reload from the active bank, bring their waves.
TEST_F(MainMenuCommands, ProgramsItemAndUndoReloadWaves)
{
    const auto folder = data().getChildFile("Presets").getChildFile("Programs");
    folder.createDirectory();
    const auto chosen = randomProgram(20);
    ASSERT_EQ(writeProgramFile(folder.getChildFile("Chosen.fxp"), chosen), PatchFileResult::ok);

    auto model = build();
    // indexOf gives -1 when the file is not listed, and the ASSERT stops before it becomes a menu
    // id.
    const int index = model.programFiles.indexOf(folder.getChildFile("Chosen.fxp").getFullPathName());
    ASSERT_GE(index, 0);
    ChangeSpy spy(*synth);
    EXPECT_EQ(handleMainMenuResult(menu_base::programFiles + index, model, *synth, editor), MenuEnding::reload);
    EXPECT_TRUE(same(program(), chosen));
    EXPECT_EQ(synth->lastProgramFile, folder.getChildFile("Chosen.fxp").getFullPathName());
    EXPECT_GT(spy.delivered(), 0);
    // A freshly built menu must tick the chosen program file.
    EXPECT_TRUE(build().main.findId(menu_base::programFiles + index)->ticked);

    // Deleted since the menu was built: nothing changes.
    fillProgram(21);
    const CProgram edited = program();
    ASSERT_TRUE(folder.getChildFile("Chosen.fxp").deleteFile());
    // A file deleted since the menu was built ends done and leaves the edited program as it is.
    EXPECT_EQ(handleMainMenuResult(menu_base::programFiles + index, model, *synth, editor), MenuEnding::done);
    EXPECT_TRUE(same(program(), edited));

    // "Program Reload" takes the program back from the active bank's file.
    const auto bankFile = data().getChildFile("Banks").getChildFile(juce::String(processWide().currentBankName));
    auto onDisk = std::make_unique<CProgramBank>();
    ASSERT_EQ(readBankFile(bankFile, *onDisk), PatchFileResult::ok);
    // "undo" must make the current program equal that program in the active bank's file, read
    // separately here.
    EXPECT_EQ(run("undo"), MenuEnding::reload);
    EXPECT_TRUE(same(program(), onDisk->programs[synth->getCurrentProgram()]));
}

TEST_F(MainMenuCommands, SkinItemsSetTheSkinAndStoreIt)
{
    const auto skins = data().getChildFile("Skins");
    ASSERT_TRUE(skins.getChildFile("Amber").createDirectory());
    const auto skinXml = data().getChildFile("Config").getChildFile("Skin.xml");
    const auto storedSkin = [&] {
        auto xml = juce::parseXML(skinXml);
        if (xml == nullptr)
            return juce::String("<none>");
        for (auto* value : xml->getChildIterator())
            if (value->getStringAttribute("name") == "skin")
                return value->getStringAttribute("val");
        return juce::String("<none>");
    };

    const auto amber = skins.getChildFile("Amber").getFullPathName();
    auto model = build();
    // Offset 0 is the first listed skin folder; Amber is the only folder created here.
    handleMainMenuResult(menu_base::skinFolders, model, *synth, editor);
    EXPECT_EQ(synth->getSkinName(), amber);
    EXPECT_EQ(storedSkin(), amber);

    run(menu_base::defaultSkin);
    EXPECT_EQ(synth->getSkinName(), "");
    EXPECT_EQ(storedSkin(), "");
    EXPECT_EQ(editor.calls, (std::vector<std::string> { "skin " + amber.toStdString(), "skin " }));

    // A folder gone since the menu was built changes nothing, and the current skin is stored.
    model = build();
    ASSERT_TRUE(skins.getChildFile("Amber").deleteRecursively());
    // Skin.xml is removed first, so the test proves the current skin ("") is stored again even
    // when the chosen folder is gone.
    skinXml.deleteFile();
    handleMainMenuResult(menu_base::skinFolders, model, *synth, editor);
    EXPECT_EQ(synth->getSkinName(), "");
    EXPECT_EQ(storedSkin(), "");

    const std::tuple<const char*, const char*, uint8_t> scales[] = { { "xh", "scale 1.5", 1 }, { "x2", "scale 2.0", 2 },
                                                                     { "x1", "scale 1.0", 0 } };
    for (const auto& [letters, call, setting] : scales)
    {
        run(letters);
        EXPECT_EQ(editor.calls.back(), call);
        EXPECT_EQ(processWide().settings.guiScale, setting);
    }
}

TEST_F(MainMenuCommands, EditorActionsGoToTheEditor)
{
    using B = MainMenuEditor::PanelButton;
    // Panel clicks are recorded with the button's numeric value, so the expected strings are built
    // the same way.
    const auto click = [](B b) { return "click " + std::to_string(int(b)); };
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "qs", { "quickStack" } },
        { "af", { "afterTouch" } },
        { "cg", { click(B::gateCopy) } },
        { "pg", { click(B::gatePaste) } },
        { "bu", { click(B::velocityToMorph) } },
        { "sa", { click(B::lfo1Sync), click(B::lfo2Sync), click(B::panSync), click(B::delaySync) } },
        { "l1", { click(B::lfo1Sync) } },
        { "l2", { click(B::lfo2Sync) } },
        { "ps", { click(B::panSync) } },
        { "ds", { click(B::delaySync) } },
        { "c1", { "tutorial CC" } },
        { "upd", { "updates" } },
    };
    for (const auto& [letters, calls] : cases)
    {
        editor.calls.clear();
        // Each of these ends done and only calls the editor, in the listed order.
        EXPECT_EQ(run(letters), MenuEnding::done) << letters;
        EXPECT_EQ(editor.calls, calls) << letters;
    }
}

TEST_F(MainMenuCommands, FileItemsUseTheProcessorsDialogsAndFiles)
{
    // Each dialog command asks once through the dialog runner (the script cancels it).
    for (const char* letters : { "sx", "xp", "imb", "imw", "en", "enb", "ep", "eb" })
    {
        // Each dialog command must add exactly one file request.
        const auto before = dialogs.fileRequests.size();
        run(letters);
        EXPECT_EQ(dialogs.fileRequests.size(), before + 1) << letters;
    }
    run("rn");
    EXPECT_EQ(dialogs.prompts.size(), 1u);

    writeFixedName(program().name, "Menu Saved");
    run("spd");
    // Saving must create exactly one file in Presets/Programs whose name starts with the program's
    // name.
    EXPECT_TRUE(data().getChildFile("Presets/Programs").findChildFiles(juce::File::findFiles, false, "Menu Saved*").size() == 1);

    fillProgram(30);
    run("epab");
    const auto bankFile = data().getChildFile("Banks").getChildFile(juce::String(processWide().currentBankName));
    auto onDisk = std::make_unique<CProgramBank>();
    ASSERT_EQ(readBankFile(bankFile, *onDisk), PatchFileResult::ok);
    // "epab" must write the current program into its slot of the active bank's file on disk.
    EXPECT_TRUE(same(onDisk->programs[synth->getCurrentProgram()], program()));
}

TEST_F(MainMenuCommands, SelectorsLoadTheChosenBankAndProgram)
{
    std::vector<std::string> steps;
    const auto restore = [&] { steps.push_back("restore"); };
    const auto apply = [&] { steps.push_back("apply"); };
    // Ids 0 and 129 are ignored. Id 12 selects program 11, so ids are one-based, with restore
    // running before apply.
    handleProgramSelectorResult(0, *synth, restore, apply);
    handleProgramSelectorResult(129, *synth, restore, apply);
    EXPECT_TRUE(steps.empty());
    handleProgramSelectorResult(12, *synth, restore, apply);
    EXPECT_EQ(synth->getCurrentProgram(), 11);
    EXPECT_EQ(steps, (std::vector<std::string> { "restore", "apply" }));

    const auto banks = data().getChildFile("Banks");
    auto second = std::make_unique<CProgramBank>();
    initBank(*second);
    second->programs[0] = randomProgram(40);
    ASSERT_EQ(writeBankFile(banks.getChildFile("Zed.fxb"), *second), PatchFileResult::ok);
    const auto menu = buildBankSelector(*synth);
    const auto& last = menu.items.back();
    EXPECT_EQ(last.text, "Zed");
    // The bank selector's last item is the new bank "Zed"; choosing it makes Zed.fxb the current
    // bank and loads its programs.
    handleBankSelectorResult(last.id, *synth, restore, apply);
    EXPECT_EQ(juce::String(processWide().currentBankName), "Zed.fxb");
    EXPECT_TRUE(same(synth->getBank().programs[0], second->programs[0]));
}
