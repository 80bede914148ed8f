// Voices rendered side by side: each voice's passes chunk by chunk, with the zero-delay filters of
// voices that share a type run in vector lanes.

#include "core/util/ScopedFlushDenormals.h"
#include "core/voice/VoiceBlock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <new>
#include <type_traits>

using namespace voice_block;

namespace
{
// The zero-delay filters of up to sixteen voices of one type, side by side, over the part of the
// chunk that all of them render; a voice that ends earlier than another finishes alone. A lone
// voice or a part-filled group runs on the vectors too, in as few as its lanes need.
void runNewFilterGroup(VoiceBlock* const* blocks, int count)
{
    // Lanes without a voice filter silence into a scratch buffer of their own.
    int common = VoiceBlock::kChunk;
    for (int v = 0; v < count; ++v)
        common = std::min(common, blocks[v]->m);
    float scratch[VoiceBlock::kChunk];
    float zeroGain[VoiceBlock::kChunk];
    if (count < kFilterLanes)
    {
        std::fill_n(scratch, common, 0.0f);
        std::fill_n(zeroGain, common, 0.0f);
    }
    NewFilterLanes lanes;
    float* x[kFilterLanes];
    const float* g[kFilterLanes];
    for (int v = 0; v < kFilterLanes; ++v)
    {
        if (v < count)
        {
            const VoiceBlock& b = *blocks[v];
            const NewFilterState& st = b.voice->newFilter;
            lanes.s0[v] = st.s0;
            lanes.s1[v] = st.s1;
            lanes.s2[v] = st.s2;
            lanes.s3[v] = st.s3;
            lanes.hPrev[v] = st.hPrev;
            lanes.k[v] = b.k;
            x[v] = blocks[v]->x;
            g[v] = blocks[v]->cutoff;
        }
        else
        {
            x[v] = scratch;
            g[v] = zeroGain;
        }
    }
    runNewFilterLanes(lanes, x, g, blocks[0]->s.filterType, common, count);
    for (int v = 0; v < count; ++v)
    {
        VoiceBlock& b = *blocks[v];
        NewFilterState& st = b.voice->newFilter;
        st.s0 = lanes.s0[v];
        st.s1 = lanes.s1[v];
        st.s2 = lanes.s2[v];
        st.s3 = lanes.s3[v];
        st.hPrev = lanes.hPrev[v];
        for (int j = common; j < b.m; ++j)
            b.x[j] = processNewFilter(st, b.x[j], b.cutoff[j], b.k, b.s.filterType);
    }
}
} // namespace

void CVoice::render(float* out, int n, float sampleRate, const float* lfo1, const float* lfo2, const float* gate,
                    float rateScale, const float* modSeq, const VoiceWaveSet* waveSet, float aftertouch)
{
    CVoice* self = this;
    renderVoices(&self, &out, 1, { n, sampleRate, lfo1, lfo2, gate, rateScale, modSeq, waveSet, aftertouch });
}

void CVoice::renderVoices(CVoice* const* voices, float* const* outs, int count, const VoiceBlockInputs& inputs)
{
    if (inputs.n <= 0 || count <= 0)
        return;
    const ScopedFlushDenormals noDenormals;
    constexpr int kGroup = kFilterLanes;
    // A block is built only for a voice that renders: most calls have far fewer than a group.
    static_assert(std::is_trivially_destructible_v<VoiceBlock>);
    alignas(VoiceBlock) unsigned char storage[kGroup][sizeof(VoiceBlock)];
    VoiceBlock* blocks[kGroup];
    Lcg15& shared = processRandom();
    // Voices rendered on their own share one snapshot per thread.
    thread_local LayerSnapshot unshared;
    LayerSnapshot& layer = inputs.layerSnapshot != nullptr ? *inputs.layerSnapshot : unshared;
    const CLayer* readLayer = nullptr;
    uint64_t jumpDraws = 0;
    Lcg15::Jump jump(0);

    for (int first = 0; first < count; first += kGroup)
    {
        // The voices' set-up records are fetched together rather than one miss after another.
        for (int i = first; i < std::min(count, first + kGroup); ++i)
        {
            const CVoice& v = *voices[i];
            const char* from = reinterpret_cast<const char*>(&v.setupStamp);
            const char* to = reinterpret_cast<const char*>(&v.routes + 1);
            for (const char* line = from; line < to; line += 64)
                __builtin_prefetch(line);
        }
        // Each voice draws its random numbers from its own generator, started where the voice
        // would have started had the voices been rendered one after another.
        int active = 0;
        uint32_t state = shared.currentState();
        for (int i = first; i < std::min(count, first + kGroup); ++i)
        {
            CVoice& v = *voices[i];
            if (!v.isSounding() || v.layer == nullptr)
                continue;
            VoiceBlock& b = *(blocks[active] = new (storage[active]) VoiceBlock);
            ++active;
            // Read afresh each block: the snapshot kept from the last one may be out of date.
            if (v.layer != readLayer)
            {
                layer.read(*v.layer);
                readLayer = v.layer;
            }
            b.begin(v, outs[i], inputs, layer);
            b.random.state = state;
            // Voices mostly draw as many numbers as the one before: its jump is used again.
            const uint64_t draws = uint64_t(b.samplesToRender()) * uint64_t(b.drawsPerSample());
            if (draws != jumpDraws)
            {
                jumpDraws = draws;
                jump = Lcg15::Jump(draws);
            }
            state = jump(state);
        }
        shared.seed(state);
        if (active == 0)
            continue;

        // The zero-delay filters of voices that share a type run side by side.
        VoiceBlock* lanes[kGroup];
        for (int done = 0; done < inputs.n; done += VoiceBlock::kChunk)
        {
            const int chunk = std::min(VoiceBlock::kChunk, inputs.n - done);
            int laneCount = 0;
            for (int i = 0; i < active; ++i)
            {
                VoiceBlock& b = *blocks[i];
                if (b.ended)
                {
                    b.m = 0;
                    continue;
                }
                b.envelopes(done, chunk);
                b.modulation(done);
                b.oscillators(done);
                if (!b.filter.newFilter)
                    b.classicFilters();
                else
                {
                    b.filterGains();
                    if (laneCount == 0 || b.s.filterType == lanes[0]->s.filterType)
                        lanes[laneCount++] = &b;
                    else
                        b.newFilterScalar();
                }
            }
            if (laneCount > 0)
                runNewFilterGroup(lanes, laneCount);
            for (int i = 0; i < active; ++i)
                if (blocks[i]->m > 0)
                    blocks[i]->amplifier(done);
        }
        for (int i = 0; i < active; ++i)
        {
            const VoiceBlock& b = *blocks[i];
            b.voice->pitchCaches = { b.exp2Osc1, b.exp2Osc2, b.exp2Wave, b.levelOsc1, b.levelOsc2 };
        }
    }
}
