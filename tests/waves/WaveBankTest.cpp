// The wave-bank list and the per-layer loader: what banks and waves are listed, in which order,
// which set a name loads, and what stays safe when names and sizes come from outside.
#include "WaveBankFiles.h"
#include "core/util/Utf8Prefix.h"
#include "support/TestHome.h"
#include "waves/CInputStream.h"
#include "waves/CWaveLoader.h"
#include "waves/PadWaveProvider.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankList.h"
#include "waves/WaveBankReader.h"

#include <gtest/gtest.h>

using namespace wavebank;

namespace
{
// Each test gets its own ScopedTestHome, a Waves folder in that home's data folder and a loader
// reading from it, so banks written by one test never show up in another.
struct WaveBanks : ::testing::Test
{
    ScopedTestHome home;
    // Members initialize in declaration order, so home must stay above data and data above waves:
    // each is built from the one before it.
    juce::File data = home.dataFolder();
    juce::File waves = data.getChildFile("Waves");
    // Passed to every load call; the tests themselves never lock it.
    juce::CriticalSection renderLock;
    CWaveLoader loader;

    // Waves exists before any scan, even in tests that write no bank into it.
    void SetUp() override
    {
        waves.createDirectory();
        loader.setDataFolder(data);
    }

    // Scans the Waves folder and returns a copy of the published list; a test that adds banks must
    // call this again before the loader can find them by name or index.
    juce::StringArray bankList()
    {
        scanWaveBanks();
        return *waveBankSnapshot();
    }

    std::vector<juce::String> waveNames() const
    {
        std::vector<juce::String> names;
        for (const auto& e : loader.getWaves())
            names.push_back(e.name);
        return names;
    }

    // Index 0 of the list is the "---" entry, so a missing bank fails here. Being a fatal
    // assertion in a helper, it stops only this function, not the calling test.
    void selectNamed(const juce::String& bank)
    {
        const int index = findWaveBank(bank);
        ASSERT_GT(index, 0) << bank;
        loader.selectBank(index);
    }
};
} // namespace

// Listing reads only names, not contents: each one-byte file counts as a bank, shown without its
// extension and in name order.
TEST_F(WaveBanks, ScanListsBankFoldersArchivesAndSoundFontsByPath)
{
    waves.getChildFile("Pads.hwb").createDirectory();
    write(waves.getChildFile("Keys.hwb"), { 1 });
    write(waves.getChildFile("Bells.sf2"), { 1 });
    write(waves.getChildFile("notes.txt"), { 1 });
    write(waves.getChildFile("Loud.HWB"), { 1 });        // the extension must match exactly
    // Left out like Loud.HWB, since the extension's case differs.
    waves.getChildFile("Strings.SF2").createDirectory();
    write(waves.getChildFile("Keys.sf2"), { 1 });        // listed again under the same name
    EXPECT_EQ(bankList(), juce::StringArray({ "---", "Bells", "Keys", "Keys", "Pads" }));

    // The count includes the "---" entry, so it is five here, with index 4 the last bank, Pads.
    EXPECT_EQ(getNumWaveBanks(), 5);
    EXPECT_EQ(getWaveBankName(4), "Pads");
    // Indices past either end give an empty name rather than failing.
    EXPECT_EQ(getWaveBankName(5), "");
    EXPECT_EQ(getWaveBankName(-1), "");
}

// Wave files come first in name order (a before b, though b was written first), then sample maps;
// other files and a folder are skipped.
TEST_F(WaveBanks, FolderBankListsWavFilesThenSampleMapsWithMenuTexts)
{
    const auto bank = waves.getChildFile("Mine.hwb");
    write(bank.getChildFile("b.wav"), sineCycle(100));
    write(bank.getChildFile("a.wav"), sineCycle(100));
    write(bank.getChildFile("c.sfz"), { 1 });
    write(bank.getChildFile("readme.txt"), { 1 });
    bank.getChildFile("sub.wav").createDirectory();  // a folder is not a wave
    bankList();
    selectNamed("Mine");

    const auto entries = loader.getWaves();
    // The "---" entry plus a, b and c.
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::pair<juce::String, WaveEntryType>> expected = {
        { "---", WaveEntryType::none }, { "a", WaveEntryType::wav }, { "b", WaveEntryType::wav },
        { "c", WaveEntryType::sampleMap } };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].type, expected[i].second);
    }
    EXPECT_EQ(loader.getBankKind(), BankKind::folder);

    // Loads index 2, "b", so that its menu item is the one ticked.
    loader.loadWaveAt(2, 44100, renderLock, false);
    const auto menu = loader.getWaveMenu();
    juce::PopupMenu::MenuItemIterator it(menu);
    std::vector<std::tuple<int, juce::String, bool>> items;
    while (it.next())
        items.emplace_back(it.getItem().itemID, it.getItem().text, it.getItem().isTicked);
    // Item IDs are the wave index plus one, and each text is the index in three digits before the
    // name: index 2 gives ID 3 and "002 b".
    const std::vector<std::tuple<int, juce::String, bool>> menuExpected = {
        { 1, "000 ---", false }, { 2, "001 a", false }, { 3, "002 b", true }, { 4, "003 c", false } };
    EXPECT_EQ(items, menuExpected);
    // An empty name yields an empty item text whatever the index.
    EXPECT_EQ(formatWaveItemName(7, ""), "");
}

