/*
 * Checks how a stored value and its depth combine with velocity, mod wheel and aftertouch into one
 * result clamped to 0..1, and that a layer field reads aftertouch through its own slot. In the
 * listed cases: the value plus depth times velocity/127 (0.2 + 0.5 × 127/127 = 0.7); with velocity
 * swap on and wheel mode 4 the wheel replaces velocity (0.2 + 0.5 × 0.6 = 0.5); with wheel mode 4
 * alone both add (0.2 + 0.5 × (63/127 + 0.4)); aftertouch adds amount/127 times pressure (0.5 −
 * 0.25 = 0.25); and NaN reads as 0.
 */
#include "core/bank/ProgramBankOps.h"
#include "core/voice/MorphPair.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MorphPair, SourcesAndClamping)
{
    // One layer serves every case; only the two fields set inside the loop change from case to
    // case.
    CLayer layer {};
    initLayer(layer);
    struct Case { float value, depth; uint8_t velocity; float wheel; uint8_t velocitySwap, wheelMode; int8_t atAmount;
                  float aftertouch; float expected; };
    const Case cases[] = {
        { 0.9f, 0.5f, 127, 0.0f, 0, 0, 0, 0.0f, 1.0f },        // clamped at 1
        { 0.2f, 0.5f, 127, 0.0f, 0, 0, 0, 0.0f, 0.7f },
        { 0.2f, 0.5f, 0, 0.0f, 0, 0, 0, 0.0f, 0.2f },
        { 0.2f, -0.5f, 127, 0.0f, 0, 0, 0, 0.0f, 0.0f },       // clamped at 0
        { 0.2f, 0.5f, 127, 0.6f, 1, 4, 0, 0.0f, 0.5f },        // the wheel alone drives the depth
        { 0.2f, 0.5f, 127, 0.6f, 1, 0, 0, 0.0f, 0.2f },
        { 0.2f, 0.5f, 63, 0.4f, 0, 4, 0, 0.0f, 0.2f + 0.5f * (63.0f / 127.0f + 0.4f) },
        { 0.2f, 0.0f, 0, 0.0f, 0, 0, 127, 0.5f, 0.7f },         // aftertouch amount
        { 0.5f, 0.0f, 0, 0.0f, 0, 0, -127, 0.25f, 0.25f },
        { std::nanf(""), 0.0f, 0, 0.0f, 0, 0, 0, 0.0f, 0.0f },  // a damaged value reads as 0
    };
    for (const auto& c : cases)
    {
        layer.Midi2Velocity_Mode = c.velocitySwap;
        layer.Misc_Wheel_Mode = c.wheelMode;
        EXPECT_NEAR(evaluateMorphPair({ c.value, c.depth }, c.velocity, c.wheel, layer, c.atAmount, c.aftertouch),
                    c.expected, 1e-6)
            << c.value << " " << c.depth << " " << int(c.velocity);
    }
}

TEST(MorphPair, LayerPairsUseTheirOwnAftertouchSlot)
{
    CLayer layer {};
    initLayer(layer);
    layer.Fil_Freq = { 0.2f, 0.0f };
    layer.Aftertouch_Sense[21] = 127;  // Fil_Freq's slot
    // 0.2 plus 127/127 × 0.5 pressure gives 0.7.
    EXPECT_NEAR(evaluateLayerPair(layer, &CLayer::Fil_Freq, 0, 0.0f, 0.5f), 0.7f, 1e-6);
    layer.Amp_Gain = { 0.2f, 0.0f };
    // Setting Fil_Freq's slot leaves Amp_Gain at its plain value of 0.2.
    EXPECT_NEAR(evaluateLayerPair(layer, &CLayer::Amp_Gain, 0, 0.0f, 0.5f), 0.2f, 1e-6);
}
