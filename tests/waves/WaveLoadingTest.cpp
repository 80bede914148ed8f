// Waves chosen by programs, heard through the processor: the render tool plays a program that names
// a bank and a wave; MIDI program changes load in the background; sets swap while blocks render.
#include "WaveBankFiles.h"
#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "patches/StarterContent.h"
#include "support/ReturnsAtOnce.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"
#include "waves/CInputStream.h"
#include "waves/HalvexaWaveBank.h"
#include "waves/WaveBankList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace wavebank;

namespace
{
struct WaveLoading : ::testing::Test
{
    ScopedTestHome home;
    // Members are built in the order they are declared, so home must come before waves, which is
    // taken from its data folder.
    juce::File waves = home.dataFolder().getChildFile("Waves");
    std::unique_ptr<CHalvexa> processor;

    // The banks are written before the processor is made, so they are already in "Waves" when it
    // starts.
    void SetUp() override
    {
        writeZip(waves.getChildFile("Test Waves.hwb"), { { "Cycle.wav", sineCycle(100) } });
        write(waves.getChildFile("Font.sf2"), sineSoundFont({ "First", "Second" }));
        processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_Standalone,
                                               juce::PluginHostType::UnknownHost);
    }

    // Layer A of the current program plays only the named wave.
    void nameWave(const char* bank, const char* wave)
    {
        auto& layer = processor->getCurrentProgramRecord().layers[0];
        layer.Osc_Enable = 0;
        writeFixedName(layer.wave_bank_name, bank);
        writeFixedName(layer.wave_name, wave);
        // The names have been edited in place, so the layer's loader only sees them once the
        // program's waves are loaded again; the tests then read the loader's set at once.
        processor->loadProgramWaves();
    }

    // Renders 0.6 s holding one note and returns the left channel from 0.1 s on, so measuring
    // starts after the onset: at 44100 Hz that drops 4410 of 26460 samples and keeps 22050.
    std::vector<float> renderNote(int note, double rate = 44100.0)
    {
        RenderRequest request;
        request.sampleRate = rate;
        request.seconds = 0.6;
        addNote(request.midi, note, 100, 0.0, 2.0);
        const auto result = renderOffline(*processor, request);
        EXPECT_TRUE(result.error.isEmpty()) << result.error;
        const auto* left = result.audio.getReadPointer(0);
        return { left + int(0.1 * rate), left + result.audio.getNumSamples() };
    }
};
} // namespace

TEST_F(WaveLoading, ArchiveWaveNamedByAProgramPlaysNote69At440Hz)
{
    nameWave("Test Waves", "Cycle");
    ASSERT_NE(processor->getWaveLoader(0).getWaveSet(), nullptr);
    // The same wave must give the same pitch at every output rate, not only at the rate it was
    // recorded at.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE(rate);
        const auto out = renderNote(69, rate);
        EXPECT_NEAR(measureFrequency(out, rate), 440.0, 0.5);
        EXPECT_GT(rms(out), 0.01);
    }
}

TEST_F(WaveLoading, SoundFontBankPlaysTheNamedInstrumentAtItsPitch)
{
    nameWave("Font", "Second");
    // "Second" was written to Font.sf2 after "First", and the loader is expected to know it by
    // index 2.
    EXPECT_EQ(processor->getWaveLoader(0).getWaveIndex(), 2);
    ASSERT_NE(processor->getWaveLoader(0).getWaveSet(), nullptr);
    const auto out = renderNote(69);
    EXPECT_NEAR(measureFrequency(out, 44100.0), 440.0, 0.5);
    EXPECT_GT(rms(out), 0.01);
}

TEST_F(WaveLoading, RenamedBankFileLeavesTheLayerSilentAfterAReload)
{
    nameWave("Test Waves", "Cycle");
    ASSERT_GT(rms(renderNote(69)), 0.01);
    ASSERT_TRUE(waves.getChildFile("Test Waves.hwb").moveFileTo(waves.getChildFile("Renamed.hwb")));
    // The loader keeps nothing from the earlier load: once the file has gone, reloading leaves the
    // layer with no set.
    processor->loadProgramWaves();
    EXPECT_EQ(processor->getWaveLoader(0).getWaveSet(), nullptr);
    EXPECT_LT(rms(renderNote(69)), 1e-4);  // only the engine's noise floor
    processor->rescanBanks();  // and after a rescan, which no longer lists it
    processor->loadProgramWaves();
    EXPECT_EQ(processor->getWaveLoader(0).getWaveSet(), nullptr);
}