// Archive entries keep archive order, not name order, and are shown without folders or extension.
// Text files and names that are only dots or hold control characters are left out, while
// "../evil.wav" is listed as "evil".
TEST_F(WaveBanks, ArchiveListsAudioEntriesInArchiveOrderAndRefusesBadNames)
{
    write(waves.getChildFile("Piano.sf2"), { 1 });
    writeZip(waves.getChildFile("Zip.hwb"),
             { { "Zeta.wav", sineCycle(100) },
               { "readme.txt", { 'h', 'i' } },
               { "inner/Alpha.wav", sineCycle(100) },
               { "Grand.sf2", sineSoundFont({ "Grand" }) },
               { "../evil.wav", sineCycle(100) },
               { "..wav", sineCycle(100) },
               { ".wav", sineCycle(100) },
               { juce::String("bad") + juce::String::charToString(1) + ".wav", sineCycle(100) } });
    bankList();
    selectNamed("Zip");
    EXPECT_EQ(loader.getBankKind(), BankKind::archive);
    const auto entries = loader.getWaves();
    // The "---" entry plus Zeta, Alpha, Grand and evil.
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::pair<juce::String, WaveEntryType>> expected = {
        { "---", WaveEntryType::none }, { "Zeta", WaveEntryType::wav }, { "Alpha", WaveEntryType::wav },
        { "Grand", WaveEntryType::archivedSoundFont }, { "evil", WaveEntryType::wav } };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].type, expected[i].second);
    }
    // Looked up by the full stored name: the nested entry and the SoundFont load.
    for (int i : { 2, 3 })
    {
        loader.loadWaveAt(i, 44100, renderLock, false);
        ASSERT_NE(loader.getWaveSet(), nullptr) << i;
        EXPECT_FALSE(loader.getWaveSet()->waves.empty()) << i;
    }
}

// The cases run in order on one loader, so each failing one also shows that the wave loaded before
// it is dropped.
TEST_F(WaveBanks, FallbacksSilenceTheLayer)
{
    write(waves.getChildFile("One.hwb").getChildFile("w.wav"), sineCycle(100));
    bankList();
    struct Case
    {
        const char* bank;
        const char* wave;
        int bankIndex;
        int waveIndex;
        bool plays;
    };
    // An unknown bank falls back to bank 0; a known bank with an unknown wave or "---" keeps the
    // bank but drops to wave 0; empty names reset both.
    for (const auto& c : { Case { "One", "w", 1, 1, true }, Case { "Nope", "w", 0, 0, false },
                           Case { "One", "missing", 1, 0, false }, Case { "One", "---", 1, 0, false },
                           Case { "", "", 0, 0, false } })
    {
        SCOPED_TRACE(juce::String(c.bank) + "/" + c.wave);
        loader.loadWave(c.bank, c.wave, 44100, renderLock, false);
        EXPECT_EQ(loader.getBankIndex(), c.bankIndex);
        EXPECT_EQ(loader.getWaveIndex(), c.waveIndex);
        EXPECT_EQ(loader.getWaveSet() != nullptr, c.plays);
    }
}

