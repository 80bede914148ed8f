/*
 * Initialises, randomises and resets layers, programs and the bank, mostly by walking
 * kLayerFields. Defaults come from the table through writeDefault, and the per-pair operations
 * visit the 38 Pair entries through forEachPair, telling pairs apart by offset. Randomising takes
 * 15-bit draws from RandomSource in a fixed order: the discrete steps, then the pairs in table
 * order, then Delay_Cross and the gate steps. That order therefore decides which draw lands in
 * which field.
 */
#include "core/bank/ProgramBankOps.h"

#include "core/bank/LayerFields.h"
#include "core/bank/RecordRepair.h"

#include <cstring>

namespace
{
// Byte truncates the float default, so Osc2_Waveform gets 2. Every array, text and reserved kind
// is zero-filled whatever its default.
void writeDefault(CLayer& layer, const LayerField& f)
{
    uint8_t* p = fieldBytes(layer, f);
    switch (f.kind)
    {
        case FieldKind::Byte: *p = uint8_t(f.defaultValue); break;
        case FieldKind::Pair: pairField(layer, f) = { f.defaultValue, f.defaultDepth }; break;
        case FieldKind::Float: std::memcpy(p, &f.defaultValue, 4); break;
        case FieldKind::Int32: { const int32_t v = int32_t(f.defaultValue); std::memcpy(p, &v, 4); break; }
        case FieldKind::ByteArray:
        case FieldKind::SignedArray:
        case FieldKind::FloatArray:
        case FieldKind::Text:
        case FieldKind::Reserved: std::memset(p, 0, f.size); break;
    }
}

// Visits the entries in offset order, which fixes the order of the random draws below.
template <typename Fn>
void forEachPair(Fn&& fn)
{
    for (const auto& f : kLayerFields)
        if (f.kind == FieldKind::Pair)
            fn(f);
}

// The three pan pairs are skipped by both randomisers, so their values and depths survive.
bool isPanPair(const LayerField& f)
{
    return f.offset == offsetof(CLayer, Pan_Position) || f.offset == offsetof(CLayer, Pan_Lfo_Rate)
           || f.offset == offsetof(CLayer, Pan_Lfo_Amt);
}

// The mask keeps 15 bits, so the result lies in 0..32767/32768; a draw of 16384 gives 0.5.
double fraction(RandomSource& random)
{
    return (random.next15() & 0x7FFF) / 32768.0;
}

// 0.5 plus or minus half a fraction, the sign chosen by a second fraction.
double unitValue(RandomSource& random)
{
    // Takes two draws per call. With f1 = 0.5 and a sign draw of 0.7 the result is 0.75; with a
    // sign draw of 0.2 it is 0.25.
    const double f1 = fraction(random);
    const double s = fraction(random) < 0.5 ? -1.0 : 1.0;
    return 0.5 + s * f1 * 0.5;
}
} // namespace

// Fields whose initWrites is false keep their bytes, such as Layer_Active, padding, Last_Note and
// Key_Split.
void initLayer(CLayer& layer)
{
    for (const auto& f : kLayerFields)
        if (f.initWrites)
            writeDefault(layer, f);
}

void initProgram(CProgram& program)
{
    // Only the first four name bytes are written, "---" and its NUL; bytes 4..31 keep whatever
    // they held.
    std::memset(program.name, 0, 4);
    std::memcpy(program.name, "---", 4);
    for (auto& layer : program.layers)
        initLayer(layer);
    // Set after initLayer because initLayer leaves Layer_Active untouched; only the first layer
    // starts active.
    for (int i = 0; i < kNumLayers; ++i)
        program.layers[i].Layer_Active = i == 0 ? 1 : 0;
}

