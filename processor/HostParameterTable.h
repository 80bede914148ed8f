#pragma once
// The 456 host parameters: which byte of the bank each index reads and writes, its name, its
// controller-map key and its MIDI-out controller. Built from the layer field table, so no offset
// is typed twice.
//
// 0..295:   74 per layer, two per continuous item j (value, then its morph depth).
// 296..455: 40 per layer, one per discrete item k.

#include "core/bank/LayerFields.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

constexpr int kNumHostParameters = 456;
constexpr int kNumContinuousItems = 37;
constexpr int kNumDiscreteItems = 40;
constexpr int kFirstDiscreteParameter = 2 * kNumContinuousItems * kNumLayers;
static_assert(kFirstDiscreteParameter == 296);
static_assert(kFirstDiscreteParameter + kNumDiscreteItems * kNumLayers == kNumHostParameters);

// Discrete items that are not layer bytes: the wheels, and the modulation-envelope amount pair
// (value at kModEnvAmountDepthItem - 1).
constexpr int kPitchBendItem = 32;
constexpr int kModWheelItem = 33;
constexpr int kModEnvAmountDepthItem = 35;

// Where a parameter's value lives.
enum class HostSlot : uint8_t
{
    PairValue,  // float, value half of a pair in the layer
    PairDepth,  // float, depth half of a pair in the layer
    Byte,       // u8 in the layer, host value = byte / byteScale
    PitchBend,  // layer A: the bank's pitchBend; other layers: the host shadow
    ModWheel,   // layer A: the bank's modWheel; other layers: the host shadow
    Shadow      // the processor's host shadow only (never saved)
};

struct HostParameterInfo
{
    uint8_t layer = 0;
    uint8_t item = 0;           // j for continuous, k for discrete parameters
    bool discrete = false;
    HostSlot slot = HostSlot::Shadow;
    uint16_t offset = 0;        // in CLayer, for the pair and byte slots
    float byteScale = 10.0f;    // 20 for Filter_Type
    float defaultValue = 0.0f;  // host value of an initialised program
    int8_t midiOut = -1;        // controller sent when "MIDI Out" is on, or -1
    const char* itemName = "";  // without layer letter and "_S"
    bool depthSuffix = false;   // the name gets "_S"
    const char* key = "";       // controller-map key, "" for none
    // False for the parameters that only the host shadow stores (B-D wheels, "*Reserved*"): they
    // change no sound and the state does not carry them, so hosts must neither record nor expect
    // them back.
    bool automatable = true;
};

using HostParameterTable = std::array<HostParameterInfo, kNumHostParameters>;

namespace host_parameter_detail
{
// Index into kLayerFields of the field of a host item, -1 when it has none. (Indices rather than
// pointers: some compilers refuse pointer tests in constant expressions under sanitizers.)
constexpr int fieldWhere(int continuousItem, int discreteItem)
{
    for (int i = 0; i < kNumLayerFields; ++i)
    {
        const auto& f = kLayerFields[i];
        if ((continuousItem >= 0 && f.continuousItem == continuousItem)
            || (discreteItem >= 0 && f.discreteItem == discreteItem))
            return i;
    }
    return -1;
}

constexpr HostParameterInfo continuousInfo(int layer, int j, bool depth)
{
    const LayerField* f = &kLayerFields[fieldWhere(j, -1)];
    HostParameterInfo p;
    p.layer = uint8_t(layer);
    p.item = uint8_t(j);
    p.slot = depth ? HostSlot::PairDepth : HostSlot::PairValue;
    p.offset = f->offset;
    p.defaultValue = depth ? f->defaultDepth : f->defaultValue;
    p.midiOut = depth ? int8_t(-1) : f->midiOut;
    p.itemName = f->hostName;
    p.depthSuffix = depth;
    p.key = f->key;
    return p;
}


constexpr HostParameterInfo discreteInfo(int layer, int k)
{
    HostParameterInfo p;
    p.layer = uint8_t(layer);
    p.item = uint8_t(k);
    p.discrete = true;
    if (k == kPitchBendItem || k == kModWheelItem)
    {
        const bool bend = k == kPitchBendItem;
        p.slot = bend ? HostSlot::PitchBend : HostSlot::ModWheel;
        p.itemName = bend ? "Pitch_Bend" : "Mod_Wheel";
        p.key = bend ? "pitch_bend" : "mod_wheel";
        // Every layer's wheels start where layer A's do: the bend centred, the wheel down.
        p.defaultValue = bend ? 0.5f : 0.0f;
        p.automatable = layer == 0;
        return p;
    }
    // The depth half of ModEnd_Amount shares the field of its value half (item 34).
    const int fieldIndex = fieldWhere(-1, k == kModEnvAmountDepthItem ? kModEnvAmountDepthItem - 1 : k);
    if (fieldIndex < 0)
    {
        p.itemName = "*Reserved*";
        p.automatable = false;
        return p;
    }
    const LayerField* f = &kLayerFields[fieldIndex];
    p.offset = f->offset;
    p.itemName = f->hostName;
    p.key = f->key;
    if (f->kind == FieldKind::Pair)
    {
        const bool depth = k == kModEnvAmountDepthItem;
        p.slot = depth ? HostSlot::PairDepth : HostSlot::PairValue;
        p.depthSuffix = depth;
        p.defaultValue = depth ? f->defaultDepth : f->defaultValue;
        p.midiOut = depth ? int8_t(-1) : f->midiOut;
        return p;
    }
    p.slot = HostSlot::Byte;
    p.byteScale = std::string_view(f->name) == "Filter_Type" ? 20.0f : 10.0f;
    p.defaultValue = f->defaultValue / p.byteScale;
    p.midiOut = f->midiOut;
    return p;
}

constexpr HostParameterTable buildTable()
{
    HostParameterTable t {};
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        for (int j = 0; j < kNumContinuousItems; ++j)
            for (int h = 0; h < 2; ++h)
                t[size_t(74 * layer + 2 * j + h)] = continuousInfo(layer, j, h == 1);
        for (int k = 0; k < kNumDiscreteItems; ++k)
            t[size_t(kFirstDiscreteParameter + kNumDiscreteItems * layer + k)] = discreteInfo(layer, k);
    }
    return t;
}
} // namespace host_parameter_detail

