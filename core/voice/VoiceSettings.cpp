/*
 * Reads a layer's discrete bytes into a VoiceSettings and compares two such snapshots field by
 * field. Each out-of-range byte becomes kNoRoute, a clamped value or off. The voice reads these
 * settings once per block, and sameVoiceSettings decides whether it keeps its set-up.
 */
#include "core/voice/VoiceSettings.h"

#include "core/util/RelaxedAtomic.h"

#include <algorithm>

namespace
{
// Lets through only indices below count: with count 6, values 0..5 pass and 6 or 200 become
// kNoRoute.
uint8_t routeOrNone(uint8_t value, uint8_t count)
{
    return value < count ? value : kNoRoute;
}
} // namespace

VoiceSettings readVoiceSettings(const CLayer& layer)
{
    // The host may store any of these bytes meanwhile: each is read once, atomically, so a range check
    // and the value it lets through are the same byte.
    VoiceSettings s {};
    // The byte is unsigned, so only the top is clamped: 0..4 gives -2..2, and any value above 4
    // counts as 4, which is +2.
    s.octave = std::min<int>(loadRelaxed(layer.Octave_Shift), 4) - 2;
    s.osc1Waveform = routeOrNone(loadRelaxed(layer.Osc1_Waveform), 6);
    s.osc2Waveform = routeOrNone(loadRelaxed(layer.Osc2_Waveform), 7);
    const uint8_t oscMode = loadRelaxed(layer.Osc_Mode);
    // Two independent bits of one byte: 3 turns on both sync and ring, and higher bits are
    // ignored.
    s.sync = (oscMode & 1) != 0;
    s.ring = (oscMode & 2) != 0;
    s.oscEnabled = loadRelaxed(layer.Osc_Enable) != 0;
    s.waveIsFmSource = loadRelaxed(layer.Wave_Mode) != 0;
    s.osc2KbdTrack = loadRelaxed(layer.Osc2_KbdTrack) != 0;
    s.waveKbdTrack = loadRelaxed(layer.Wave_Kbd_Track) != 0;
    s.lfo1Destination = routeOrNone(loadRelaxed(layer.Lfo1_Destination), 5);
    s.lfo2Destination = routeOrNone(loadRelaxed(layer.Lfo2_Destination), 4);
    s.modEnvDestination = routeOrNone(loadRelaxed(layer.Modenv_Destination), 5);
    s.seqDestination = routeOrNone(loadRelaxed(layer.mod_dst), 4);
    s.wheelMode = routeOrNone(loadRelaxed(layer.Misc_Wheel_Mode), 6);
    // Clamped rather than routed: a stored 200 plays as type 11.
    s.filterType = std::min<uint8_t>(loadRelaxed(layer.Filter_Type), 11);
    s.filterModel = loadRelaxed(layer.Filter_Model);
    s.filterKbdTrack = std::min<uint8_t>(loadRelaxed(layer.Filter_Kbd_Track), 3);
    s.filterVelocity = loadRelaxed(layer.Filter_Velocity) != 0;
    const uint8_t distortion = loadRelaxed(layer.Filter_Distorsion);
    // An out-of-range distortion reads as 0 (off), not as the highest mode.
    s.distortion = distortion <= 3 ? distortion : 0;
    // Keeps only the three curve bits and drops the rest of the byte.
    s.ampShapes = loadRelaxed(layer.Amp_Shapes) & 7u;
    s.bendUp = loadRelaxed(layer.Bend_Range_Up);
    s.bendDown = loadRelaxed(layer.Bend_Range_Down);
    return s;
}

bool sameVoiceSettings(const VoiceSettings& a, const VoiceSettings& b)
{
    // Every field is listed by hand. A field added to VoiceSettings changes its size and trips the
    // header's static_assert until this comparison and that size are updated together.
    return a.octave == b.octave && a.osc1Waveform == b.osc1Waveform && a.osc2Waveform == b.osc2Waveform
           && a.sync == b.sync && a.ring == b.ring && a.oscEnabled == b.oscEnabled
           && a.waveIsFmSource == b.waveIsFmSource && a.osc2KbdTrack == b.osc2KbdTrack
           && a.waveKbdTrack == b.waveKbdTrack && a.lfo1Destination == b.lfo1Destination
           && a.lfo2Destination == b.lfo2Destination && a.modEnvDestination == b.modEnvDestination
           && a.seqDestination == b.seqDestination && a.wheelMode == b.wheelMode && a.filterType == b.filterType
           && a.filterModel == b.filterModel && a.filterKbdTrack == b.filterKbdTrack
           && a.filterVelocity == b.filterVelocity && a.distortion == b.distortion && a.ampShapes == b.ampShapes
           && a.bendUp == b.bendUp && a.bendDown == b.bendDown;
}
