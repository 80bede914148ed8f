// Files from the distribution: a General MIDI SoundFont, the sound-check WAV files and WAV files
// written by sox in each of its encodings (installed by scripts/deps.sh; skipped where absent).
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Fixed system paths installed by the distribution's packages; each test that reads one skips
// instead of failing when nothing is there.
const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kWavFolder = "/usr/share/sounds/alsa";

// Runs sox with the arguments; false when it is not installed or fails.
bool runSox(const juce::StringArray& arguments)
{
    juce::StringArray command { "sox" };
    command.addArray(arguments);
    juce::ChildProcess sox;
    // Standard error is captured so sox's messages go into the pipe, and all output is read before
    // waiting so the child does not stall on a pipe nobody drains.
    if (!sox.start(command, juce::ChildProcess::wantStdErr))
        return false;
    sox.readAllProcessOutput();
    // A run that takes more than 30 seconds or exits nonzero counts as a failure, the same as sox
    // being absent.
    return sox.waitForProcessToFinish(30000) && sox.getExitCode() == 0;
}

std::unique_ptr<Wave> loadFile(const juce::File& file, WaveLoadError& why)
{
    auto stream = CStdFileInputStream::open(file.getFullPathName());
    auto wave = std::make_unique<Wave>();
    // Preset to fileMissing so a file that cannot be opened reports that; once the stream opens,
    // the rows below expect loadWav's own result, including none on success, to take its place.
    why = WaveLoadError::fileMissing;
    if (stream == nullptr || !wave->loadWav(*stream, why))
        return nullptr;
    return wave;
}
} // namespace

TEST(RealFiles, EveryInstrumentOfAGeneralMidiSoundFontLoads)
{
    if (!juce::File(kSoundFont).existsAsFile())
        GTEST_SKIP() << kSoundFont << " is not installed";
    auto stream = CStdFileInputStream::open(kSoundFont);
    ASSERT_NE(stream, nullptr);
    // A General MIDI font has at least the 128 melodic programs, hence the lower bound.
    const int count = countSoundFontInstruments(*stream);
    EXPECT_GE(count, 128);
    size_t total = 0;
    int withoutWaves = 0;
    // Every instrument is loaded by index from the one stream that earlier iterations have already
    // read, so each load cannot depend on where the stream was left.
    for (int i = 0; i < count; ++i)
    {
        CWaveSet set;
        ASSERT_TRUE(set.loadSoundFont(*stream, i)) << i;
        // The rate is set before the per-wave checks, which require a positive increment for every
        // wave.
        set.setSampleRate(44100.0f);
        withoutWaves += set.waves.empty() ? 1 : 0;
        EXPECT_LE(set.waves.size(), 200u) << i;
        for (const auto& w : set.waves)
        {
            EXPECT_GT(w->numFrames, 0u);
            EXPECT_GT(w->increment, 0.0f);
            // A wave without a loop passes; a loop must start at or after frame 0, before its end,
            // and end within the wave's frames.
            EXPECT_TRUE(!w->hasLoop() || (w->firstLoop.loopStart >= 0 && w->firstLoop.loopStart < w->firstLoop.loopEnd
                                          && uint32_t(w->firstLoop.loopEnd) <= w->numFrames));
        }
        total += set.waves.size();
    }
    EXPECT_EQ(withoutWaves, 0);
    EXPECT_GT(total, size_t(count));  // most instruments are multisamples
}

TEST(RealFiles, TheDistributionsWavFilesLoad)
{
    // Only files directly in the folder are searched, not its subfolders.
    const auto files = juce::File(kWavFolder).findChildFiles(juce::File::findFiles, false, "*.wav");
    if (files.isEmpty())
        GTEST_SKIP() << "no WAV files in " << kWavFolder;
    for (const auto& file : files)
    {
        auto stream = CStdFileInputStream::open(file.getFullPathName());
        ASSERT_NE(stream, nullptr);
        Wave w;
        ASSERT_TRUE(w.loadWav(*stream)) << file.getFullPathName();
        // More than 10,000 frames and a peak above 1000 rule out a truncated or silent load.
        EXPECT_GT(w.numFrames, 10000u) << file.getFullPathName();
        EXPECT_GT(w.sampleRate, 0u);
        int peak = 0;
        for (uint32_t i = 0; i < w.numFrames; ++i)
            peak = std::max(peak, std::abs(int(w.samples[i])));
        EXPECT_GT(peak, 1000) << file.getFullPathName();
    }
}

