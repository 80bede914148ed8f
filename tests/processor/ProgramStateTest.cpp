// Program selection and naming, bank loading and the two state chunks.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "patches/ProgramFiles.h"
#include "support/RandomBytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr size_t kBankBytes = sizeof(CProgramBank);
constexpr size_t kProgramBytes = sizeof(CProgram);
// The fixed part of a state is the bank, a copy of the current program, then one byte each for
// bank number, program number and name length; the name's bytes follow it.
constexpr size_t kStateFixed = kBankBytes + kProgramBytes + 3;

using Bytes = std::vector<uint8_t>;

// A full state whose program copy is the bank's own program programNumber.
Bytes makeState(uint32_t seed, uint8_t bankNumber, uint8_t programNumber, const std::string& name)
{
    // Lays the bytes out in that order, with the copy taken from the bank itself. For
    // programNumber 17 and name "abc", the result is kStateFixed + 3 bytes, with 17 in the second
    // of the three fixed bytes.
    Bytes state = randomBankBytes(seed);
    // The modulo keeps the copied slot inside the bank for out-of-range numbers such as 200. The
    // unreduced number is still written after the copy, which the out-of-range tests need.
    const size_t slot = size_t(programNumber % kNumPrograms) * kProgramBytes;
    state.insert(state.end(), state.begin() + long(slot), state.begin() + long(slot + kProgramBytes));
    state.push_back(bankNumber);
    state.push_back(programNumber);
    state.push_back(uint8_t(name.size()));
    state.insert(state.end(), name.begin(), name.end());
    return state;
}

Bytes stateOf(CHalvexa& synth)
{
    juce::MemoryBlock block;
    synth.getStateInformation(block);
    const auto* p = static_cast<const uint8_t*>(block.getData());
    return Bytes(p, p + block.getSize());
}

struct ProgramCounter final : CHalvexa::Listener
{
    int programs = 0;
    void parameterChanged(int, float) override {}
    void programChanged() override { ++programs; }
    void morphAssignChanged() override {}
    void padModeChanged() override {}
    void octaveShiftChanged() override {}
    void layerActivationChanged() override {}
};

// Bank numbers in states are taken only when they name a listed bank: list eight.
bool listEightBanks(const ScopedTestHome& home)
{
    // Only the file names matter for the bank list, so each file holds placeholder text.
    const auto banks = home.dataFolder().getChildFile("Banks");
    banks.createDirectory();
    for (int i = 0; i < 8; ++i)
        banks.getChildFile("bank" + juce::String(i) + ".fxb").replaceWithText("x");
    return true;
}

class ProgramState : public ::testing::Test
{
protected:
    ScopedTestHome home;
    // Declared between home and synth, so the eight files exist before the processor is built;
    // returning a bool lets the call run as a member initialiser.
    bool banksListed = listEightBanks(home);
    std::unique_ptr<CHalvexa> synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                                                 juce::PluginHostType::UnknownHost);
    int64_t now = 10000;

    // The clock reads now through this, so tests move time by changing now after SetUp.
    void SetUp() override { synth->setMillisecondClock([this] { return now; }); }
    void restore(const Bytes& state) { synth->setStateInformation(state.data(), int(state.size())); }
};
} // namespace

TEST_F(ProgramState, FullStateRoundTripsByteForByte)
{
    const std::string name = "B\xC3\xA4nke_123";  // nine characters, ten bytes
    const auto state = makeState(77, 3, 17, name);
    restore(state);
    EXPECT_EQ(synth->getCurrentProgram(), 17);
    EXPECT_EQ(synth->currentBank, 3);
    EXPECT_EQ(processWide().currentBankName, juce::String::fromUTF8(name.data(), int(name.size())));

    const auto saved = stateOf(*synth);
    // Ten name bytes follow the fixed part, and the length byte in front of them says 10.
    ASSERT_EQ(saved.size(), kStateFixed + 10);
    EXPECT_EQ(saved[kStateFixed - 1], 10);
    // Equal to the input, random bank bytes included, so nothing is altered on the way through.
    EXPECT_TRUE(saved == state);

    // A fresh instance restored from it saves the same bytes.
    auto fresh = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    fresh->setStateInformation(saved.data(), int(saved.size()));
    EXPECT_TRUE(stateOf(*fresh) == state);
}

