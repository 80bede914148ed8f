#pragma once
// Private to the voice renderer: one voice's work over a block, shared by its passes
// (CVoiceRender.cpp: set-up, envelopes, modulation, amplifier; VoiceOscillators.cpp;
// VoiceFilterPasses.cpp; VoiceLaneGroups.cpp: voices rendered side by side).

#include "core/fx/SoftFilterSample.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/util/Random15.h"
#include "core/util/SafeClamp.h"
#include "core/voice/CVoice.h"
#include "core/voice/LayerSnapshot.h"
#include "core/voice/MorphPair.h"
#include "core/voice/PitchCaches.h"
#include "core/voice/VoiceSettings.h"

#include <algorithm>
#include <cmath>

namespace voice_block
{
constexpr float kPi = tables::kPi;
constexpr float kTwoPi = tables::kTwoPi;
constexpr float kHalfPi = kPi * 0.5f;

using CachedExp2 = CachedFunction<float, fastExp2>;
using CachedLevel = CachedFunction<int, bandLimitLevel>;

// The chunk's modulation sources, in the order of RouteList::Source.
using RouteSources = const float* [RouteList::kSources];

// to[j] = finish(base(j) + source of route 0 [j] * scale[0] + ...), summed in the order of the
// routes as adding them one route at a time would: in one pass over the chunk.
template <typename Base, typename Finish>
inline void sumRoutes(float* to, const RouteList& routes, const RouteSources& sources, int count, Base base,
                      Finish finish)
{
    const float* a = sources[routes.source[0]];
    const float* b = sources[routes.source[1]];
    const float sa = routes.scale[0], sb = routes.scale[1];
    switch (routes.count)
    {
        case 0:
            for (int j = 0; j < count; ++j)
                to[j] = finish(base(j));
            break;
        case 1:
            for (int j = 0; j < count; ++j)
                to[j] = finish(base(j) + a[j] * sa);
            break;
        case 2:
            for (int j = 0; j < count; ++j)
                to[j] = finish((base(j) + a[j] * sa) + b[j] * sb);
            break;
        default:
        {
            const float* from[4] = { a, b, sources[routes.source[2]], sources[routes.source[3]] };
            for (int j = 0; j < count; ++j)
            {
                float value = base(j);
                for (int k = 0; k < routes.count; ++k)
                    value += from[k][j] * routes.scale[k];
                to[j] = finish(value);
            }
            break;
        }
    }
}

// to[j] += from[j] * scale: one modulation route over a chunk.
inline void addScaledN(float* to, const float* from, float scale, int count)
{
    for (int j = 0; j < count; ++j)
        to[j] += from[j] * scale;
}
} // namespace voice_block

// One voice's work over a block: the values fixed for the block (its set-up), the pitch caches, its
// own random generator and the chunk buffers of the passes.
struct VoiceBlock : VoiceSetup
{
    static constexpr int kChunk = 64;

    CVoice* voice = nullptr;
    float* out = nullptr;
    const VoiceBlockInputs* in = nullptr;
    LocalLcg15 random;
    bool ended = false;

    const WavetableImage* image = nullptr;
    const SoftFilterCoefficients* softFilter = nullptr;
    bool highQualityShaper = false;
    const float* noiseSegment = nullptr;
    const VoiceRoutes* routeLists = nullptr;  // the voice's own

    voice_block::CachedExp2 exp2Osc1, exp2Osc2, exp2Wave;
    voice_block::CachedLevel levelOsc1, levelOsc2;
    float lastCutoff = std::nanf("");
    float g = 0.0f;

    // Samples of the current chunk that the voice renders (fewer when it ends in the chunk).
    int m = 0;
    // Buffers of the chunk known to hold one value, so that the passes reading them need not scan.
    // Of ampGain, inc1 and fm only the first entry is written while they hold.
    bool filterLevelHolds = false, fmHolds = false, cutoffHolds = false, ampGainHolds = false, inc1Holds = false;
    float modLevel[kChunk], filterLevel[kChunk], ampGain[kChunk];
    float width[kChunk], inc1[kChunk], inc2[kChunk], waveRate[kChunk], fm[kChunk], cutoff[kChunk], x[kChunk];

    void begin(CVoice& v, float* target, const VoiceBlockInputs& inputs, const LayerSnapshot& layer);
    void setUp(const VoiceSettings& settings, const VoiceSetupInputs& key, VoiceRoutes& routes);
    int drawsPerSample() const { return (s.oscEnabled && osc2Noise && !s.sync) ? 2 : 1; }
    int samplesToRender() const;
    void envelopes(int done, int count);
    // Glides pitch toward target over the chunk, into pitches (unless null); returns the sample
    // from which the pitch rests.
    int glide(float& pitch, float target, float* pitches) const;
    void addScaled(float* to, const float* from, float scale) const { voice_block::addScaledN(to, from, scale, m); }
    void modulation(int done);
    // Returns true when the increments hold one value; with onlyFirst, only the first is written then.
    bool routedPitch(float& pitch, float target, bool held, const RouteList& routes,
                     const voice_block::RouteSources& sources, voice_block::CachedExp2& exp2, float* increments,
                     bool onlyFirst);
    void oscillators(int done);
    void oscillatorsInterleaved(int done);
    // Writes out the increments and FM depths held as one value, for the passes that read them all.
    void fillHeldIncrements();
    // True when oscillator 2's samples reach nothing in the current chunk.
    bool oscillator2Unheard() const;
    void filterGains();
    void newFilterScalar();
    void classicFilters();
    void amplifier(int done);
};