// The render tool's exit code and what it said, for the current program with only layer B
// playing the named wave.
struct ToolRun
{
    // Stays -1 when the program file could not be written, the tool did not start or it did not
    // finish within 60 s, so the test fails on the exit code and shows the output.
    int exitCode = -1;
    juce::StringArray lines;
    juce::String output;
};

// Copies the current program, empties both names in every layer, names the wave for layer B (index
// 1) only, writes it as layer-b.fxp in the test home and runs the render tool on it for 0.2 s into
// out.wav.
ToolRun renderWithLayerBWave(WaveLoading& t, const char* bank, const char* wave)
{
    CProgram program = t.processor->getCurrentProgramRecord();
    for (auto& layer : program.layers)
        layer.wave_bank_name[0] = layer.wave_name[0] = 0;
    writeFixedName(program.layers[1].wave_bank_name, bank);
    writeFixedName(program.layers[1].wave_name, wave);
    const auto file = t.home.home().getChildFile("layer-b.fxp");
    ToolRun run;
    if (writeProgramFile(file, program) != PatchFileResult::ok)
        return run;
    juce::ChildProcess tool;
    if (!tool.start(juce::StringArray { HALVEXA_RENDER_TOOL, "--out", t.home.home().getChildFile("out.wav").getFullPathName(),
                                        "--program", file.getFullPathName(), "--seconds", "0.2" }))
        return run;
    run.output = tool.readAllProcessOutput();
    if (!tool.waitForProcessToFinish(60000))  // the streams may close before the exit status is in
        return run;
    run.exitCode = int(tool.getExitCode());
    // The output is trimmed first, so a trailing newline adds no empty line to the count the tests
    // check.
    run.lines.addLines(run.output.trim());
    return run;
}

TEST_F(WaveLoading, RenderToolSaysWhichWaveCouldNotBeLoadedAndWhy)
{
    // Bad.hwb is a folder here, not an archive: its one file, noise.wav, is 300 bytes of 'x'.
    write(waves.getChildFile("Bad.hwb").getChildFile("noise.wav"), riff::Bytes(300, 'x'));
    const auto run = renderWithLayerBWave(*this, "Bad", "noise");
    EXPECT_EQ(run.exitCode, 3) << run.output;  // written, but not as the program sounds
    EXPECT_TRUE(home.home().getChildFile("out.wav").existsAsFile());
    ASSERT_EQ(run.lines.size(), 2) << run.output;
    EXPECT_TRUE(run.lines[0].contains("layer B")) << run.lines[0];
    EXPECT_TRUE(run.lines[0].contains("Bad.hwb/noise.wav: not a WAV file")) << run.lines[0];
    EXPECT_TRUE(run.lines[1].contains("1 layer played without its wave")) << run.lines[1];
}

TEST_F(WaveLoading, RenderToolSaysABankThatIsAFifoCannotBeOpened)
{
    const auto fifo = waves.getChildFile("Fifo.hwb");
    // Opening a FIFO for reading waits until something opens it for writing, so a loader that
    // opened it like a file would hang; expectReturnsAtOnce catches that.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ToolRun run;
    expectReturnsAtOnce("the render tool", [&] { run = renderWithLayerBWave(*this, "Fifo", "w"); });
    EXPECT_EQ(run.exitCode, 3) << run.output;
    ASSERT_EQ(run.lines.size(), 2) << run.output;
    EXPECT_TRUE(run.lines[0].contains("layer B")) << run.lines[0];
    EXPECT_TRUE(run.lines[0].contains("Waves/Fifo.hwb: the file is missing or cannot be opened")) << run.lines[0];
}