// Every size below the full one, from far short of the bank to one byte short of the name, must
// leave program, bank number, name and bank contents as the previous restore set them.
TEST_F(ProgramState, OnlyAWholeStateReplacesAnything)
{
    const Bytes base = makeState(1, 0, 0, "base.fxb");
    Bytes full = makeState(2, 7, 9, "Xyz.fxb");
    // A program copy that differs from the bank's program 9.
    const auto copy = randomProgramBytes(3);
    // Replacing the copy lets the whole restore show that the current program slot takes the copy
    // rather than the bank's own program 9.
    std::copy(copy.begin(), copy.end(), full.begin() + long(kBankBytes));

    // A cut-off state, however much of the bank it holds, leaves bank, numbers and name alone.
    const size_t sizes[] = { 100, kBankBytes - 1, kBankBytes, kBankBytes + 1, kBankBytes + kProgramBytes - 1,
                             kBankBytes + kProgramBytes, kBankBytes + kProgramBytes + 1,
                             kBankBytes + kProgramBytes + 2, kStateFixed, kStateFixed + 6, kStateFixed + 7 };
    for (const size_t size : sizes)
    {
        SCOPED_TRACE(size);
        // Restoring the base first each round keeps anything a shorter size applied from showing
        // up under a later size.
        restore(base);
        ASSERT_EQ(synth->getCurrentProgram(), 0);
        synth->setStateInformation(full.data(), int(size));

        const bool whole = size == kStateFixed + 7;
        const int program = whole ? 9 : 0;
        EXPECT_EQ(synth->getCurrentProgram(), program);
        EXPECT_EQ(synth->currentBank, whole ? 7 : 0);
        EXPECT_EQ(processWide().currentBankName, whole ? "Xyz.fxb" : "base.fxb");
        const auto* bank = reinterpret_cast<const uint8_t*>(&synth->getBank());
        const auto& source = whole ? full : base;
        // Every program but the current one is the bank part of the state that applied.
        const size_t slot = size_t(program) * kProgramBytes;
        EXPECT_EQ(std::memcmp(bank, source.data(), slot), 0);
        EXPECT_EQ(std::memcmp(bank + slot + kProgramBytes, source.data() + slot + kProgramBytes,
                              kBankBytes - slot - kProgramBytes), 0);
        // For the base state, the slot's expected bytes are base's own program 0, which makeState
        // also used as its copy.
        const uint8_t* expectedProgram = whole ? copy.data() : source.data() + slot;
        EXPECT_EQ(std::memcmp(bank + slot, expectedProgram, kProgramBytes), 0);
    }
}

// Stored numbers 0 to 7 name one of the eight listed banks and are taken; 8, 200 and 255 leave the
// bank at 2. The same holds for the byte at 4016 of a program chunk. "unlisted.fxb" matches no
// listed file, so only the number can decide.
TEST_F(ProgramState, BankNumbersOutsideTheListAreNotTaken)
{
    ASSERT_EQ(processWide().numBanks, 8);
    struct Case { uint8_t stored; uint8_t expected; };
    const Case cases[] = { { 7, 7 }, { 0, 0 }, { 8, 2 }, { 200, 2 }, { 255, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.stored));
        synth->currentBank = 2;
        restore(makeState(4, c.stored, 1, "unlisted.fxb"));
        EXPECT_EQ(synth->currentBank, c.expected);

        synth->currentBank = 2;
        // A program chunk is the program record, followed by a bank number byte at 4016 and a
        // program number byte at 4017.
        Bytes chunk = randomProgramBytes(5, 4018);
        chunk[4016] = c.stored;
        chunk[4017] = 3;
        synth->setCurrentProgramStateInformation(chunk.data(), int(chunk.size()));
        EXPECT_EQ(synth->currentBank, c.expected);
    }
    // A listed name still wins over the stored number.
    restore(makeState(4, 250, 1, "bank3.fxb"));
    EXPECT_EQ(synth->currentBank, 3);
}

