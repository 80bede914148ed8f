// What fuzzing and hostile data folders found, one regression each: names that are not UTF-8 or
// start with "~", a master volume out of range, host rates outside the supported range, FIFOs and
// devices in place of the data files, and the map name of "config.xml".

#include "core/bank/ProgramBankOps.h"
#include "core/midi/CMidiMap.h"
#include "core/midi/MidiMapConfig.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "patches/PresetFile.h"
#include "processor/PresetManager.h"
#include "patches/ProgramFiles.h"
#include "support/EventWait.h"
#include "support/TestHome.h"
#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace
{
// Each test builds its processor through this helper, so every case meets the same wrapper type
// and an unknown host.
std::unique_ptr<CHalvexa> makeProcessor()
{
    return std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
}

// folder/name without the framework's reading of a leading "~" (getChildFile would go home).
juce::File inside(const juce::File& folder, const char* utf8Name)
{
    // Joins the path as text: a name such as "~Mine.xml" stays a file inside folder, and the
    // name's bytes are read as UTF-8 before they are joined.
    return juce::File(folder.getFullPathName() + "/" + juce::String(juce::CharPointer_UTF8(utf8Name)));
}

// Fills a fixed name field with arbitrary bytes, as an editor or a host state could.
void writeRawName(char (&field)[kNameLength], const char* bytes)
{
    // The field is zeroed first, and the copy stops at kNameLength - 1 bytes, so the last byte
    // always stays zero; longer input is cut short.
    std::memset(field, 0, kNameLength);
    std::memcpy(field, bytes, std::min(std::strlen(bytes), size_t(kNameLength - 1)));
}

// Puts a named pipe where a data file is expected.
void makeFifo(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Any file already at the path is removed first, because mkfifo fails on an existing path.
    file.deleteFile();
    // A fatal assertion here leaves only this helper; the test goes on, so the caller's own checks
    // still run.
    ASSERT_EQ(::mkfifo(file.getFullPathName().toRawUTF8(), 0600), 0);
}

// Makes the data path a symbolic link to a device such as /dev/zero; the true argument lets the
// link replace an existing one.
void linkToDevice(const juce::File& file, const char* device)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    ASSERT_TRUE(juce::File(device).createSymbolicLink(file, true));
}

// The result of scanning rendered audio.
struct Levels
{
    // Starts true and is ANDed with each sample's check, so one NaN or infinite sample makes it
    // false for good.
    bool finite = true;
    // The largest absolute sample value seen; it stays 0 for all-silent audio.
    float peak = 0.0f;
};

// The master pair (the layer pairs are not scaled by the master volume).
Levels levelsOf(const juce::AudioBuffer<float>& audio)
{
    Levels l;
    // Only channels 0 and 1 are scanned, whatever the bus count is.
    for (int ch = 0; ch < std::min(2, audio.getNumChannels()); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float v = audio.getSample(ch, i);
            l.finite = l.finite && std::isfinite(v);
            l.peak = std::max(l.peak, std::fabs(v));
        }
    return l;
}

// A note held over a few blocks at a host rate, straight through processBlock as a host does.
Levels playNoteAt(CHalvexa& synth, double rate)
{
    // 40 blocks of 256 give 10240 samples, about 0.23 s at 44100 Hz and about 10 s at 1000 Hz.
    constexpr int block = 256;
    // The rate is set on the processor before prepareToPlay, in the order a host uses, so both see
    // the same possibly invalid value.
    synth.setRateAndBufferSizeDetails(rate, block);
    synth.prepareToPlay(rate, block);
    juce::AudioBuffer<float> audio(synth.getTotalNumOutputChannels(), block);
    juce::AudioBuffer<float> all(synth.getTotalNumOutputChannels(), block * 40);
    for (int b = 0; b < 40; ++b)
    {
        juce::MidiBuffer midi;
        // The note-on comes only in the first block and no note-off follows, so the note is held
        // for all 40 blocks.
        if (b == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(110)), 0);
        // Each block starts cleared, so a block's output comes from this call alone.
        audio.clear();
        synth.processBlock(audio, midi);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            all.copyFrom(ch, b * block, audio, ch, 0, block);
    }
    // Levels are taken over all 40 blocks together, so any single non-finite sample or any sound
    // at all shows up.
    return levelsOf(all);
}
} // namespace

