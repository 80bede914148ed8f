// A wave set on a layer, heard from outside: rendered through the processor as a host drives it.
#include "RiffBuilder.h"
#include "processor/CHalvexa.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"
#include "tools/OfflineRender.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LayerWave, SingleCycleWavPlaysNote69At440Hz)
{
    ScopedTestHome home;
    // 100 frames at 44.1 kHz: one cycle of 441 Hz, detected as key 69 and a few cents.
    std::vector<int16_t> cycle(100);
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = int16_t(std::lround(20000.0 * std::sin(2.0 * M_PI * double(i) / 100.0)));
    const auto bytes = riff::wav16(cycle, 1, 44100, riff::smpl(60, 0, {}));
    auto wave = std::make_unique<Wave>();
    CMemoryInputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(wave->loadWav(stream));
    ASSERT_EQ(wave->smplHeader.rootKey, 69);

    for (double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE(rate);
        CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
        auto& layer = processor.getCurrentProgramRecord().layers[0];
        layer.Osc_Enable = 0;  // only the wave oscillator sounds
        auto set = std::make_unique<CWaveSet>();
        CMemoryInputStream again(bytes.data(), bytes.size());
        ASSERT_TRUE(set->add(std::make_unique<Wave>()).loadWav(again));
        set->setSampleRate(44100.0f);  // the processor sets the rate it prepares for
        processor.getWaveLoader(0).setWaveSet(std::move(set), processor.getRenderLock());

        RenderRequest request;
        request.sampleRate = rate;
        request.seconds = 0.6;
        addNote(request.midi, 69, 100, 0.0, 2.0);
        const auto result = renderOffline(processor, request);
        ASSERT_TRUE(result.error.isEmpty()) << result.error;
        const auto* left = result.audio.getReadPointer(0);
        const std::vector<float> out(left + int(0.1 * rate), left + result.audio.getNumSamples());
        EXPECT_NEAR(measureFrequency(out, rate), 440.0, 0.5);
        EXPECT_GT(rms(out, 0, int(out.size())), 0.01);
    }
}