void initBank(CProgramBank& bank)
{
    for (auto& program : bank.programs)
        initProgram(program);
    auto& g = bank.globals;
    g.masterVolume = kDefaultMasterVolume;
    g.pitchBend = 0.5f;
    g.modWheel = 0.0f;
    // Starts past the three floats at 12 and stops before 1019, so reserved2 keeps its byte;
    // editLayer and classicChorus become 0.
    std::memset(reinterpret_cast<uint8_t*>(&g) + 12, 0, 1019 - 12);
}

void randomizeLayer(CLayer& layer, RandomSource& random)
{
    // And1 gives 0..1, And3 0..3, Mod3 0..2, Mod5 0..4, Mod6 0..5; Zero consumes no draw.
    enum class Draw { And1, And3, Mod3, Mod5, Mod6, Zero };
    struct Step { uint8_t CLayer::*field; Draw draw; };
    static constexpr Step kDiscrete[] = {
        { &CLayer::Layer_Active, Draw::And1 },        { &CLayer::Lfo1_Waveform, Draw::Mod5 },
        { &CLayer::Lfo1_Sync, Draw::Zero },           { &CLayer::Lfo1_Destination, Draw::Mod5 },
        { &CLayer::Lfo2_Arp_Hold, Draw::And1 },       { &CLayer::Lfo2_Arp_Mode, Draw::Mod5 },
        { &CLayer::Lfo2_Sync, Draw::Zero },           { &CLayer::Lfo2_Destination, Draw::Mod3 },
        { &CLayer::Modenv_Destination, Draw::Mod3 },  { &CLayer::Osc1_Waveform, Draw::Mod5 },
        { &CLayer::Osc2_Waveform, Draw::Mod5 },       { &CLayer::Osc2_KbdTrack, Draw::And1 },
        { &CLayer::Osc_Mode, Draw::Mod3 },            { &CLayer::Filter_Type, Draw::Mod6 },
        { &CLayer::Filter_Velocity, Draw::And1 },     { &CLayer::Filter_Kbd_Track, Draw::And3 },
        { &CLayer::Filter_Distorsion, Draw::Mod3 },   { &CLayer::Misc_Unison, Draw::Mod3 },
        { &CLayer::Misc_Playmode, Draw::Mod3 },       { &CLayer::Misc_Portamento_Auto, Draw::And1 },
        { &CLayer::Misc_Wheel_Mode, Draw::Mod6 },     { &CLayer::Octave_Shift, Draw::Mod5 },
        { &CLayer::Wave_Kbd_Track, Draw::And1 },
    };
    for (const auto& step : kDiscrete)
    {
        if (step.draw == Draw::Zero)
        {
            layer.*step.field = 0;
            continue;
        }
        // For example, n = 32767 under Mod6 gives 1.
        const int n = random.next15() & 0x7FFF;
        switch (step.draw)
        {
            case Draw::And1: layer.*step.field = uint8_t(n & 1); break;
            case Draw::And3: layer.*step.field = uint8_t(n & 3); break;
            case Draw::Mod3: layer.*step.field = uint8_t(n % 3); break;
            case Draw::Mod5: layer.*step.field = uint8_t(n % 5); break;
            case Draw::Mod6: layer.*step.field = uint8_t(n % 6); break;
            case Draw::Zero: break;
        }
    }

    forEachPair([&](const LayerField& f) {
        if (isPanPair(f))
            return;
        double u = unitValue(random);
        // Attack, release and feedback are scaled by 0.8. Gain maps into 0.5..1, so u = 0.25 gives
        // 0.625. Filter frequency is raised to at least 0.3.
        if (f.offset == offsetof(CLayer, Amp_Attack) || f.offset == offsetof(CLayer, Amp_Release)
            || f.offset == offsetof(CLayer, L_Dly_Fdbck) || f.offset == offsetof(CLayer, R_Dly_Fdbck))
            u *= 0.8;
        else if (f.offset == offsetof(CLayer, Amp_Gain))
            u = u * 0.5 + 0.5;
        else if (f.offset == offsetof(CLayer, Fil_Freq) && u < 0.3)
            u = 0.3;
        // Only the value half is written; the depth keeps its previous content.
        pairField(layer, f).value = float(u);
    });

    // Each of these takes one draw after the pairs; Delay_Sync is not changed.
    layer.Delay_Cross = uint8_t(random.next15() & 1);
    for (auto& step : layer.gate)
        step = uint8_t(random.next15() & 1);
}