// Non-finite volumes become 0.75 and finite ones are clamped to 0 to 1. A name ending in the byte
// 0xF0 comes back with that byte replaced by the three-byte sequence shown, in the program list,
// in the stored record and in the bank name.
TEST_F(ProgramState, NamesAndMasterVolumeFromAStateAreMadeSafe)
{
    struct Case { float volume; float expected; };
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0.75f },
                           { std::numeric_limits<float>::infinity(), 0.75f },
                           { -std::numeric_limits<float>::infinity(), 0.75f },
                           { 1000.0f, 1.0f }, { -3.0f, 0.0f }, { 0.5f, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        Bytes state = makeState(6, 0, 2, "Pad\xF0");
        // The bank part of a state is the raw CProgramBank, so the volume is written at its field
        // offset.
        std::memcpy(state.data() + offsetof(CProgramBank, globals.masterVolume), &c.volume, sizeof(float));
        // A program name ending in a lone lead byte, in the bank and in the program copy.
        for (const size_t at : { size_t(2) * kProgramBytes, kBankBytes })
        {
            std::memset(state.data() + at, 0, kNameLength);
            std::memcpy(state.data() + at, "Lead\xF0", 5);
        }
        restore(state);
        EXPECT_EQ(synth->getBank().globals.masterVolume, c.expected);
        EXPECT_EQ(synth->getProgramName(2), juce::String(juce::CharPointer_UTF8("Lead\xEF\xBF\xBD")));
        EXPECT_STREQ(synth->getBank().programs[2].name, "Lead\xEF\xBF\xBD");
        EXPECT_EQ(processWide().currentBankName.get(), juce::String(juce::CharPointer_UTF8("Pad\xEF\xBF\xBD")));
    }
}

// Program numbers 128 and up, whether in a state, a program chunk or a direct call, never move the
// current program away from 4. The out-of-range name, rename, null-pointer and negative-size calls
// must leave it there too.
TEST_F(ProgramState, HostileProgramNumbersKeepTheCurrentProgram)
{
    synth->setCurrentProgram(4);
    now += 10000;
    for (uint8_t hostile : { uint8_t(128), uint8_t(200), uint8_t(255) })
    {
        restore(makeState(5, 1, hostile, "x"));
        EXPECT_EQ(synth->getCurrentProgram(), 4);

        // The chunk's program record still lands in the current program; only the out-of-range
        // number at 4017 is ignored.
        Bytes chunk = randomProgramBytes(hostile, 4018);
        chunk[4017] = hostile;
        synth->setCurrentProgramStateInformation(chunk.data(), int(chunk.size()));
        EXPECT_EQ(synth->getCurrentProgram(), 4);
        EXPECT_EQ(std::memcmp(&synth->getCurrentProgramRecord(), chunk.data(), kProgramBytes), 0);
    }
    // Moves past the 500 ms window the last restore opened, so program 4 is kept below by the
    // range check and not by the one ignored call.
    now += 10000;
    for (int hostile : { -1, 128, 255, 1000, std::numeric_limits<int>::min() })
    {
        synth->setCurrentProgram(hostile);
        EXPECT_EQ(synth->getCurrentProgram(), 4);
    }
    EXPECT_TRUE(synth->getProgramName(128).isEmpty());
    EXPECT_TRUE(synth->getProgramName(-1).isEmpty());
    synth->changeProgramName(128, "nope");
    synth->changeProgramName(-5, "nope");
    // A null pointer with a large size, and a negative size, must both return without applying
    // anything.
    synth->setStateInformation(nullptr, 600000);
    const uint8_t one = 0;
    synth->setStateInformation(&one, -5);
    synth->setCurrentProgramStateInformation(&one, -5);
    EXPECT_EQ(synth->getCurrentProgram(), 4);
}

