#include "patches/NordLead2Sysex.h"

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "core/util/Utf8Prefix.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nord_lead2
{
namespace
{
enum class Kind : uint8_t
{
    coarse,   // value half, in 120 steps (the semitones of oscillator 2)
    value,    // value half, in 127 steps
    depth,    // depth half, in 128 steps, signed
    byte,     // a byte field, limited to the hardware's choices on export
    oscMode,  // Osc_Mode in bits 0..1; bit 4 is the hardware's distortion
    unison,   // the hardware's unison switch is bit 2 of Misc_Unison
    lfo2Mode  // one value for the arpeggiator switch, its pattern and the LFO 2 destination
};

using ToHardware = uint8_t (*)(uint8_t);

struct Entry
{
    int field;  // index into kLayerFields, -1 for the LFO 2 mode
    Kind kind;
    ToHardware toHardware;
};

uint8_t asIs(uint8_t v) { return v; }
uint8_t flag(uint8_t v) { return v != 0 ? 1 : 0; }
template <uint8_t Max>
uint8_t upTo(uint8_t v) { return v < Max ? v : Max; }

// Choices this synthesizer has beyond the hardware's go to the nearest hardware choice.
template <size_t N>
uint8_t mapped(const uint8_t (&table)[N], uint8_t v) { return table[v < N ? v : N - 1]; }
// Pulse, saw, triangle, sine; the square is a pulse, the second sine a sine.
uint8_t osc1Waveform(uint8_t v) { static constexpr uint8_t t[] = { 0, 1, 2, 3, 0, 3 }; return mapped(t, v); }
// Pulse, saw, triangle, noise; square to pulse, sine to triangle, coloured noise to noise.
uint8_t osc2Waveform(uint8_t v) { static constexpr uint8_t t[] = { 0, 1, 2, 3, 0, 2, 3 }; return mapped(t, v); }
// Low-pass 12 and 24, high-pass, band-pass, band-reject. High-pass 12 to high-pass, formant to
// band-pass, phaser to band-reject, the 12 and 24 dB ladders to the low-passes of their slope.
uint8_t filterType(uint8_t v)
{
    static constexpr uint8_t t[] = { 0, 1, 2, 3, 4, 2, 3, 4, 0, 1, 0, 1 };
    return v < std::size(t) ? t[v] : 1;
}
// The five LFO shapes; the same five restarted at every voice start are the same shapes.
uint8_t lfo1Waveform(uint8_t v) { return v < 10 ? uint8_t(v % 5) : 4; }
// Oscillator 2 pitch, FM depth, pulse width; "oscillator 2 and wave pitch" is oscillator 2 pitch.
uint8_t modEnvDestination(uint8_t v) { static constexpr uint8_t t[] = { 0, 1, 2, 2, 0 }; return mapped(t, v); }

constexpr Entry entry(const char* name, Kind kind, ToHardware toHardware = asIs)
{
    return { layerFieldIndex(name), kind, toHardware };
}

// The continuous pairs in message order: their values are values 1..25, their depths 26..50.
constexpr const char* kPairs[] = {
    "Osc2_Coarse", "Osc2_Finetune", "Osc_Mix", "Fil_Freq", "Fil_Resonance", "Fil_Env_Amt", "Osc_PWidth",
    "Osc1_FM_Amt", "Fil_Attack", "Fil_Decay", "Fil_Sustain", "Fil_Release", "Amp_Attack", "Amp_Decay",
    "Amp_Sustain", "Amp_Release", "Port_Time", "Amp_Gain", "ModEnv_Attack", "ModEnv_Decay", "ModEnd_Amount",
    "Lfo1_Rate", "Lfo1_Amt", "Lfo2_Rate", "Lfo2_Amt",
};
constexpr int kNumPairs = int(std::size(kPairs));

constexpr Entry kBytes[] = {
    entry("Osc1_Waveform", Kind::byte, osc1Waveform),
    entry("Osc2_Waveform", Kind::byte, osc2Waveform),
    entry("Osc_Mode", Kind::oscMode),
    entry("Filter_Type", Kind::byte, filterType),
    entry("Osc2_KbdTrack", Kind::byte, flag),
    entry("Filter_Kbd_Track", Kind::byte, upTo<3>),
    entry("Lfo1_Waveform", Kind::byte, lfo1Waveform),
    entry("Lfo1_Destination", Kind::byte, upTo<4>),
    entry("Misc_Playmode", Kind::byte, upTo<2>),
    entry("Misc_Wheel_Mode", Kind::byte, upTo<4>),
    entry("Misc_Unison", Kind::unison),
    entry("Modenv_Destination", Kind::byte, modEnvDestination),
    entry("Misc_Portamento_Auto", Kind::byte, flag),
    entry("Filter_Velocity", Kind::byte, flag),
    entry("Octave_Shift", Kind::byte, upTo<4>),
    { -1, Kind::lfo2Mode, asIs },
};
static_assert(2 * kNumPairs + int(std::size(kBytes)) == kNumValues);

struct Table
{
    Entry entries[kNumValues] {};
};

constexpr Table makeTable()
{
    Table t;
    for (int i = 0; i < kNumPairs; ++i)
    {
        t.entries[i] = entry(kPairs[i], i == 0 ? Kind::coarse : Kind::value);
        t.entries[kNumPairs + i] = entry(kPairs[i], Kind::depth);
    }
    for (int i = 0; i < int(std::size(kBytes)); ++i)
        t.entries[2 * kNumPairs + i] = kBytes[i];
    return t;
}
constexpr Table kTable = makeTable();

constexpr bool tableFieldsExist()
{
    for (const auto& e : kTable.entries)
    {
        if (e.kind == Kind::lfo2Mode)
            continue;
        if (e.field < 0)
            return false;
        const bool isPair = kLayerFields[e.field].kind == FieldKind::Pair;
        const bool wantsPair = e.kind == Kind::coarse || e.kind == Kind::value || e.kind == Kind::depth;
        if (isPair != wantsPair)
            return false;
    }
    return true;
}
static_assert(tableFieldsExist(), "every value maps onto a layer field of the right kind");

// The LFO 2 mode value: rows 0..8, each an arpeggiator pattern or an LFO 2 destination.
struct Lfo2Row
{
    bool arpeggiator;
    uint8_t setting;  // Lfo2_Arp_Mode or Lfo2_Destination
};
constexpr Lfo2Row kLfo2Rows[] = {
    { true, 0 }, { true, 2 }, { true, 1 }, { false, 1 }, { false, 2 }, { true, 3 }, { true, 4 }, { false, 0 }, { false, 3 },
};
constexpr uint8_t kEchoPattern = 4;

uint8_t lfo2ModeOf(const CLayer& layer)
{
    if (layer.Lfo2_Arp_Hold > 1)
        return 0;
    const bool arpeggiator = layer.Lfo2_Arp_Hold == 1;
    const uint8_t setting = arpeggiator ? layer.Lfo2_Arp_Mode : layer.Lfo2_Destination;
    for (size_t r = 0; r < std::size(kLfo2Rows); ++r)
        if (kLfo2Rows[r].arpeggiator == arpeggiator && kLfo2Rows[r].setting == setting)
            return uint8_t(r);
    return 0;
}

void setLfo2Mode(CLayer& layer, uint8_t value)
{
    if (value >= std::size(kLfo2Rows))
        return;
    const auto& row = kLfo2Rows[value];
    layer.Lfo2_Arp_Hold = row.arpeggiator ? 1 : 0;
    (row.arpeggiator ? layer.Lfo2_Arp_Mode : layer.Lfo2_Destination) = row.setting;
}

// Scaled, rounded half away from zero and limited to lo..hi; a NaN counts as 0.
int scaled(float v, double scale, int lo, int hi)
{
    if (std::isnan(v))
        v = 0.0f;
    const double x = std::round(double(v) * scale);
    return x < lo ? lo : (x > hi ? hi : int(x));
}

uint8_t exportValue(const CLayer& layer, const Entry& e)
{
    if (e.kind == Kind::lfo2Mode)
        return lfo2ModeOf(layer);
    const LayerField& f = kLayerFields[e.field];
    switch (e.kind)
    {
        case Kind::coarse: return uint8_t(scaled(pairField(layer, f).value, 120.0, 0, 120));
        case Kind::value: return uint8_t(scaled(pairField(layer, f).value, 127.0, 0, 127));
        // +1.0 goes out as 128, which the hardware reads as -128: kept, as stored files rely on it.
        case Kind::depth: return uint8_t(scaled(pairField(layer, f).depth, 128.0, -128, 128) & 0xFF);
        case Kind::byte: return e.toHardware(*fieldBytes(layer, f));
        case Kind::oscMode: return uint8_t(*fieldBytes(layer, f) & 3);
        case Kind::unison: return uint8_t((*fieldBytes(layer, f) >> 2) & 1);
        case Kind::lfo2Mode: break;
    }
    return 0;
}

void importValue(CLayer& layer, const Entry& e, uint8_t b)
{
    if (e.kind == Kind::lfo2Mode)
    {
        setLfo2Mode(layer, b);
        return;
    }
    const LayerField& f = kLayerFields[e.field];
    const float s = float(int8_t(b));
    switch (e.kind)
    {
        case Kind::coarse: pairField(layer, f).value = s / 120.0f; break;
        case Kind::value: pairField(layer, f).value = s / 127.0f; break;
        case Kind::depth: pairField(layer, f).depth = s / 128.0f; break;
        case Kind::byte: *fieldBytes(layer, f) = b; break;
        case Kind::oscMode:
            *fieldBytes(layer, f) = uint8_t(b & 3);
            layer.Filter_Distorsion = uint8_t(b >> 4);
            break;
        case Kind::unison: *fieldBytes(layer, f) = b != 0 ? 4 : 0; break;
        case Kind::lfo2Mode: break;
    }
}

// Real-time bytes may come anywhere in a MIDI stream, inside a SysEx message too; they belong to
// no message.
bool isRealTime(uint8_t b) { return b >= 0xF8; }

// Header, type, program and the value nibbles: the data bytes a program message needs.
constexpr size_t kMessageDataBytes = kHeaderSize - 1 + 2 * kNumValues;

// The data bytes of a SysEx message from `from` on, real-time bytes left out: the first
// kMessageDataBytes of them, how many there were, and where the status byte that ends them lies
// (the size when the data ends first).
struct MessageData
{
    std::array<uint8_t, kMessageDataBytes> bytes {};
    size_t count = 0;
    size_t end = 0;

    bool isProgramMessage() const
    {
        return count >= 3 && bytes[0] == kManufacturer && bytes[2] == kModel;
    }
};

MessageData gatherData(const uint8_t* data, size_t size, size_t from)
{
    MessageData m;
    size_t p = from;
    for (; p < size && (data[p] < 0x80 || isRealTime(data[p])); ++p)
    {
        if (isRealTime(data[p]))
            continue;
        if (m.count < m.bytes.size())
            m.bytes[m.count] = data[p];
        ++m.count;
    }
    m.end = p;
    return m;
}

// The data of the program message that the F0 at `start` begins, or of none (isProgramMessage
// false). In a MIDI file a variable-length count (at most four bytes) comes between the F0 and the
// manufacturer.
MessageData messageAfter(const uint8_t* data, size_t size, size_t start)
{
    const size_t body = start + 1;
    auto m = gatherData(data, size, body);
    if (m.isProgramMessage())
        return m;
    size_t p = body;
    while (p < size && p - body < 3 && (data[p] & 0x80) != 0)
        ++p;
    if (p < size && (data[p] & 0x80) == 0)
        return gatherData(data, size, p + 1);
    return m;
}
} // namespace

Values exportValues(const CLayer& layer)
{
    Values v {};
    for (int i = 0; i < kNumValues; ++i)
        v[size_t(i)] = exportValue(layer, kTable.entries[i]);
    return v;
}

void importValues(CLayer& layer, const uint8_t* values, int count)
{
    for (int i = 0; i < count && i < kNumValues; ++i)
        importValue(layer, kTable.entries[i], values[i]);
}

void applyImportSettings(CLayer& layer)
{
    if (layer.Lfo2_Arp_Hold == 1 && layer.Lfo2_Arp_Mode == kEchoPattern)
    {
        // The hardware's echo pattern repeats the note: the delay plays it instead.
        layer.Lfo2_Arp_Hold = 0;
        layer.Lfo2_Arp_Mode = 0;
        layer.Dly_Level = { 0.5f, 0.5f };
        layer.L_Dly_Time = layer.Lfo2_Rate;
        layer.R_Dly_Time = layer.Lfo2_Rate;
        layer.L_Dly_Fdbck = layer.Lfo2_Amt;
        layer.R_Dly_Fdbck = layer.Lfo2_Amt;
        layer.Delay_Cross = 1;
    }
    else
    {
        layer.Dly_Level = { 0.0f, 0.0f };
        layer.L_Dly_Time = { 0.2f, 0.0f };
        layer.R_Dly_Time = { 0.15f, 0.0f };
        layer.L_Dly_Fdbck = { 0.75f, 0.0f };
        layer.R_Dly_Fdbck = { 0.75f, 0.0f };
        layer.Delay_Cross = 0;
    }
    layer.Delay_Sync = 0;
    layer.Filter_Model = 2;
}

void appendMessage(std::vector<uint8_t>& out, uint8_t type, uint8_t program, const CLayer& layer)
{
    out.insert(out.end(), { kSysexStart, kManufacturer, kDevice, kModel, type, program });
    for (const uint8_t b : exportValues(layer))
    {
        out.push_back(uint8_t(b & 0x0F));
        out.push_back(uint8_t(b >> 4));
    }
    out.push_back(kSysexEnd);
}

std::vector<uint8_t> encodeProgram(const CLayer& layer)
{
    std::vector<uint8_t> out;
    appendMessage(out, kSingleProgramType, 0, layer);
    return out;
}

std::vector<uint8_t> encodeBank(const CProgramBank& bank, int first, int layer)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(kBankPrograms * kMessageSize));
    for (int i = 0; i < kBankPrograms; ++i)
        appendMessage(out, kBankProgramType, uint8_t(i), bank.programs[(first + i) & 127].layers[layer & 3]);
    return out;
}