TEST(HostileInput, OddProgramNamesBecomeFilesInsidePresetsPrograms)
{
    ScopedTestHome home;
    auto synth = makeProcessor();
    // Presets/Programs is the folder where every saved program file must end up.
    const auto programs = home.dataFolder().getChildFile("Presets").getChildFile("Programs");
    struct Case { const char* raw; const char* file; };
    // Each raw name is paired with the file name it must produce: invalid bytes are replaced, "/"
    // and ".." are dropped, and a name left empty, blank or made only of control bytes falls back
    // to "Program.fxp".
    const Case cases[] = {
        { "Pad\xF0", "Pad\xEF\xBF\xBD.fxp" },                 // a lone lead byte at the end crashed
        { "\xC3\x28 Bass", "\xEF\xBF\xBD( Bass.fxp" },
        { "~", "~.fxp" },                                     // read as the home folder before
        { "~/Lead", "~Lead.fxp" },
        { "~root", "~root.fxp" },
        { "..", "Program.fxp" },
        { "/etc/passwd", "etcpasswd.fxp" },
        { "   ", "Program.fxp" },
        { "\x01\x7F", "Program.fxp" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.raw);
        // The folder is emptied for each case, so the count of one file below refers to this
        // case's file alone.
        programs.deleteRecursively();
        // The editor and hosts write name bytes directly; a state could carry any of them too.
        writeRawName(synth->getCurrentProgramRecord().name, c.raw);
        // Saving must succeed even when nothing of the name survives; the fallback name covers
        // that.
        ASSERT_EQ(synth->saveProgramToPresets(), PatchFileResult::ok);
        const auto expected = inside(programs, c.file);
        EXPECT_TRUE(expected.existsAsFile());
        // The count is recursive, so a file written into a subfolder made from the name would also
        // fail it.
        EXPECT_EQ(programs.findChildFiles(juce::File::findFilesAndDirectories, true).size(), 1);
    }
    // "~/Lead" must not have been read as a path into the home folder.
    EXPECT_FALSE(home.home().getChildFile("Lead.fxp").exists());
}

TEST(HostileInput, ProgramNamesFromFilesAreValidUtf8)
{
    ScopedTestHome home;
    CProgram program;
    // Zeroing the whole record makes every field that the test does not set predictable before the
    // file round trip.
    std::memset(&program, 0, sizeof program);
    writeRawName(program.name, "Pad\xF0");
    writeRawName(program.layers[1].wave_bank_name, "\xFF\xFE" "Bank");
    writeRawName(program.layers[3].wave_name, "Wave\xE2\x82");
    const auto file = home.home().getChildFile("odd.fxp");
    // Writing keeps the raw bytes; the expectations below show that the repair happens when the
    // file is read.
    ASSERT_EQ(writeProgramFile(file, program), PatchFileResult::ok);
    CProgram back;
    ASSERT_EQ(readProgramFile(file, back), PatchFileResult::ok);
    EXPECT_STREQ(back.name, "Pad\xEF\xBF\xBD");
    EXPECT_STREQ(back.layers[1].wave_bank_name, "\xEF\xBF\xBD\xEF\xBF\xBD" "Bank");
    EXPECT_STREQ(back.layers[3].wave_name, "Wave\xEF\xBF\xBD");

    // A name of 31 bytes that grows on repair is cut on a character boundary.
    writeRawName(program.name, "\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0");
    ASSERT_EQ(writeProgramFile(file, program), PatchFileResult::ok);
    ASSERT_EQ(readProgramFile(file, back), PatchFileResult::ok);
    EXPECT_EQ(std::strlen(back.name), 30u);
    EXPECT_EQ(back.name[31], 0);
}