TEST_F(WaveLoading, RenderToolSaysWhichLoopItDropped)
{
    // The wave plays once, so the render is good, but the user learns what was left out.
    std::vector<int16_t> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int16_t((int(i) * 53) % 16000 - 8000);
    // The smpl chunk asks for a loop from 100 to 1000 over 1000 frames, which the tool reports as
    // not fitting while still playing the wave once.
    write(waves.getChildFile("Loops.hwb").getChildFile("past.wav"),
          riff::wav16(values, 1, 44100, riff::smpl(60, 0, { { 100, 1000 } })));
    const auto run = renderWithLayerBWave(*this, "Loops", "past");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.lines.size(), 1) << run.output;
    EXPECT_TRUE(run.lines[0].contains("layer B")) << run.lines[0];
    EXPECT_TRUE(run.lines[0].contains("Loops.hwb/past.wav: the loop does not fit")) << run.lines[0];
}

TEST_F(WaveLoading, MidiProgramChangeLoadsInTheBackground)
{
    // Program 3 of the bank, not the current one, names the wave, so only the program change can
    // bring it in.
    auto& target = processor->getBank().programs[3].layers[0];
    writeFixedName(target.wave_bank_name, "Test Waves");
    writeFixedName(target.wave_name, "Cycle");
    processor->prepareToPlay(44100.0, 256);
    juce::AudioBuffer<float> buffer(10, 256);
    juce::MidiBuffer midi;
    // Program change 3 on channel 1 at the start of the block.
    midi.addEvent(juce::MidiMessage::programChange(1, 3), 0);
    {
        // While the render lock is held the loader cannot swap a set in: the block loaded nothing itself.
        const juce::ScopedLock lock(processor->getRenderLock());
        processor->processBlock(buffer, midi);
        EXPECT_EQ(processor->getWaveLoader(0).getWaveSet(), nullptr);
    }

    // The layer's loader takes the request from the audio thread and swaps the set in; no message
    // is dispatched.
    processor->waitForWaveLoads();
    ASSERT_NE(processor->getWaveLoader(0).getWaveSet(), nullptr);
    EXPECT_EQ(processor->getWaveLoader(0).getBankName(), "Test Waves");
}

TEST_F(WaveLoading, WaveControllersSelectWaveAndBankInTheBackground)
{
    processor->prepareToPlay(44100.0, 256);
    juce::AudioBuffer<float> buffer(10, 256);
    juce::MidiBuffer midi;
    // Controller 48 takes the bank's index as its value, so the bank must be found first.
    const int bank = findWaveBank("Test Waves");
    ASSERT_GT(bank, 0);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 48, bank), 0);
    processor->processBlock(buffer, midi);
    processor->waitForWaveLoads();
    // A reference into the current program record, so it shows the names that later blocks write.
    const auto& layer = processor->getCurrentProgramRecord().layers[0];
    EXPECT_STREQ(layer.wave_bank_name, "Test Waves");
    EXPECT_STREQ(layer.wave_name, "Cycle");
    EXPECT_NE(processor->getWaveLoader(0).getWaveSet(), nullptr);

    midi.clear();
    // Controller 47 with value 0 leaves the layer with "---" as its wave name and no set.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 47, 0), 0);
    processor->processBlock(buffer, midi);
    processor->waitForWaveLoads();
    EXPECT_STREQ(layer.wave_name, "---");
    EXPECT_EQ(processor->getWaveLoader(0).getWaveSet(), nullptr);
}

TEST_F(WaveLoading, SetsSwapWhileAnotherThreadRenders)
{
    nameWave("Test Waves", "Cycle");
    processor->prepareToPlay(44100.0, 128);
    std::atomic<bool> done { false };
    // Renders 128-sample blocks without stopping until done is set, so every swap below happens
    // while blocks are running.
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(10, 128);
        juce::MidiBuffer midi;
        int block = 0;
        while (!done.load())
        {
            midi.clear();
            // block is increased after the test, so block 0 plays note 61 and block 8 plays note
            // 69.
            if (block++ % 8 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 60 + block % 12, uint8_t(100)), 0);
            processor->processBlock(buffer, midi);
        }
    });
    auto& loader = processor->getWaveLoader(0);
    // Clears the set on every third pass and loads wave 1 on the other two, each through the
    // render lock: 334 clears and 666 loads.
    for (int i = 0; i < 1000; ++i)
    {
        if (i % 3 == 0)
            loader.setWaveSet(nullptr, processor->getRenderLock());
        else
            loader.loadWaveAt(1, 44100, processor->getRenderLock(), false);
    }
    // The last pass, i = 999, cleared the set; this load leaves a set in place for the check.
    loader.loadWaveAt(1, 44100, processor->getRenderLock(), false);
    done = true;
    audio.join();
    EXPECT_NE(loader.getWaveSet(), nullptr);
}

