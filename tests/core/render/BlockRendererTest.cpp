// The block renderer through its own interface: events applied at their sample positions, every
// sample rendered once at each render quality, layers kept apart in their outputs, the master
// volume applied to the mix.

#include "core/render/BlockRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Events at fixed positions; each layer writes a constant of its own and adds it into the mix.
class ScriptedSource final : public BlockSource
{
public:
    ScriptedSource(BlockRenderer& r, std::vector<int> eventPositions) : renderer(r), positions(std::move(eventPositions)) {}

    bool nextEventPosition(int& position) override
    {
        if (next >= positions.size())
            return false;
        position = positions[next];
        return true;
    }
    void applyNextEvent() override
    {
        appliedAt.push_back(renderer.samplesRendered());
        ++next;
    }
    void renderLayer(int layer, float* mixL, float* mixR, float* left, float* right, int n) override
    {
        internalSamples[size_t(layer)] += n;
        for (int i = 0; i < n; ++i)
        {
            left[i] = 0.1f * float(layer + 1);
            right[i] = -left[i];
            mixL[i] += left[i];
            mixR[i] += right[i];
        }
    }
    float masterVolume() override { return volume; }

    BlockRenderer& renderer;
    std::vector<int> positions;
    size_t next = 0;
    std::vector<int64_t> appliedAt;
    std::array<int, 4> internalSamples {};
    float volume = 1.0f;
};
} // namespace

TEST(BlockRenderer, EventsAreAppliedAtTheirSampleInPositionOrder)
{
    BlockRenderer renderer;
    renderer.prepare(256);
    ScriptedSource source(renderer, { 0, 17, 17, 200, 300 });
    renderer.renderPiece(source, 256, 0, true, 1);
    // Beyond the block's end: applied at its end.
    EXPECT_EQ(source.appliedAt, (std::vector<int64_t> { 0, 17, 17, 200, 256 }));
    EXPECT_EQ(renderer.samplesRendered(), 256);
}

TEST(BlockRenderer, APieceLeavesLaterEventsForTheNext)
{
    BlockRenderer renderer;
    renderer.prepare(128);
    ASSERT_EQ(renderer.pieceCapacity(), 128);
    ScriptedSource source(renderer, { 10, 150, 999 });
    renderer.renderPiece(source, 128, 0, false, 1);
    EXPECT_EQ(source.appliedAt, (std::vector<int64_t> { 10 }));
    renderer.renderPiece(source, 72, 128, true, 1);
    EXPECT_EQ(source.appliedAt, (std::vector<int64_t> { 10, 150, 200 }));
}

TEST(BlockRenderer, EveryQualityRendersEachHostSampleOnce)
{
    // Half rate renders half of each segment between events, rounded down.
    struct Case { int quality; int n; std::vector<int> events; int internal; };
    const Case cases[] = { { 0, 256, {}, 128 }, { 0, 256, { 6, 100 }, 128 }, { 1, 256, { 5, 100 }, 256 },
                           { 2, 256, { 5, 100 }, 512 }, { 1, 1, { 0 }, 1 } };
    for (const Case& c : cases)
    {
        BlockRenderer renderer;
        renderer.prepare(256);
        ScriptedSource source(renderer, c.events);
        renderer.renderPiece(source, c.n, 0, true, c.quality);
        EXPECT_EQ(renderer.samplesRendered(), c.n) << c.quality;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(source.internalSamples[size_t(k)], c.internal) << "quality " << c.quality << " layer " << k;
    }
}

TEST(BlockRenderer, LayersKeepTheirOutputsAndTheVolumeScalesTheMix)
{
    BlockRenderer renderer;
    renderer.prepare(64);
    ScriptedSource source(renderer, {});
    source.volume = 0.0f;
    renderer.renderPiece(source, 64, 0, true, 1);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(renderer.layerOutput(2 * k)[63], 0.1f * float(k + 1)) << k;
        EXPECT_FLOAT_EQ(renderer.layerOutput(2 * k + 1)[0], -0.1f * float(k + 1)) << k;
    }
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(renderer.masterLeft()[i], 0.0f) << i;

    source.volume = 1.0f;
    renderer.renderPiece(source, 64, 0, true, 1);
    // The DC blocker lets the step through at first: the mix of the four layers is 1.0.
    EXPECT_NEAR(renderer.masterLeft()[0], 1.0f, 1e-3f);
    EXPECT_NEAR(renderer.masterRight()[0], -1.0f, 1e-3f);
}