TEST_F(WaveBanks, ABankNameBeginningWithATildeIsAName)
{
    // Built as text: "~" is part of the name here, never the home folder.
    const juce::File bank(waves.getFullPathName() + "/~Mine.hwb");
    write(juce::File(bank.getFullPathName() + "/w.wav"), sineCycle(100));
    write(juce::File(waves.getFullPathName() + "/~Keys.hwb"), { 1 });  // an archive that is none
    // ~Keys.hwb is listed though it holds one byte, since listing never opens it; in name order it
    // comes first, putting ~Mine at index 2.
    EXPECT_EQ(bankList(), juce::StringArray({ "---", "~Keys", "~Mine" }));
    loader.loadWave("~Mine", "w", 44100, renderLock, false);
    EXPECT_EQ(loader.getBankIndex(), 2);
    EXPECT_EQ(loader.getBankKind(), BankKind::folder);
    EXPECT_EQ(loader.getWaveIndex(), 1);
    EXPECT_NE(loader.getWaveSet(), nullptr);
}

// Each row loads one bad source by name and checks the error, that the failure text names the
// source, and that nothing playable is left.
TEST_F(WaveBanks, LoadsThatFailSayWhichFileAndWhy)
{
    const auto folder = waves.getChildFile("Bad.hwb");
    write(folder.getChildFile("fine.wav"), sineCycle(100));
    // 300 bytes with no RIFF header at all.
    write(folder.getChildFile("noise.wav"), riff::Bytes(300, 'x'));
    // A 64-bit float format chunk, which the reader refuses, unlike the 24-bit extensible one
    // below, which loads.
    riff::Bytes f64 = riff::fmt(1, 44100, 64, 3);
    riff::append(f64, riff::chunk("data", riff::Bytes(800, 0)));
    write(folder.getChildFile("float64.wav"), riff::file("WAVE", f64));
    riff::Bytes ext24 = riff::fmtExtensible(1, 44100, 24, 1);
    riff::append(ext24, riff::chunk("data", riff::Bytes(300, 0x40)));
    write(folder.getChildFile("ext24.wav"), riff::file("WAVE", ext24));
    // Only the first 30 bytes are kept: the file still starts like a WAV but ends early, which
    // reads as damaged.
    write(folder.getChildFile("cut.wav"), [] { auto b = sineCycle(100); b.resize(30); return b; }());
    // Loaded and then deleted at the end of this test.
    write(folder.getChildFile("gone.wav"), sineCycle(100));
    write(folder.getChildFile("notamap.sfz"), riff::Bytes { 'h', 'i', '\n' });
    // A well-formed map whose one region names a sample the folder lacks.
    const std::string holes = "// quorpad\r\n<region> sample=absent.wav pitch_keycenter=60 lokey=0 hikey=127\r\n";
    write(folder.getChildFile("holes.sfz"), riff::Bytes(holes.begin(), holes.end()));
    // An instrument whose one sample is longer than a wave may be.
    riff::SoundFont longSample;
    longSample.data.assign(200, 100);
    longSample.instruments = { { "Long", 0 }, { "EOI", 1 } };
    longSample.bags = { { 0 }, { 1 } };
    longSample.generators = { { sfSampleId, 0 } };
    // The sample declares kMaxFrames + 1 frames though the data holds only 200 values; the Long
    // rows expect tooLarge.
    longSample.samples = { { "Long", 0, wavelayout::kMaxFrames + 1, 0, 100, 44100, 60 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    write(waves.getChildFile("Long.sf2"), longSample.build());
    // In an archive the failure text names only the entry, as the Zip/Long row shows, not the
    // instrument inside it.
    writeZip(waves.getChildFile("Zip.hwb"), { { "Good.wav", sineCycle(100) }, { "Junk.wav", riff::Bytes(64, 'j') },
                                              { "Font.sf2", riff::Bytes(64, 's') }, { "Long.sf2", longSample.build() } });
    riff::SoundFont empty;
    empty.instruments = { { "Empty", 0 }, { "EOI", 1 } };
    empty.bags = { { 0 }, { 1 } };
    empty.generators = { { 51, 12 }, { 0, 0 } };  // a global zone alone: no sample
    empty.samples = { { "EOS", 0, 0, 0, 0, 0, 0 } };
    write(waves.getChildFile("Hollow.sf2"), empty.build());
    // One long sample played over more different loops than an instrument may hold.
    constexpr uint32_t kFrames = 1u << 20;
    // One zone more than the byte limit allows at four bytes per frame of each loop: were the
    // limit 64 MiB, that is 67108864 / 4194304 + 1 = 17 zones.
    const auto loops = uint16_t(kMaxSoundFontInstrumentBytes / (uint64_t(kFrames) * 4) + 1);
    riff::SoundFont huge;
    huge.data.assign(kFrames + 46, 100);
    // The terminal EOI record's bag index, loops, closes Big's list of zones.
    huge.instruments = { { "Big", 0 }, { "EOI", loops } };
    for (uint16_t z = 0; z < loops; ++z)
    {
        huge.bags.push_back({ uint16_t(huge.generators.size()) });
        huge.generators.push_back({ sfSampleModes, 1 });
        // Each zone starts its loop one frame later, so no two zones share a loop.
        huge.generators.push_back({ sfStartLoopAddrsOffset, z });
        huge.generators.push_back({ sfSampleId, 0 });
    }
    huge.bags.push_back({ uint16_t(huge.generators.size()) });
    // The loop runs from 1000 to kFrames - 100; the data runs 46 values past the sample, as in
    // sineSoundFont.
    huge.samples = { { "Long", 0, kFrames, 1000, kFrames - 100, 44100, 60 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    write(waves.getChildFile("Huge.sf2"), huge.build());
    bankList();

    using E = WaveLoadError;
    // Sources are paths under Waves for files, "bank: \"wave\"" for an unknown wave, and the file
    // plus 1-based instrument number and name for SoundFont instruments. The last two rows load
    // nothing, which must clear the previous error.
    const struct { const char* bank; const char* wave; E why; const char* source; } rows[] = {
        { "Bad", "fine", E::none, "" },
        { "Bad", "noise", E::notWav, "Bad.hwb/noise.wav" },
        { "Bad", "float64", E::unsupportedEncoding, "Bad.hwb/float64.wav" },
        { "Bad", "ext24", E::none, "" },
        { "Bad", "cut", E::damaged, "Bad.hwb/cut.wav" },
        { "Bad", "notamap", E::badSampleMap, "Bad.hwb/notamap.sfz" },
        { "Bad", "holes", E::sampleMissing, "Bad.hwb/holes.sfz" },
        { "Bad", "absent", E::waveMissing, "Bad: \"absent\"" },
        { "Nope", "w", E::bankMissing, "Waves/Nope" },
        { "Zip", "Good", E::none, "" },
        { "Zip", "Junk", E::notWav, "Zip.hwb/Junk.wav" },
        { "Zip", "Font", E::notSoundFont, "Zip.hwb/Font.sf2" },
        { "Hollow", "Empty", E::noSamples, "Hollow.sf2 instrument 1 (Empty)" },
        { "Huge", "Big", E::tooLarge, "Huge.sf2 instrument 1 (Big)" },
        { "Long", "Long", E::tooLarge, "Long.sf2 instrument 1 (Long)" },
        { "Zip", "Long", E::tooLarge, "Zip.hwb/Long.sf2" },
        { "", "", E::none, "" },
        { "Bad", "---", E::none, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.bank) + "/" + row.wave);
        loader.loadWave(row.bank, row.wave, 44100, renderLock, false);
        // Compared as ints so a mismatch prints as numbers; the message adds the text of the
        // actual error.
        EXPECT_EQ(int(loader.getLoadError()), int(row.why)) << describeWaveLoadError(loader.getLoadError());
        const auto text = loader.describeLoadFailure();
        if (row.why == E::none)
        {
            EXPECT_TRUE(text.isEmpty()) << text;
            continue;
        }
        EXPECT_TRUE(text.contains(row.source)) << text;
        EXPECT_TRUE(text.endsWith(juce::String(": ") + describeWaveLoadError(row.why))) << text;
        const auto* set = loader.getWaveSet();
        // A failed load leaves either no set or an empty one.
        EXPECT_TRUE(set == nullptr || set->waves.empty());
    }

    // A file that goes away after its bank was listed.
    loader.loadWave("Bad", "gone", 44100, renderLock, false);
    ASSERT_EQ(loader.getLoadError(), E::none);
    ASSERT_TRUE(folder.getChildFile("gone.wav").deleteFile());
    loader.loadWaveAt(loader.getWaveIndex(), 44100, renderLock, false);
    EXPECT_EQ(loader.getLoadError(), E::fileMissing);
    EXPECT_TRUE(loader.describeLoadFailure().contains("Bad.hwb/gone.wav"));
}

// Each row loads a wave whose loop may not fit and checks the note, the loop, and that a note
// never comes with an error.
TEST_F(WaveBanks, ALoopThatDoesNotFitIsDroppedAndSaid)
{
    const auto values = [] {
        std::vector<int16_t> v(1000);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = int16_t((int(i) * 53) % 16000 - 8000);
        return v;
    }();
    const auto folder = waves.getChildFile("Loops.hwb");
    // A loop end of 999 is the last frame, so it fits; past.wav ends at 1000, one past it, and
    // loses its loop.
    write(folder.getChildFile("fits.wav"), riff::wav16(values, 1, 44100, riff::smpl(60, 0, { { 100, 999 } })));
    write(folder.getChildFile("past.wav"), riff::wav16(values, 1, 44100, riff::smpl(60, 0, { { 100, 1000 } })));
    // No smpl chunk, so no loop and no note.
    write(folder.getChildFile("none.wav"), riff::wav16(values));
    write(folder.getChildFile("cut.wav"), [&] { auto b = riff::wav16(values); b.resize(30); return b; }());
    riff::SoundFont font;
    font.data.assign(values.begin(), values.end());
    // 1000 frames plus 46 zero values after the sample.
    font.data.resize(1046, 0);
    font.instruments = { { "Fits", 0 }, { "Past", 1 }, { "EOI", 2 } };
    // Fits owns generators 0 and 1, Past owns 2 to 4; the third bag marks the end.
    font.bags = { { 0 }, { 2 }, { 5 } };
    font.generators = { { sfSampleModes, 1 }, { sfSampleId, 0 },
                        { sfSampleModes, 1 }, { sfEndLoopAddrsOffset, 1 }, { sfSampleId, 0 } };
    // The loop ends at the sample end, 1000, which Fits keeps; Past's end offset of 1 moves it to
    // 1001, past the sample.
    font.samples = { { "S", 0, 1000, 100, 1000, 44100, 60 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    write(waves.getChildFile("LoopFont.sf2"), font.build());
    bankList();

    // The wave plays in every case; only a loop it cannot hold is dropped, and that is said.
    using N = WaveLoadNote;
    // past is loaded again after none to show its note is set anew, not left over; the last row
    // clears the note.
    const struct { const char* bank; const char* wave; N note; bool loops; const char* source; } rows[] = {
        { "Loops", "fits", N::none, true, "" },
        { "Loops", "past", N::loopDropped, false, "Loops.hwb/past.wav" },
        { "Loops", "none", N::none, false, "" },
        { "Loops", "past", N::loopDropped, false, "Loops.hwb/past.wav" },
        { "Loops", "cut", N::none, false, "" },  // a failed load has no note
        { "LoopFont", "Fits", N::none, true, "" },
        { "LoopFont", "Past", N::loopDropped, false, "LoopFont.sf2 instrument 2 (Past)" },
        { "", "", N::none, false, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.bank) + "/" + row.wave);
        loader.loadWave(row.bank, row.wave, 44100, renderLock, false);
        EXPECT_EQ(loader.getLoadNote(), row.note);
        const auto* set = loader.getWaveSet();
        // Checked only when a wave was loaded; the cut row loads nothing.
        if (set != nullptr && !set->waves.empty())
        {
            EXPECT_EQ(set->waves[0]->hasLoop(), row.loops);
        }
        const auto text = loader.describeLoadNote();
        if (row.note == N::none)
        {
            EXPECT_TRUE(text.isEmpty()) << text;
            continue;
        }
        // A note comes only with a loaded single wave, no error and an empty failure text.
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->waves.size(), 1u);
        EXPECT_EQ(loader.getLoadError(), WaveLoadError::none);
        EXPECT_EQ(loader.describeLoadFailure(), "");
        EXPECT_TRUE(text.contains(row.source)) << text;
        EXPECT_TRUE(text.endsWith(juce::String(": ") + describeWaveLoadNote(row.note))) << text;
    }
}

// Aardvark sorts before Pads, moving Pads from index 1 to 2; a load by wave index after the rescan
// must still use Pads and report its new index.
TEST_F(WaveBanks, LayerKeepsItsBankWhenARescanShiftsTheList)
{
    write(waves.getChildFile("Pads.hwb").getChildFile("soft.wav"), sineCycle(100));
    write(waves.getChildFile("Pads.hwb").getChildFile("warm.wav"), sineCycle(200));
    bankList();
    loader.loadWave("Pads", "soft", 44100, renderLock, false);
    ASSERT_EQ(loader.getBankIndex(), 1);

    write(waves.getChildFile("Aardvark.hwb").getChildFile("x.wav"), sineCycle(50));
    ASSERT_EQ(bankList(), juce::StringArray({ "---", "Aardvark", "Pads" }));
    // Here 2 is a wave index, "warm", within the layer's bank.
    loader.loadWaveAt(2, 44100, renderLock, false);
    ASSERT_NE(loader.getWaveSet(), nullptr);
    EXPECT_EQ(loader.getBankName(), "Pads");
    EXPECT_EQ(loader.getBankIndex(), 2);
    EXPECT_EQ(loader.getWaveName(2), "warm");
    EXPECT_EQ(loader.getWaveSet()->waves[0]->numFrames, 400u);  // 200 frames at twice the rate
}

TEST_F(WaveBanks, LongNamesMatchOnTheirStoredPrefix)
{
    // The 31-byte cut falls inside the two bytes of the "ä".
    const juce::String longBank = juce::String::fromUTF8("Bank with a long name, thirty \xc3\xa4nd more");
    const juce::String longWave = "A wave whose name is much longer than thirty-one bytes";
    write(waves.getChildFile(longBank + ".hwb").getChildFile(longWave + ".wav"), sineCycle(100));
    bankList();
    // What a layer stores: the first 31 bytes, cut on a character boundary.
    const auto storedBank = juce::String(utf8Prefix(longBank, 31));
    // The first 30 bytes end in the space before "ä", whose two bytes are the 31st and 32nd, so
    // the 31-byte cut drops the whole character.
    ASSERT_EQ(storedBank, "Bank with a long name, thirty ");
    // The name is ASCII, so 31 characters are 31 bytes.
    const auto storedWave = longWave.substring(0, 31);
    loader.loadWave(storedBank, storedWave, 44100, renderLock, false);
    EXPECT_NE(loader.getWaveSet(), nullptr);
    // The match reports the full listed name, not the stored prefix.
    EXPECT_EQ(loader.getWaveName(loader.getWaveIndex()), longWave);
}

// Instrument names are repaired for listing: the control byte and "/" each become a space, and an
// empty name becomes its 1-based number, "3". The repaired name is what a load looks up.
TEST_F(WaveBanks, SoundFontBankListsItsInstruments)
{
    write(waves.getChildFile("Font.sf2"), sineSoundFont({ "Lead", "Bass\x01/x", "" }));
    bankList();
    selectNamed("Font");
    EXPECT_EQ(loader.getBankKind(), BankKind::soundFont);
    EXPECT_EQ(waveNames(), (std::vector<juce::String> { "---", "Lead", "Bass  x", "3" }));
    loader.loadWave("Font", "Bass  x", 44100, renderLock, false);
    EXPECT_EQ(loader.getWaveIndex(), 2);
    ASSERT_NE(loader.getWaveSet(), nullptr);
    EXPECT_EQ(loader.getWaveSet()->waves.size(), 1u);
}

TEST_F(WaveBanks, SoundFontInstrumentNamesInBrokenUtf8AreListedRepaired)
{
    // A lead byte that ends the name, and an overlong form of U+03D6: any text operation on the
    // bytes as they stand would run past the end of the name or of the string made from it.
    write(waves.getChildFile("Broken.sf2"), sineSoundFont({ "Str\xc2", "\xe0\x8f\x96x" }));
    bankList();
    selectNamed("Broken");
    // Each invalid byte becomes one U+FFFD: one for the lone lead byte, and three for the three
    // bytes of the overlong form.
    EXPECT_EQ(waveNames(), (std::vector<juce::String> { "---", juce::String::fromUTF8("Str\xef\xbf\xbd"),
                                                        juce::String::fromUTF8("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdx") }));
}

TEST_F(WaveBanks, UnsafeArchiveEntriesWriteNothingOutsideTheDataFolder)
{
    // A PAD renderer as the next stage builds it: it writes into cacheFolder/waveName.
    struct WritingProvider : PadWaveProvider
    {
        // Writes under cacheFolder by the wave name, so any ".." reaching waveName would land
        // outside the cache.
        std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& cacheFolder,
                                               const juce::String& waveName, bool) override
        {
            cacheFolder.getChildFile(waveName).createDirectory();
            cacheFolder.getChildFile(waveName).getChildFile("ps.sfz").replaceWithText("x");
            return plainWaveSet(std::move(source));
        }
    } provider;
    // Reset to nullptr below, so no pointer to this local provider outlives the test.
    setPadWaveProvider(&provider);

    writeZip(waves.getChildFile("Evil.hwb"), { { "../evil.wav", sineCycle(100) },
                                               { "../../../../escape.wav", sineCycle(100) },
                                               { "..", sineCycle(100) },
                                               { "/abs/olute.wav", sineCycle(100) } });
    bankList();
    // Both plain and PAD loads, each by every listed index and then by the raw entry names.
    for (bool pad : { false, true })
    {
        selectNamed("Evil");
        for (int i = 0; i < loader.getNumWaves(); ++i)
            loader.loadWaveAt(i, 44100, renderLock, pad);
        loader.loadWave("Evil", "../evil", 44100, renderLock, pad);
        loader.loadWave("Evil", "..", 44100, renderLock, pad);
    }
    setPadWaveProvider(nullptr);

    // Anything under the test home must be the data folder, lie inside it, or be one of its parent
    // folders.
    for (const auto& f : home.home().findChildFiles(juce::File::findFilesAndDirectories, true, "*"))
        EXPECT_TRUE(f == data || f.isAChildOf(data) || data.isAChildOf(f)) << f.getFullPathName();
    // No cache folder is made directly in Cache under the bare name evil, and no entry is
    // extracted beside the banks.
    EXPECT_FALSE(data.getChildFile("Cache").getChildFile("evil").exists());
    EXPECT_FALSE(waves.getChildFile("evil.wav").exists());
    // Any folder named after an entry must lie inside Cache.
    for (const auto& name : { "evil", "escape", "olute" })
        for (const auto& f : data.findChildFiles(juce::File::findDirectories, true, name))
            EXPECT_TRUE(f.isAChildOf(data.getChildFile("Cache"))) << f.getFullPathName();
}

// A limit one byte under the entry's size refuses it, the exact size passes, and a missing name
// yields nullptr.
TEST_F(WaveBanks, OversizedOrLyingArchiveEntriesAreRefused)
{
    const auto file = waves.getChildFile("Big.hwb");
    riff::Bytes big(300000, 7);
    writeZip(file, { { "big.wav", big }, { "small.wav", sineCycle(100) } });
    juce::ZipFile archive(file);
    EXPECT_EQ(readArchiveEntry(archive, "big.wav", 299999), nullptr);
    const auto whole = readArchiveEntry(archive, "big.wav", 300000);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getSize(), 300000);
    EXPECT_EQ(readArchiveEntry(archive, "missing.wav"), nullptr);

    // The central directory claims a size of 2^31 + 1 (negative as JUCE reads it) for big.wav.
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    auto* b = static_cast<uint8_t*>(bytes.getData());
    for (size_t i = 0; i + 46 < bytes.getSize(); ++i)
        if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2)
        {
            const uint32_t lie = 0x80000001u;
            for (int k = 0; k < 4; ++k)
                b[i + 24 + size_t(k)] = uint8_t(lie >> (8 * k));
            break;
        }
    const auto lying = waves.getChildFile("Lying.hwb");
    lying.replaceWithData(bytes.getData(), bytes.getSize());
    juce::ZipFile lyingArchive(lying);
    EXPECT_EQ(readArchiveEntry(lyingArchive, "big.wav"), nullptr);
    // One lying entry does not stop the others in the same archive from being read.
    EXPECT_NE(readArchiveEntry(lyingArchive, "small.wav"), nullptr);
}

TEST_F(WaveBanks, ArchiveEntryNamesThatAreNotUtf8AreLeftOut)
{
    // Found by the archive fuzz target: an entry name ending inside a UTF-8 sequence, which the
    // framework keeps as it is.
    const juce::File archiveFile(juce::String(HALVEXA_FIXTURES_DIR) + "/waves/broken-utf8-name.hwb");
    ASSERT_TRUE(archiveFile.existsAsFile());
    juce::ZipFile archive(archiveFile);
    // Every listed entry must have a name that isAcceptableWaveName accepts, so names it would
    // refuse never reach the list.
    for (const auto& entry : listArchiveBank(archive))
        EXPECT_TRUE(isAcceptableWaveName(entry.name));
}