TEST_F(WaveLoading, FreshDataFolderGetsTheGeneratedBankAndItsStarterProgramsSound)
{
    // The fresh data folder holds the generated bank, with one entry for each of its wave names.
    const auto bankFile = waves.getChildFile("Halvexa Waves.hwb");
    ASSERT_TRUE(bankFile.existsAsFile());
    juce::ZipFile archive(bankFile);
    EXPECT_EQ(archive.getNumEntries(), halvexaWaveNames().size());

    int waveSounds = 0;
    auto& programs = processor->getBank().programs;
    // Each program whose layer A names the generated bank is chosen, must have its set loaded at
    // once and must render finite, audible sound; at least 3 such programs must exist.
    for (int p = 0; p < kNumPrograms; ++p)
    {
        if (juce::String(programs[p].layers[0].wave_bank_name) != kHalvexaWaveBankName)
            continue;
        ++waveSounds;
        SCOPED_TRACE(programs[p].name);
        processor->setCurrentProgram(p);
        EXPECT_NE(processor->getWaveLoader(0).getWaveSet(), nullptr);
        const auto out = renderNote(60);
        EXPECT_TRUE(allFinite(out));
        EXPECT_GT(rms(out), 0.01);
    }
    EXPECT_GE(waveSounds, 3);
}

// A first start writes the bytes the build computed instead of computing them: they must be
// exactly what the code computes, and what lands in "Waves".
TEST(HalvexaWaveBank, AFirstStartInstallsExactlyTheComputedBank)
{
    const auto computed = makeHalvexaWaveBank();
    // The bytes from the build must be identical to what the code computes now.
    EXPECT_TRUE(builtHalvexaWaveBank() == computed);

    ScopedTestHome home;
    const auto waves = home.home().getChildFile("Waves");
    // Here the folder is made by hand inside the test home, so that the install starts from an
    // empty "Waves".
    ASSERT_TRUE(waves.createDirectory());
    ASSERT_TRUE(installHalvexaWaveBank(waves));
    juce::MemoryBlock installed;
    ASSERT_TRUE(waves.getChildFile("Halvexa Waves.hwb").loadFileAsData(installed));
    EXPECT_TRUE(installed == computed);
}

TEST(HalvexaWaveBank, EveryWaveReadsBackAndTheSingleCyclesPlayAtTheirKey)
{
    const auto bytes = makeHalvexaWaveBank();
    // false: the stream reads straight from bytes, which lives until the test ends.
    juce::MemoryInputStream in(bytes, false);
    juce::ZipFile archive(in);
    ASSERT_EQ(archive.getNumEntries(), halvexaWaveNames().size());
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        SCOPED_TRACE(archive.getEntry(i)->filename);
        std::unique_ptr<juce::InputStream> entry(archive.createStreamForEntry(i));
        ASSERT_NE(entry, nullptr);
        juce::MemoryBlock data;
        entry->readIntoMemoryBlock(data);
        CMemoryInputStream stream(data.getData(), data.getSize());
        Wave wave;
        ASSERT_TRUE(wave.loadWav(stream));
        EXPECT_TRUE(wave.hasLoop());
        if (archive.getEntry(i)->filename.contains("Loop"))
            EXPECT_EQ(wave.smplHeader.rootKey, 60);
        else
        {
            // 1,024 frames at 44.1 kHz: a cycle of 43.07 Hz, near key 29.
            const double key = wave.smplHeader.rootKey + double(wave.fineTune);
            // 44100 / 1024 = 43.07 Hz gives 12 · log2(43.07 / 440) + 69 ≈ 28.77, which the root
            // key plus the fine tune must reach within 0.01.
            EXPECT_NEAR(key, 12.0 * std::log2(44100.0 / 1024.0 / 440.0) + 69.0, 0.01);
        }
    }
}