std::vector<Message> findMessages(const uint8_t* data, size_t size)
{
    std::vector<Message> messages;
    size_t i = 0;
    while (i < size)
    {
        if (data[i] != kSysexStart)
        {
            ++i;
            continue;
        }
        const auto m = messageAfter(data, size, i);
        if (!m.isProgramMessage())
        {
            ++i;  // not a program message: it uses no program, and the next F0 may start one
            continue;
        }
        // The message's data ends at the first status byte: its F7, the F0 of the next message, or
        // any other status but a real-time one. Every value must be there and the end reached: a
        // message cut short, by a status byte or by the end of the data, is damaged and no program.
        i = m.end;
        if (m.count < kMessageDataBytes || m.end == size)
            continue;
        Message message;
        message.type = m.bytes[3];
        message.program = m.bytes[4];
        for (size_t v = 0; v < size_t(kNumValues); ++v)
            message.values[v] = uint8_t((m.bytes[6 + 2 * v] << 4) + m.bytes[5 + 2 * v]);
        messages.push_back(message);
    }
    return messages;
}

std::string programNameForFile(const juce::File& file)
{
    return utf8Prefix(file.getFileName().upToFirstOccurrenceOf(".", false, false), kNameBytes);
}

void importProgram(CProgram& program, int layer, const Message& message, const std::string& name)
{
    writeFixedName(program.name, name, false);
    for (auto& l : program.layers)
        initLayer(l);  // keeps Layer_Active
    CLayer& target = program.layers[layer & 3];
    importValues(target, message.values.data(), kNumValues);
    applyImportSettings(target);
}

void importMessages(CProgramBank& bank, int layer, const std::vector<Message>& messages, int first,
                    const std::string& name)
{
    for (size_t n = 0; n < messages.size(); ++n)
        importProgram(bank.programs[(first + int(n)) & 127], layer, messages[n], name);
}

int importData(CProgramBank& bank, int layer, const uint8_t* data, size_t size, int first, const std::string& name)
{
    const auto messages = findMessages(data, size);
    importMessages(bank, layer, messages, first, name);
    return int(messages.size());
}
} // namespace nord_lead2
