// Every starter program, heard through the processor: one note at full velocity stays below -1 dBFS,
// so none of them clips on its own.

#include "processor/CHalvexa.h"
#include "support/TestHome.h"
#include "tools/OfflineRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Peak in dBFS over every channel of a render of note 60 at velocity 127: held for 3 s (the slowest
// attack has reached its level), then released and heard out for 2 s.
double peakDbOfOneNote(CHalvexa& processor)
{
    RenderRequest request;
    request.seconds = 5.0;
    addNote(request.midi, 60, 127, 0.0, 3.0);
    const auto result = renderOffline(processor, request);
    EXPECT_TRUE(result.error.isEmpty()) << result.error;
    const float peak = result.audio.getMagnitude(0, result.audio.getNumSamples());
    return 20.0 * std::log10(std::max(double(peak), 1e-9));
}
} // namespace

TEST(StarterLevels, EveryStarterProgramPeaksBelowMinusOneDbfsOnOneFullVelocityNote)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    const struct { int program; const char* name; } rows[] = {
        { 0, "Init" },         { 1, "Warm Pad" },    { 2, "Round Bass" },   { 3, "Pluck" },
        { 4, "Sync Lead" },    { 5, "Wide Strings" }, { 6, "Arp Pulse" },   { 7, "Octave Keys" },
        { 8, "Wave Organ" },   { 9, "Wave Choir" },  { 10, "Wave Glass" },  { 11, "Wave Vowel" },
        { 16, "PAD Organ" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        processor.setCurrentProgram(row.program);
        processor.waitForWaveLoads();
        ASSERT_EQ(processor.getProgramName(row.program), row.name);
        const double peakDb = peakDbOfOneNote(processor);
        EXPECT_LT(peakDb, -1.0);
        EXPECT_GT(peakDb, -20.0) << "it still sounds";
    }
}