// Trace: 100 ms after a restore, the call to 0 is ignored, and 10 ms after that it applies. 499 ms
// after a restore is still inside the window; 1000 ms is not.
TEST_F(ProgramState, ProgramCallsRightAfterARestoreBelongToIt)
{
    // A host's program call within 500 ms of a state restore is ignored once.
    restore(makeState(9, 0, 9, "b"));
    now += 100;
    synth->setCurrentProgram(0);
    EXPECT_EQ(synth->getCurrentProgram(), 9);
    now += 10;
    synth->setCurrentProgram(0);
    EXPECT_EQ(synth->getCurrentProgram(), 0) << "only the first call is ignored";

    restore(makeState(9, 0, 9, "b"));
    now += 499;
    synth->setCurrentProgram(1);
    EXPECT_EQ(synth->getCurrentProgram(), 9);

    restore(makeState(9, 0, 9, "b"));
    now += 1000;
    synth->setCurrentProgram(0);
    EXPECT_EQ(synth->getCurrentProgram(), 0);

    // A refused state changes nothing, so the program call after it is the host's own.
    const auto state = makeState(9, 0, 9, "b");
    // 100 bytes is far short of a whole state, so the restore is refused and opens no window.
    synth->setStateInformation(state.data(), 100);
    now += 10;
    synth->setCurrentProgram(3);
    EXPECT_EQ(synth->getCurrentProgram(), 3);
}

