// Files from the distribution: a General MIDI SoundFont and the sound-check WAV files (installed by
// scripts/deps.sh; skipped where they are absent).
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kWavFolder = "/usr/share/sounds/alsa";
} // namespace

TEST(RealFiles, EveryInstrumentOfAGeneralMidiSoundFontLoads)
{
    if (!juce::File(kSoundFont).existsAsFile())
        GTEST_SKIP() << kSoundFont << " is not installed";
    auto stream = CStdFileInputStream::open(kSoundFont);
    ASSERT_NE(stream, nullptr);
    const int count = countSoundFontInstruments(*stream);
    EXPECT_GE(count, 128);
    size_t total = 0;
    int withoutWaves = 0;
    for (int i = 0; i < count; ++i)
    {
        CWaveSet set;
        ASSERT_TRUE(set.loadSoundFont(*stream, i)) << i;
        set.setSampleRate(44100.0f);
        withoutWaves += set.waves.empty() ? 1 : 0;
        EXPECT_LE(set.waves.size(), 200u) << i;
        for (const auto& w : set.waves)
        {
            EXPECT_GT(w->numFrames, 0u);
            EXPECT_GT(w->increment, 0.0f);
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
    const auto files = juce::File(kWavFolder).findChildFiles(juce::File::findFiles, false, "*.wav");
    if (files.isEmpty())
        GTEST_SKIP() << "no WAV files in " << kWavFolder;
    for (const auto& file : files)
    {
        auto stream = CStdFileInputStream::open(file.getFullPathName());
        ASSERT_NE(stream, nullptr);
        Wave w;
        ASSERT_TRUE(w.loadWav(*stream)) << file.getFullPathName();
        EXPECT_GT(w.numFrames, 10000u) << file.getFullPathName();
        EXPECT_GT(w.sampleRate, 0u);
        int peak = 0;
        for (uint32_t i = 0; i < w.numFrames; ++i)
            peak = std::max(peak, std::abs(int(w.samples[i])));
        EXPECT_GT(peak, 1000) << file.getFullPathName();
    }
}
