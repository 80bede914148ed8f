#pragma once
// One record of the unison table: for each layer A..D whether it sounds and its gain, pan, octave
// and oscillator-2 fine tune. The layout is fixed to the byte.

#include <cstddef>
#include <cstdint>
#include <type_traits>

constexpr int kUnisonNameLength = 32; // 31 characters and a NUL
constexpr int kMaxUnisonPresets = 64;

struct CUnisonPreset
{
    char name[kUnisonNameLength]; // menu text, one word
    int32_t layerOn[4];           // non-zero: the layer sounds
    float gain[4];                // Amp_Gain value, 0..1
    float pan[4];                 // Pan_Position value, 0..1
    int32_t octave[4];            // octave offset, -2..2
    float fine[4];                // Osc2_Finetune value, 0..1 (0.5 = in tune)
};
static_assert(std::is_standard_layout_v<CUnisonPreset> && std::is_trivially_copyable_v<CUnisonPreset>);
static_assert(sizeof(CUnisonPreset) == 112);
static_assert(offsetof(CUnisonPreset, layerOn) == 32);
static_assert(offsetof(CUnisonPreset, gain) == 48);
static_assert(offsetof(CUnisonPreset, pan) == 64);
static_assert(offsetof(CUnisonPreset, octave) == 80);
static_assert(offsetof(CUnisonPreset, fine) == 96);

// The process-wide table: count records in use.
struct UnisonTable
{
    CUnisonPreset records[kMaxUnisonPresets];
    int count;
};
