#pragma once
// The discrete bytes of a layer that the voice indexes or scales by, read once per block and brought
// into range here, in one place: the stored bytes (from files, state and automation) stay as they
// are, but a value no control writes can neither index out of a table nor scale a pitch wildly.

#include "core/bank/ProgramBank.h"

#include <cstdint>

constexpr uint8_t kNoRoute = 0xFF;

struct VoiceSettings
{
    int octave;            // -2..2
    uint8_t osc1Waveform;  // 0..5, else kNoRoute (silent)
    uint8_t osc2Waveform;  // 0..6, else kNoRoute (silent)
    bool sync, ring;
    bool oscEnabled;
    bool waveIsFmSource;
    bool osc2KbdTrack, waveKbdTrack;
    uint8_t lfo1Destination;   // 0..4, else kNoRoute
    uint8_t lfo2Destination;   // 0..2 (3 is none), else kNoRoute
    uint8_t modEnvDestination; // 0..4 (3 is none), else kNoRoute
    uint8_t seqDestination;    // 0..3, else kNoRoute
    uint8_t wheelMode;         // 0..5 (5 is none), else kNoRoute
    uint8_t filterType;        // 0..11 (larger values are the last type)
    uint8_t filterModel;
    uint8_t filterKbdTrack;    // 0..3
    bool filterVelocity;
    uint8_t distortion;        // 0..3 (larger values are off)
    uint32_t ampShapes;        // curve bits 0..2
    int bendUp, bendDown;      // semitones
};

// A new field goes into sameVoiceSettings too: a voice keeps its set-up while they compare equal.
static_assert(sizeof(VoiceSettings) == 36, "sameVoiceSettings compares every field");

VoiceSettings readVoiceSettings(const CLayer& layer);
bool sameVoiceSettings(const VoiceSettings& a, const VoiceSettings& b);
