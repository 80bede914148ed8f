// Every starter program, heard through the processor as a fresh data folder installs it: single
// notes across the keyboard at full velocity peak below -1 dBFS and a four-note chord below 0 dBFS,
// at each of the common host rates. Init is left out: its values are the documented defaults.

#include "core/util/Random15.h"
#include "processor/CHalvexa.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Held long enough for the slowest attack and decay to reach the sustain and for the delay's
// echoes to build up on top of it; the tail hears the release begin.
constexpr double kHoldSeconds = 2.0;
constexpr double kTailSeconds = 0.25;
// Silence before the notes: cutting off what the previous render left sounding clicks through the
// master output's DC blocker, and that click is no part of the measured program.
constexpr double kLeadInSeconds = 0.05;

constexpr int kLowestNote = 24, kHighestNote = 96, kNoteStep = 12;
constexpr std::initializer_list<int> kChord = { 60, 64, 67, 71 };  // C E G B
constexpr int kChordVelocity = 100;

constexpr double kSingleNoteCeilingDb = -1.0;
constexpr double kChordCeilingDb = 0.0;

// Peak in dBFS over every output channel from the first note on.
double peakDb(CHalvexa& processor, double rate, std::initializer_list<int> notes, int velocity)
{
    processor.allSoundOff();
    processRandom().seed(0x5EED);  // the same dither and wave start offsets in every run
    RenderRequest request;
    request.sampleRate = rate;
    request.seconds = kLeadInSeconds + kHoldSeconds + kTailSeconds;
    for (int note : notes)
        addNote(request.midi, note, velocity, kLeadInSeconds, kHoldSeconds);
    const auto result = renderOffline(processor, request);
    EXPECT_TRUE(result.error.isEmpty()) << result.error;
    const int from = int(std::lround(kLeadInSeconds * rate));
    float peak = 0.0f;
    for (int ch = 0; ch < result.audio.getNumChannels(); ++ch)
        peak = std::max(peak, result.audio.getMagnitude(ch, from, result.audio.getNumSamples() - from));
    return toDecibels(std::max(double(peak), 1e-9));
}

// The time an active layer's amplifier takes to reach its sustain, at the longest.
double slowestAttackAndDecaySeconds(const CProgram& program)
{
    double slowest = 0.0;
    for (const auto& layer : program.layers)
        if (layer.Layer_Active != 0)
            slowest = std::max(slowest, double(CHalvexa::getEnvelopeSeconds(layer.Amp_Attack.value))
                                            + double(CHalvexa::getEnvelopeSeconds(layer.Amp_Decay.value)));
    return slowest;
}

class StarterLevels : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P(StarterLevels, SingleNotesPeakBelowMinusOneDbfsAndAFourNoteChordBelowZero)
{
    const double rate = GetParam();
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);

    int measured = 0;
    for (int p = 0; p < kNumPrograms; ++p)
    {
        const auto name = processor.getProgramName(p);
        if (name == "---" || name == "Init")
            continue;
        SCOPED_TRACE(name);
        ++measured;
        processor.setCurrentProgram(p);
        processor.waitForWaveLoads();
        ASSERT_LT(slowestAttackAndDecaySeconds(processor.getBank().programs[p]), kHoldSeconds / 2.0)
            << "the hold no longer covers this program's envelope";

        juce::String peaks;
        double loudestNote = -1000.0;
        for (int note = kLowestNote; note <= kHighestNote; note += kNoteStep)
        {
            const double db = peakDb(processor, rate, { note }, 127);
            loudestNote = std::max(loudestNote, db);
            peaks << "note " << note << ": " << juce::String(db, 1) << " dBFS, ";
        }
        const double chordDb = peakDb(processor, rate, kChord, kChordVelocity);
        peaks << "chord: " << juce::String(chordDb, 1) << " dBFS";

        EXPECT_LT(loudestNote, kSingleNoteCeilingDb) << name << " at " << rate << " Hz: " << peaks;
        EXPECT_LT(chordDb, kChordCeilingDb) << name << " at " << rate << " Hz: " << peaks;
        EXPECT_GT(loudestNote, -20.0) << name << " still sounds; " << peaks;
    }
    EXPECT_GE(measured, 12) << "the starter programs were found";
}

INSTANTIATE_TEST_SUITE_P(HostRates, StarterLevels, ::testing::Values(44100.0, 48000.0, 96000.0),
                         [](const auto& rateCase) { return std::to_string(int(rateCase.param)); });