TEST(HostileInput, MasterVolumeFromABankFileIsFiniteAndInRange)
{
    ScopedTestHome home;
    struct Case { float stored; float expected; };
    // NaN and infinity fall back to 0.75, values outside [0, 1] are clamped to the nearer end, and
    // 0.3f passes through unchanged, so an exact float compare holds.
    const Case cases[] = { { std::nanf(""), 0.75f }, { INFINITY, 0.75f }, { 1000.0f, 1.0f }, { -2.0f, 0.0f },
                           { 0.3f, 0.3f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        auto bank = std::make_unique<CProgramBank>();
        initBank(*bank);
        bank->globals.masterVolume = c.stored;
        // The bank goes through a full encode and decode, so the check applies to values read from
        // file bytes.
        const auto image = encodeBankFile(*bank);
        auto back = std::make_unique<CProgramBank>();
        ASSERT_EQ(decodeBankFile(image.getData(), image.getSize(), *back), PatchFileResult::ok);
        EXPECT_EQ(back->globals.masterVolume, c.expected);
    }
}

TEST(HostileInput, MasterVolumeWrittenOutOfRangeNeverReachesTheOutput)
{
    ScopedTestHome home;
    RenderRequest request;
    request.seconds = 0.3;
    addNote(request.midi, 60, 120, 0.0, 0.25);
    auto reference = makeProcessor();
    // Volume 1.0 gives the loudest valid output, which serves as the ceiling for the cases below.
    reference->getBank().globals.masterVolume = 1.0f;
    const auto full = levelsOf(renderOffline(*reference, request).audio);
    ASSERT_GT(full.peak, 0.01f);

    struct Case { float written; float peakAtMost; };
    // NaN must end somewhere within the valid range, 1000 may exceed full volume only by rounding
    // (a factor of 1.0001), and -1000 must give silence.
    const Case cases[] = { { std::nanf(""), full.peak }, { 1000.0f, full.peak * 1.0001f }, { -1000.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        auto synth = makeProcessor();
        // The bad value is written straight into the bank, which skips the clamping that file
        // decoding does.
        synth->getBank().globals.masterVolume = c.written;
        const auto l = levelsOf(renderOffline(*synth, request).audio);
        EXPECT_TRUE(l.finite);
        EXPECT_LE(l.peak, c.peakAtMost);
    }
}

TEST(HostileInput, HostRatesOutsideTheSupportedRangeRenderSilence)
{
    ScopedTestHome home;
    struct Case { double rate; bool sounds; };
    // Rates from 1000 to 800000 Hz inclusive must sound; 999 and 800001 mark the edges just
    // outside, and non-finite or negative rates must stay silent.
    const Case cases[] = {
        { 1000.0, true }, { 22050.0, true }, { 44100.0, true }, { 192000.0, true }, { 800000.0, true },
        { 999.0, false }, { 94.0, false }, { 1.0, false }, { -48000.0, false }, { 800001.0, false },
        { 1.0e9, false }, { INFINITY, false }, { -INFINITY, false }, { std::nan(""), false },
    };
    for (const auto& c : cases)
    {
        // Every rate is tried at render qualities 0, 1 and 2.
        for (int quality : { 0, 1, 2 })
        {
            SCOPED_TRACE(juce::String(c.rate) + " quality " + juce::String(quality));
            auto synth = makeProcessor();
            // The quality is a process-wide setting, so it is set again before each new processor
            // plays.
            processWide().settings.renderQuality = uint8_t(quality);
            const auto l = playNoteAt(*synth, c.rate);
            EXPECT_TRUE(l.finite);
            if (c.sounds)
            {
                EXPECT_GT(l.peak, 0.001f);
            }
            else
            {
                EXPECT_EQ(l.peak, 0.0f);
            }
            // Even when the host rate is NaN or infinite, the rate the processor works at must
            // stay finite.
            EXPECT_TRUE(std::isfinite(synth->getInternalSampleRate()));
        }
    }
}

TEST(HostileInput, ConfigXmlNamesOnlyPlainMapsInsideMidi)
{
    ScopedTestHome home;
    const auto midi = home.dataFolder().getChildFile("MIDI");
    ASSERT_TRUE(midi.createDirectory());
    const auto outside = home.home().getChildFile("outside.xml");
    ASSERT_TRUE(outside.replaceWithText("<Data mod_wheel=\"40\"/>"));
    // Each map sets its own mod_wheel value (30 to 80), so the controller read back shows which
    // map was loaded; 1 means the default map.
    ASSERT_TRUE(midi.getChildFile("Studio.xml").replaceWithText("<Data mod_wheel=\"30\"/>"));
    ASSERT_TRUE(inside(midi, "~Mine.xml").replaceWithText("<Data mod_wheel=\"50\"/>"));
    std::string deep;
    // 50000 unclosed nested elements are meant to push a recursive parser past its stack.
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    ASSERT_TRUE(midi.getChildFile("Deep.xml").replaceWithText("<Data mod_wheel=\"60\">" + juce::String(deep) + "</Data>"));
    const char badUtf8Map[] = "<Data mod_wheel=\"70\" x=\"\xF0\"/>";  // a lone lead byte, then the end
    ASSERT_TRUE(midi.getChildFile("Utf8.xml").replaceWithData(badUtf8Map, sizeof(badUtf8Map) - 1));
    // A map far larger than any real one (one long attribute) stalled start-up.
    ASSERT_TRUE(midi.getChildFile("Big.xml").replaceWithText("<Data mod_wheel=\"80\" x=\""
                                                              + juce::String::repeatedString("y", 300000) + "\"/>"));
    makeFifo(midi.getChildFile("Fifo.xml"));
    linkToDevice(midi.getChildFile("Zero.xml"), "/dev/zero");

    struct Case { juce::String name; const char* expectedFile; uint32_t modWheel; };
    const Case cases[] = {
        { "Studio.xml", "Studio.xml", 30 },
        { "~Mine.xml", "~Mine.xml", 50 },                 // a plain name that starts with "~"
        { outside.getFullPathName(), "Default.xml", 1 },  // absolute paths are not followed
        { "../outside.xml", "Default.xml", 1 },
        { "/etc/hostname", "Default.xml", 1 },
        { "/dev/zero", "Default.xml", 1 },
        { "~/outside.xml", "Default.xml", 1 },
        { "..", "Default.xml", 1 },
        { "Deep.xml", "Default.xml", 1 },                 // overflowed the parser's stack
        { "Utf8.xml", "Default.xml", 1 },
        { "Big.xml", "Default.xml", 1 },
        { "Fifo.xml", "Default.xml", 1 },                 // blocked construction for ever
        { "Zero.xml", "Default.xml", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::XmlElement config("File");
        config.setAttribute("name", c.name);
        // config.xml is rewritten for each case, and a new processor is built after it, so each
        // construction reads this case's name.
        ASSERT_TRUE(config.writeTo(midi.getChildFile("config.xml")));
        const auto p = makeProcessor();
        // A rejected name must fall back to Default.xml inside MIDI, not just to an empty map.
        EXPECT_EQ(p->getMidiMapPath(), inside(midi, c.expectedFile).getFullPathName());
        EXPECT_EQ(p->getMidiMap().controlController(1), c.modWheel);
    }
}

// Runs read on a thread of its own and waits for it: a reader that never returns cannot be
// stopped, so the test program ends there with a message.
void expectReturnsAtOnce(const char* what, const std::function<void()>& read)
{
    // The promise is set only after read returns, so a reader that never returns leaves the future
    // unready.
    std::promise<void> finished;
    auto done = finished.get_future();
    std::thread([&read, &finished] {
        read();
        finished.set_value();
    }).detach();
    // The wait is bounded by kHangDeadline; if it runs out, the test stops here.
    if (done.wait_for(kHangDeadline) != std::future_status::ready)
    {
        // The message is flushed by hand because _Exit does not flush streams.
        std::fprintf(stderr, "%s did not return: the reader loops for ever\n", what);
        std::fflush(stderr);
        // _Exit ends the process at once without running destructors or exit handlers, so the
        // stuck thread cannot hold the exit up.
        std::_Exit(1);
    }
}

TEST(HostileInput, AnUnknownEntityReturnsAtOnceFromEveryXmlReader)
{
    // The parser read "&" up to the next ';', swallowing the comment start that the checks had
    // seen, and then looped for ever on the instruction inside the element: the host froze while
    // loading the plug-in.
    const std::string hang = "<r>&<!--;<?x?>t--></r>";
    ScopedTestHome home;
    const auto midi = home.dataFolder().getChildFile("MIDI");
    const auto presets = home.dataFolder().getChildFile("Presets");
    const auto file = home.home().getChildFile("hang.xml");
    ASSERT_TRUE(file.replaceWithText(hang));

    struct Case { const char* reader; std::function<bool()> read; };
    // Every reader gets the same document, and each must reject it (return false) rather than only
    // return.
    const Case cases[] = {
        { "CMidiMap::parseMapText", [&] { CMidiMap::Tables t; return CMidiMap::parseMapText(hang.data(), hang.size(), t); } },
        { "CMidiMap::loadFromFile", [&] { const juce::CriticalSection lock; return CMidiMap(lock).loadFromFile(file); } },
        { "parseMidiConfigText", [&] { return parseMidiConfigText(hang.data(), hang.size()) != nullptr; } },
        { "readMidiConfig", [&] { return readMidiConfig(file) != nullptr; } },
        { "parsePresetText", [&] { return parsePresetText(hang.data(), hang.size()) != nullptr; } },
        { "readPresetFile", [&] { return readPresetFile(file) != nullptr; } },
        { "start-up reading MIDI/config.xml", [&] {
              midi.createDirectory();
              file.copyFileTo(midi.getChildFile("config.xml"));
              // Building a processor reads MIDI/config.xml; an empty map path means the bad config
              // was refused.
              const bool read = makeProcessor()->getMidiMapPath().isNotEmpty();
              // The copied config is removed again, so later cases and processors start without
              // it.
              midi.getChildFile("config.xml").deleteFile();
              return read;
          } },
        { "start-up reading the map named by MIDI/config.xml", [&] {
              juce::XmlElement config("File");
              config.setAttribute("name", "Hang.xml");
              midi.createDirectory();
              file.copyFileTo(midi.getChildFile("Hang.xml"));
              config.writeTo(midi.getChildFile("config.xml"));
              // The map name is accepted here; the map file itself is the bad document, so the
              // path must not end in Hang.xml.
              const bool read = makeProcessor()->getMidiMapPath().endsWith("Hang.xml");
              midi.getChildFile("config.xml").deleteFile();
              return read;
          } },
        { "section preset scan", [&] {
              // A section preset is placed under Presets/Zone/LFO1, where the scan at construction
              // will find it.
              const auto kind = presets.getChildFile("Zone").getChildFile("LFO1");
              kind.createDirectory();
              file.copyFileTo(kind.getChildFile("Hang.xml"));
              const auto synth = makeProcessor();
              // The preset must be left out of the list; an entry named Hang would mean it was
              // read as a preset.
              for (const auto& preset : synth->getPresetManager().getPresets())
                  if (preset->name == "Hang")
                      return true;
              return false;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reader);
        // Starts true, so the check passes only if the reader really ran and returned false.
        bool read = true;
        // read is captured by reference; this is sound because expectReturnsAtOnce either sees the
        // reader finish or ends the process.
        expectReturnsAtOnce(c.reader, [&] { read = c.read(); });
        EXPECT_FALSE(read);
    }
}

TEST(HostileInput, FifosAndDevicesInPlaceOfDataFilesDoNotBlockStartUp)
{
    struct Case { const char* path; bool fifo; };
    // Each of the four data paths is tried both as a FIFO and as a link to /dev/zero, which reads
    // endless zero bytes.
    const Case cases[] = {
        { "Config/halvexa.cfg", true }, { "Config/Unison.txt", true }, { "MIDI/config.xml", true },
        { "Banks/a.fxb", true },        { "Config/Unison.txt", false }, { "Config/halvexa.cfg", false },
        { "Banks/a.fxb", false },       { "MIDI/config.xml", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.path) + (c.fifo ? " FIFO" : " /dev/zero"));
        // Each case gets a fresh test home, so only one data file at a time is replaced.
        ScopedTestHome home;
        const auto file = home.dataFolder().getChildFile(c.path);
        if (c.fifo)
            makeFifo(file);
        else
            linkToDevice(file, "/dev/zero");
        // Returning at all is the test: each of these blocked or looped for ever.
        auto synth = makeProcessor();
        // Program 0 shows that construction finished with the default program after the bad file
        // was skipped.
        EXPECT_EQ(synth->getCurrentProgram(), 0);
    }
}

TEST(HostileInput, StateCallsOnTwoThreadsShareTheBankNameSafely)
{
    // getStateInformation read the process-wide bank name while setStateInformation replaced it.
    ScopedTestHome home;
    auto synth = makeProcessor();
    juce::MemoryBlock first, second;
    // Two states are taken under different bank names, so the restores below alternate between two
    // names.
    processWide().currentBankName = juce::String("first name that is long enough to live on the heap.fxb");
    synth->getStateInformation(first);
    processWide().currentBankName = juce::String("second name, also long enough for the heap.fxb");
    synth->getStateInformation(second);

    std::atomic<bool> done { false };
    // This thread keeps reading the state, and with it the shared bank name, until done is set.
    std::thread saver([&] {
        juce::MemoryBlock state;
        while (!done.load())
            synth->getStateInformation(state);
    });
    // 200 restores, each followed by 50 direct rewrites of the name, give many overlaps with the
    // saver thread.
    for (int i = 0; i < 200; ++i)
    {
        const auto& state = (i & 1) ? first : second;
        synth->setStateInformation(state.getData(), int(state.getSize()));
        for (int j = 0; j < 50; ++j)
            processWide().currentBankName = juce::String("churn ") + juce::String(j) + " of a long bank name.fxb";
    }
    // done is atomic, so the saver sees the store and leaves its loop before the join.
    done = true;
    saver.join();
    // The test has no value to compare; it passes by finishing without a crash.
    SUCCEED();
}