TEST(RealFiles, WavFilesWrittenBySoxInEveryEncoding)
{
    // The temporary file supplies only a unique path; a directory is created there and removed at
    // the end.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE(folder.createDirectory());
    // The same 441 Hz tone, undithered, in each encoding and channel count sox writes to WAV.
    auto write = [&](const juce::String& name, int channels, const juce::StringArray& encoding) {
        // Dither is turned off so every encoding carries the same samples. With no input file,
        // synth makes 0.25 s of tone, 0.25 × 44100 = 11025 frames, at half volume.
        juce::StringArray args { "-D", "-n", "-r", "44100", "-c", juce::String(channels) };
        args.addArray(encoding);
        args.addArray({ folder.getChildFile(name).getFullPathName(), "synth", "0.25", "sine", "441", "vol", "0.5" });
        return runSox(args);
    };
    // The 16-bit mono reference is written first; if even that fails, sox is taken to be missing.
    if (!write("reference.wav", 1, { "-b", "16", "-e", "signed-integer" }))
        GTEST_SKIP() << "sox is not installed";
    WaveLoadError why = WaveLoadError::none;
    const auto reference = loadFile(folder.getChildFile("reference.wav"), why);
    ASSERT_NE(reference, nullptr);

    using E = WaveLoadError;
    // Each row gives the sox options, the load error expected and the largest allowed difference
    // from the reference in 16-bit units; one 8-bit step spans 256 such units, hence the 300 for
    // u8.
    const struct { const char* name; int channels; juce::StringArray encoding; E why; int tolerance; } rows[] = {
        { "u8.wav", 1, { "-b", "8", "-e", "unsigned-integer" }, E::none, 300 },
        { "s16-stereo.wav", 2, { "-b", "16", "-e", "signed-integer" }, E::none, 1 },
        { "s24.wav", 1, { "-b", "24", "-e", "signed-integer" }, E::none, 2 },
        { "s24-stereo.wav", 2, { "-b", "24", "-e", "signed-integer" }, E::none, 2 },
        { "s32.wav", 1, { "-b", "32", "-e", "signed-integer" }, E::none, 2 },
        { "s32-stereo.wav", 2, { "-b", "32", "-e", "signed-integer" }, E::none, 2 },
        { "f32.wav", 1, { "-b", "32", "-e", "floating-point" }, E::none, 2 },
        { "f32-stereo.wav", 2, { "-b", "32", "-e", "floating-point" }, E::none, 2 },
        { "f64.wav", 1, { "-b", "64", "-e", "floating-point" }, E::unsupportedEncoding, 0 },
        { "alaw.wav", 1, { "-e", "a-law" }, E::unsupportedEncoding, 0 },
        { "ulaw.wav", 1, { "-e", "u-law" }, E::unsupportedEncoding, 0 },
        { "ms-adpcm.wav", 1, { "-e", "ms-adpcm" }, E::unsupportedEncoding, 0 },
        { "ima-adpcm.wav", 1, { "-e", "ima-adpcm" }, E::unsupportedEncoding, 0 },
        { "gsm.wav", 1, { "-e", "gsm-full-rate" }, E::unsupportedEncoding, 0 },
        { "s16-six-channels.wav", 6, { "-b", "16", "-e", "signed-integer" }, E::unsupportedLayout, 0 },
    };
    int extensible = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(write(row.name, row.channels, row.encoding));
        const auto file = folder.getChildFile(row.name);
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        // Byte 20 is the low byte of the format tag when "fmt " is the first chunk: 12 bytes of
        // RIFF header plus 8 of chunk header. It is 0xFE for the extensible tag 0xFFFE.
        extensible += bytes.getSize() > 22 && static_cast<const uint8_t*>(bytes.getData())[20] == 0xFE ? 1 : 0;
        const auto wave = loadFile(file, why);
        // The enum values are compared as int, and the reader's own description of the error is
        // printed on a mismatch.
        EXPECT_EQ(int(why), int(row.why)) << describeWaveLoadError(why);
        if (row.why != E::none)
        {
            // Unsupported files must give no wave as well as the expected error.
            EXPECT_EQ(wave, nullptr);
            continue;
        }
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->numChannels, row.channels);
        // Every encoding must load to the reference's frame count, so the comparison below covers
        // the same frames.
        ASSERT_EQ(wave->numFrames, reference->numFrames);
        int worst = 0;
        for (uint32_t i = 0; i < reference->numFrames; ++i)
            worst = std::max(worst, std::abs(int(wave->samples[i]) - int(reference->samples[i])));
        EXPECT_LE(worst, row.tolerance);
    }
    // The 24- and 32-bit files (and the six channels) come in the extensible format chunk.
    EXPECT_GE(extensible, 5);
    folder.deleteRecursively();
}