void randomizeLayerMorph(CLayer& layer, RandomSource& random)
{
    forEachPair([&](const LayerField& f) {
        if (isPanPair(f))
            return;
        // One draw per pair in 0..1 rather than around 0.5, with no floor for Fil_Freq.
        double d = fraction(random);
        if (f.offset == offsetof(CLayer, Amp_Attack) || f.offset == offsetof(CLayer, Amp_Release)
            || f.offset == offsetof(CLayer, L_Dly_Fdbck) || f.offset == offsetof(CLayer, R_Dly_Fdbck))
            d *= 0.8;
        else if (f.offset == offsetof(CLayer, Amp_Gain))
            d = d * 0.5 + 0.5;
        pairField(layer, f).depth = float(d);
    });
}

void randomizeProgram(CProgram& program, RandomSource& random)
{
    for (auto& layer : program.layers)
        randomizeLayer(layer, random);
    // Layer 0 is forced active after its And1 draw.
    program.layers[0].Layer_Active = 1;
}

void copyLayerMorph(CLayer& to, const CLayer& from)
{
    // Copies depths only, including the pan pairs; values stay as they are.
    forEachPair([&](const LayerField& f) { pairField(to, f).depth = pairField(from, f).depth; });
}

void clearLayerMorph(CLayer& layer)
{
    forEachPair([&](const LayerField& f) { pairField(layer, f).depth = 0.0f; });
}

void clearProgramMorph(CProgram& program)
{
    for (auto& layer : program.layers)
        clearLayerMorph(layer);
}

void clearLayerAftertouch(CLayer& layer)
{
    // Zeroes all 38 signed sensitivities.
    std::memset(layer.Aftertouch_Sense, 0, sizeof(layer.Aftertouch_Sense));
}

void clearProgramAftertouch(CProgram& program)
{
    for (auto& layer : program.layers)
        clearLayerAftertouch(layer);
}

void resetLayerDelay(CLayer& layer)
{
    // These values match the table defaults for the delay fields.
    layer.Dly_Level = { 0.0f, 0.0f };
    layer.L_Dly_Time = { 0.15f, 0.0f };
    layer.R_Dly_Time = { 0.2f, 0.0f };
    layer.L_Dly_Fdbck = { 0.25f, 0.0f };
    layer.R_Dly_Fdbck = { 0.25f, 0.0f };
    layer.Delay_Cross = 1;
    layer.Delay_Sync = 1;
}

void resetLayerGate(CLayer& layer)
{
    std::memset(layer.gate, 0, sizeof(layer.gate));
    layer.Gat_Level = { 0.0f, 0.0f };
}

void resetLayerMod(CLayer& layer)
{
    // All-zero bytes read as 0.0f for each of the 32 steps.
    std::memset(layer.mod_values, 0, sizeof(layer.mod_values));
    layer.Mod_Level = { 0.5f, 0.0f };
}

void resetLayerEffects(CLayer& layer)
{
    resetLayerDelay(layer);
    resetLayerGate(layer);
    layer.pan_reset = 0;
    layer.Filter_Distorsion = 0;
    layer.Amp_Limiter = 0;
    layer.Pan_Lfo_Rate = { 0.5f, 0.0f };
    layer.Pan_Position = { 0.5f, 0.0f };
    layer.Pad_Mode_Sync = 1;
    // Also resets the pan running state, pan_follower to 1 and the phase to 0.
    layer.pan_follower = 1.0f;
    layer.Pan_Phase = 0.0f;
}