inline constexpr HostParameterTable kHostParameters = host_parameter_detail::buildTable();

static_assert(kHostParameters[359].layer == 1 && kHostParameters[359].byteScale == 20.0f);
static_assert(kHostParameters[328].automatable && !kHostParameters[368].automatable
              && !kHostParameters[455].automatable && kHostParameters[368].defaultValue == 0.5f);
// The pitch wheel is discrete item 32 of layer A (host parameter 328).
constexpr int kPitchBendParameter = kFirstDiscreteParameter + kPitchBendItem;
static_assert(kPitchBendParameter == 328);
static_assert(kHostParameters[kPitchBendParameter].slot == HostSlot::PitchBend
              && kHostParameters[kPitchBendParameter].layer == 0);

constexpr bool isHostParameterIndex(int index) { return index >= 0 && index < kNumHostParameters; }

// A morph depth runs from -1 to 1 while every host parameter runs from 0 to 1. The host therefore
// sees a depth d as (d + 1) / 2 and hands back 2v - 1: automation can record and replay every
// depth, negative ones included, where a clamp to 0..1 would lose half of the range. Only the host
// side changes; the bank, and so every file and state, keeps the depth itself, and the processor's
// own indexed calls (getParameter, setParameter) speak bank values. Value halves and discrete
// items are the same on both sides.
constexpr float hostValueFromStored(HostSlot slot, float stored)
{
    return slot == HostSlot::PairDepth ? (stored + 1.0f) * 0.5f : stored;
}
constexpr float storedValueFromHost(HostSlot slot, float host)
{
    return slot == HostSlot::PairDepth ? host * 2.0f - 1.0f : host;
}
// The host value of parameter index when the bank holds stored; stored itself for an index outside
// 0..455.
constexpr float hostValueOf(int index, float stored)
{
    return isHostParameterIndex(index) ? hostValueFromStored(kHostParameters[size_t(index)].slot, stored) : stored;
}
static_assert(hostValueOf(1, -1.0f) == 0.0f && hostValueOf(1, 1.0f) == 1.0f && hostValueOf(0, 0.25f) == 0.25f);
static_assert(storedValueFromHost(HostSlot::PairDepth, 0.25f) == -0.5f);

// The index that a (layer, item) gesture of the editor brackets: a discrete item, or the value half
// of continuous item j. -1 when layer or item is out of range.
constexpr int hostParameterIndex(int layer, int item, bool discrete)
{
    if (layer < 0 || layer >= kNumLayers || item < 0)
        return -1;
    if (discrete)
        return item < kNumDiscreteItems ? kFirstDiscreteParameter + kNumDiscreteItems * layer + item : -1;
    return item < kNumContinuousItems ? 2 * (kNumContinuousItems * layer + item) : -1;
}

// "A:Lfo1_Rate", "A:Lfo1_Rate_S", "B:Filter_Type"; empty for an index outside 0..455.
juce::String hostParameterName(int index);

// The controller-map key as a string, made once so that parameter changes need not allocate.
const juce::String& hostParameterKey(int index);

// A host value as the byte of a discrete field: value × scale rounded half to even, saturated to
// 0..255 first (a float-to-byte conversion out of range is undefined); NaN gives 0.
uint8_t hostValueToByte(float value, float scale);