// The clock never moves, so the call comes 0 ms after the restore and still applies.
TEST(ProgramStateStandalone, TheStandaloneProgramNeverIgnoresAProgramCall)
{
    ScopedTestHome home;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    CHalvexa synth(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    // Reset right after construction so processors built later in the run are not made as
    // standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    synth.setMillisecondClock([] { return int64_t(5000); });
    const auto state = makeState(9, 0, 9, "b");
    synth.setStateInformation(state.data(), int(state.size()));
    synth.setCurrentProgram(0);
    EXPECT_EQ(synth.getCurrentProgram(), 0);
}

// A program change resets the edit layer to 0 and sends programChanged once; choosing the program
// already current sends nothing.
TEST_F(ProgramState, SelectingAProgramResetsTheEditLayerAndNotifiesOnce)
{
    ProgramCounter counter;
    synth->addListener(&counter);
    synth->getBank().globals.editLayer = 2;
    synth->setCurrentProgram(6);
    EXPECT_EQ(synth->getCurrentProgram(), 6);
    EXPECT_EQ(synth->getBank().globals.editLayer, 0);
    EXPECT_EQ(counter.programs, 1);
    synth->setCurrentProgram(6);
    EXPECT_EQ(counter.programs, 1) << "the same program changes nothing";
    // Removed while counter is still in scope, since the fixture's processor outlives this test
    // body.
    synth->removeListener(&counter);
}

// Each extra byte applies one more part: 4016 bytes set the program record, 4017 also set bank 5,
// and 4018 also set program 8. 4015 bytes apply nothing.
TEST_F(ProgramState, ProgramChunkPartsApplyBySize)
{
    synth->setCurrentProgram(3);
    synth->currentBank = 1;
    Bytes chunk = randomProgramBytes(11, 4018);
    chunk[4016] = 5;
    chunk[4017] = 8;

    struct Case { int size; bool program; bool bank; bool number; };
    const Case cases[] = { { 4015, false, false, false }, { 4016, true, false, false },
                           { 4017, true, true, false }, { 4018, true, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        synth->setCurrentProgramStateInformation(chunk.data(), 0);
        restore(makeState(12, 1, 3, "b"));
        const CProgram before = synth->getCurrentProgramRecord();
        synth->setCurrentProgramStateInformation(chunk.data(), c.size);
        EXPECT_EQ(synth->getCurrentProgram(), c.number ? 8 : 3);
        EXPECT_EQ(synth->currentBank, c.bank ? 5 : 1);
        const void* expected = c.program ? static_cast<const void*>(chunk.data()) : &before;
        EXPECT_EQ(std::memcmp(&synth->getCurrentProgramRecord(), expected, kProgramBytes), 0);
    }

    // The block starts at 9000 bytes; the call must leave it holding exactly the 4018 chunk bytes.
    juce::MemoryBlock out(9000, true);
    synth->getCurrentProgramStateInformation(out);
    ASSERT_EQ(out.getSize(), 4018u);
    EXPECT_EQ(std::memcmp(out.getData(), chunk.data(), 4018), 0);
}

// 140 bytes of two-byte characters are saved as 126, an even count, so no character is split;
// restoring gives the first 63 characters.
TEST_F(ProgramState, LongBankNamesAreCutOnACharacterBoundary)
{
    juce::String name;
    for (int i = 0; i < 70; ++i)
        name << juce::String::fromUTF8("\xC3\xA9");  // two bytes each: 140 bytes
    processWide().currentBankName = name;
    const auto saved = stateOf(*synth);
    ASSERT_EQ(saved[kStateFixed - 1], 126);
    EXPECT_EQ(saved.size(), kStateFixed + 126);
    synth->setStateInformation(saved.data(), int(saved.size()));
    EXPECT_EQ(processWide().currentBankName, name.substring(0, 63));
}

TEST_F(ProgramState, RenamingKeepsAtMost31Bytes)
{
    // Forty characters keep only the first 31 bytes, with the terminator at index 31.
    synth->changeProgramName(5, "0123456789012345678901234567890123456789");
    EXPECT_EQ(synth->getProgramName(5), "0123456789012345678901234567890");
    EXPECT_EQ(synth->getBank().programs[5].name[31], 0);

    // 30 ASCII bytes and a two-byte character: the character does not fit and is left out whole.
    synth->changeProgramName(6, juce::String("012345678901234567890123456789") + juce::String::fromUTF8("\xC3\xA9"));
    EXPECT_EQ(synth->getProgramName(6), "012345678901234567890123456789");
}

namespace
{
// Each bank file differs only in program 0's name, and editLayer 3 lets the tests see loading
// reset it to 0.
void writeBank(const juce::File& file, const char* firstProgramName)
{
    auto bank = std::make_unique<CProgramBank>();
    initBank(*bank);
    std::strcpy(bank->programs[0].name, firstProgramName);
    bank->globals.editLayer = 3;
    ASSERT_EQ(writeBankFile(file, *bank), PatchFileResult::ok);
}

class BankLoading : public ::testing::Test
{
protected:
    ScopedTestHome home;
    juce::File banks = home.dataFolder().getChildFile("Banks");
    std::unique_ptr<CHalvexa> synth;

    // The files are written before the processor is made, so it starts on a.fxb, the first in the
    // list.
    void SetUp() override
    {
        ASSERT_TRUE(banks.createDirectory());
        writeBank(banks.getChildFile("a.fxb"), "first of a");
        writeBank(banks.getChildFile("b.fxb"), "first of b");
        writeBank(banks.getChildFile("c.fxb"), "first of c");
        synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    }
};
} // namespace

// With three banks, -1 wraps to 2 (c.fxb) and 3 wraps to 0; loading also puts the current program
// back to 0.
TEST_F(BankLoading, NumbersWrapAroundTheList)
{
    EXPECT_EQ(synth->getProgramName(0), "first of a") << "bank 0 at start";
    EXPECT_EQ(synth->getBank().globals.editLayer, 0);
    synth->loadBank(-1);
    EXPECT_EQ(synth->getProgramName(0), "first of c");
    EXPECT_EQ(synth->currentBank, 2);
    EXPECT_EQ(processWide().currentBankName, "c.fxb");
    synth->loadBank(3);
    EXPECT_EQ(synth->getProgramName(0), "first of a");
    EXPECT_EQ(synth->currentBank, 0);
    synth->setCurrentProgram(7);
    synth->loadBank(1);
    EXPECT_EQ(synth->getCurrentProgram(), 0);
    EXPECT_EQ(synth->getProgramName(0), "first of b");
}

// A file too short to read as a bank leaves the bank bytes, current program, bank name and bank
// number exactly as they were.
TEST_F(BankLoading, AnUnreadableBankLeavesEverything)
{
    banks.getChildFile("b.fxb").replaceWithText("short");
    synth->setCurrentProgram(7);
    const auto before = std::make_unique<CProgramBank>(synth->getBank());
    synth->loadBank(1);
    EXPECT_EQ(std::memcmp(before.get(), &synth->getBank(), sizeof(CProgramBank)), 0);
    EXPECT_EQ(synth->getCurrentProgram(), 7);
    EXPECT_EQ(processWide().currentBankName, "a.fxb");
    EXPECT_EQ(synth->currentBank, 0);
}

// A new processor reads its first bank straight into place: the same bank as a later load gives,
// and the initialised bank when the file cannot be read.
TEST_F(BankLoading, ANewProcessorStartsOnTheFirstBankOrTheInitialisedOne)
{
    auto expected = std::make_unique<CProgramBank>();
    ASSERT_EQ(readBankFile(banks.getChildFile("a.fxb"), *expected), PatchFileResult::ok);
    expected->globals.editLayer = 0;
    EXPECT_EQ(std::memcmp(expected.get(), &synth->getBank(), sizeof(CProgramBank)), 0);

    synth.reset();
    // The file is too short to read, so the new processor falls back to the initialised bank.
    ASSERT_TRUE(banks.getChildFile("a.fxb").replaceWithText("CcnK and then nothing"));
    synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    auto initialised = std::make_unique<CProgramBank>();
    initBank(*initialised);
    EXPECT_EQ(std::memcmp(initialised.get(), &synth->getBank(), sizeof(CProgramBank)), 0);
    EXPECT_EQ(synth->getProgramName(0), "---");
    EXPECT_EQ(synth->currentBank, 0);
}

// The current bank is found again by name: "0 new.fxb" sorts first, pushing b.fxb from 1 to 2, and
// once b.fxb is deleted the number falls to 0.
TEST_F(BankLoading, RescanFollowsTheCurrentBanksName)
{
    synth->loadBank(1);
    writeBank(banks.getChildFile("0 new.fxb"), "new");
    synth->rescanBanks();
    EXPECT_EQ(processWide().numBanks, 4);
    EXPECT_EQ(synth->currentBank, 2) << "b.fxb now sorts third";
    banks.getChildFile("b.fxb").deleteFile();
    synth->rescanBanks();
    EXPECT_EQ(synth->currentBank, 0) << "a bank that is gone gives 0";
}

// With no files, loads by 0 or -1 must not wrap onto any bank, and the bank bytes stay unchanged.
TEST_F(BankLoading, WithNoBanksNothingLoads)
{
    for (const auto& f : banks.findChildFiles(juce::File::findFiles, false))
        f.deleteFile();
    synth->rescanBanks();
    ASSERT_EQ(processWide().numBanks, 0);
    const auto before = std::make_unique<CProgramBank>(synth->getBank());
    synth->loadBank(0);
    synth->loadBank(-1);
    EXPECT_EQ(std::memcmp(before.get(), &synth->getBank(), sizeof(CProgramBank)), 0);
}
