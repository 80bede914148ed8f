#pragma once
// The block renderer: renders a host block in segments between its events, at the internal rate
// the render quality sets (half, equal or double the host rate), through the per-layer and master
// resamplers and the master DC blocker. It owns every work buffer of block rendering; the owner
// supplies the events, the layers and the master volume.

#include "core/dsp/COversampler.h"
#include "core/fx/DcBlocker.h"
#include "core/render/BlockBuffers.h"

#include <array>
#include <cstdint>

// The owner's side of a block: its events in position order and the renderer of one layer.
class BlockSource
{
public:
    virtual ~BlockSource() = default;
    // The host-block position of the next event not yet applied; false when none is left.
    virtual bool nextEventPosition(int& position) = 0;
    // Applies that event (note, controller, program change...) and moves past it.
    virtual void applyNextEvent() = 0;
    // Adds one layer's n internal-rate samples into the mix and writes them to left and right.
    virtual void renderLayer(int layer, float* mixL, float* mixR, float* left, float* right, int n) = 0;
    // The master volume (0..1) in force now; the mix is scaled by its square.
    virtual float masterVolume() = 0;
};

class BlockRenderer
{
public:
    static constexpr int kNumLayerOutputs = 8;   // left and right of layers A..D

    // Message thread: every buffer and resampler sized for host blocks of up to maxHostBlock samples
    // and written once, so the first block touches no fresh page.
    void prepare(int maxHostBlock);
    // Message thread: the DC blocker follows the internal rate (whole samples per second).
    void setInternalRate(int internalRate);

    // Host samples one piece can hold (0 until prepared): longer blocks are rendered in pieces.
    int pieceCapacity() const { return buffers.hostCapacity; }

    // Renders one piece of a host block: n samples that start at firstSample of the host block,
    // into the master and layer outputs (outputs()). Events positioned before the piece's end are
    // applied at their sample; in the last piece, every remaining event is (those beyond the block
    // at its end). quality: 0 half rate, 1 host rate, 2 double rate.
    void renderPiece(BlockSource& source, int n, int firstSample, bool lastPiece, int quality);

    const float* masterLeft() const { return buffers.masterL.data(); }
    const float* masterRight() const { return buffers.masterR.data(); }
    const float* layerOutput(int channel) const { return buffers.layers[size_t(channel)].data(); }
    // The layer renderer's scratch at the internal rate (gate, lfo1, lfo2, modSeq) and the spare.
    std::array<float*, 4> layerScratch();
    float* spare() { return buffers.spare.data(); }

    // The random seed drawn for the current piece (voices started in it take it).
    int32_t blockSeed() const { return seed; }
    // Host samples rendered since construction.
    int64_t samplesRendered() const { return rendered; }

    // Resampler 0 is the master's, 1..4 those of layers A..D.
    COversampler& resampler(int index);

private:
    void renderSegment(BlockSource& source, float* outL, float* outR, int n, int quality);
    void renderResampled(BlockSource& source, float* outL, float* outR, int n, int internalLength, int mode);
    void renderAllLayers(BlockSource& source, float* outL, float* outR, int n);
    float* resamplerInput(int index, int channel);
    void resampleToHost(int index, int mode, float* outL, float* outR, int n);

    BlockBuffers buffers;
    COversampler masterOversampler;
    std::array<COversampler, 4> layerOversamplers;
    DcBlockerState dcBlocker;
    std::array<float*, kNumLayerOutputs> layerOutputs {};
    int32_t seed = 0;
    int64_t rendered = 0;
};
