// Nord Lead 2 program dumps: message bytes, the value mapping both ways, the import rules and the
// kinds of files the dumps come in.

#include "core/bank/ProgramBankOps.h"
#include "patches/NordLead2Sysex.h"
#include "support/NordLead2Files.h"
#include "support/RandomBytes.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace nl2 = nord_lead2;
using nl2_files::Values;

namespace
{
// Zeroes every byte of the layer before initLayer runs, so any byte initLayer does not set,
// padding included, is zero. Without this, the whole-layer memcmp checks in sameBytes could differ
// on bytes that no import ever touches.
CLayer defaultLayer()
{
    CLayer l;
    std::memset(&l, 0, sizeof l);
    initLayer(l);
    return l;
}

// The layer an import makes of these values.
CLayer imported(const Values& v, uint8_t active = 0)
{
    // Layer_Active is set before the import so that an expected layer can carry the same on byte
    // as the bank layer it is compared with. Import and then apply settings is the same pair of
    // calls, in the same order, that the expected program of the four-layer import test is built
    // from.
    CLayer l = defaultLayer();
    l.Layer_Active = active;
    nl2::importValues(l, v.data(), nl2::kNumValues);
    nl2::applyImportSettings(l);
    return l;
}

// The value bytes of the single message in a dump.
Values dataOf(const std::vector<uint8_t>& message)
{
    // Value i sits at bytes 6 + 2i (low nibble) and 7 + 2i (high nibble). For example, value 4
    // (index 3) is read from bytes 12 and 13, and 0x0A | 0x05 << 4 gives 0x5A. The message must
    // reach byte 137, which a 139-byte message does.
    Values v {};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = uint8_t(message[6 + 2 * i] | (message[7 + 2 * i] << 4));
    return v;
}

// The comparison covers padding as well, which is why every layer built here starts from memset
// zero.
bool sameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// These are zero-based indices into the value array, and the trailing numbers are the one-based
// value numbers. The depth of value i sits at i + 25, so kCoarseDepth is the depth of the coarse
// tune at index 0.
constexpr int kFilFreq = 3;       // value 4
constexpr int kCoarseDepth = 25;  // value 26
constexpr int kOscMode = 52;      // value 53
constexpr int kUnison = 60;       // value 61
constexpr int kLfo2Mode = 65;     // value 66
} // namespace

TEST(NordLead2Sysex, MessageLayoutAndNibbleOrder)
{
    CLayer l = defaultLayer();
    // 90/127 scales to exactly 90, which is 0x5A, so the two nibbles of the pair are distinct and
    // their order shows in the message.
    l.Fil_Freq.value = 90.0f / 127.0f;  // 0x5A
    const auto bytes = nl2::encodeProgram(l);
    // 139 bytes are the 6 header bytes, 66 nibble pairs (132 bytes) and the closing F7.
    ASSERT_EQ(bytes.size(), 139u);
    const std::vector<uint8_t> header { 0xF0, 0x33, 0x0F, 0x04, 0x00, 0x00 };
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_EQ(bytes.back(), 0xF7);
    EXPECT_EQ(bytes[6 + 2 * kFilFreq], 0x0A);  // low nibble first
    EXPECT_EQ(bytes[7 + 2 * kFilFreq], 0x05);
    // Every data byte is a nibble, so no byte between the header and the F7 can be taken for a
    // status byte.
    for (size_t i = 6; i < 138; ++i)
        EXPECT_LE(bytes[i], 15) << i;

    // Reading: the first byte of a pair is the low nibble; bytes above 15 are taken modulo 256.
    struct Case { uint8_t low, high; int value; };
    // Swapped nibbles 0x05, 0x0A give 0xA5 = 165, which is read as the signed value -91. The third
    // case gives 0x1A | 0x250 = 0x26A, and keeping 8 bits leaves 0x6A = 106.
    for (const Case c : { Case { 0x0A, 0x05, 0x5A }, Case { 0x05, 0x0A, 0xA5 - 256 }, Case { 0x1A, 0x25, 0x6A } })
    {
        std::vector<uint8_t> msg(bytes);
        msg[6 + 2 * kFilFreq] = c.low;
        msg[7 + 2 * kFilFreq] = c.high;
        const auto found = nl2::findMessages(msg.data(), msg.size());
        ASSERT_EQ(found.size(), 1u);
        CLayer r = defaultLayer();
        // Only importValues runs here, so the raw scaled value is checked before any import
        // settings are applied.
        nl2::importValues(r, found[0].values.data(), nl2::kNumValues);
        EXPECT_FLOAT_EQ(r.Fil_Freq.value, float(c.value) / 127.0f) << int(c.low) << " " << int(c.high);
    }
}

TEST(NordLead2Sysex, ValueAndDepthScalingWithRoundingAndLimits)
{
    // The expected bytes follow value × 127 limited to 0..127, and depth × 128 limited to
    // -128..128 as a byte. For example, -0.5 × 128 = -64 = 0xC0; 2.0 gives 256, limited to 128
    // (0x80); -3.0 gives -384, limited to -128 (also 0x80); and -0.2 × 127 = -25.4 is limited to
    // 0.
    struct Case { float value; float depth; int valueByte; int depthByte; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { 0.0f, 1.0f, 0, 0x80 },            // +1.0 goes out as 128 and comes back as -1.0
        { 1.0f, -1.0f, 127, 0x80 },
        { 0.5f, 127.0f / 128.0f, 64, 127 }, // 63.5 rounds away from zero
        { 1.5f, 2.0f, 127, 0x80 },          // beyond the byte range: limited
        { -0.2f, -3.0f, 0, 0x80 },
        { nan, nan, 0, 0 },                 // a NaN from a file counts as 0
        { 10.0f / 127.0f, -0.5f, 10, 0xC0 },
    };
    for (const auto& c : cases)
    {
        CLayer l = defaultLayer();
        l.Fil_Freq = { c.value, c.depth };
        const auto v = nl2::exportValues(l);
        EXPECT_EQ(v[kFilFreq], c.valueByte) << c.value;
        EXPECT_EQ(v[kFilFreq + 25], c.depthByte) << c.depth;
    }

    // Depths read back: 0x80 is -1.0, 127 is 127/128; -1.0 and 127/128 survive a round trip.
    Values v = nl2_files::hardwareValues(1);
    // Depth bytes are read as signed and divided by 128, so 0x80 is -128/128 = -1.0 and 127 is
    // 127/128.
    v[kFilFreq + 25] = 0x80;
    v[kCoarseDepth] = 127;
    const CLayer r = imported(v);
    EXPECT_EQ(r.Fil_Freq.depth, -1.0f);
    EXPECT_EQ(r.Osc2_Coarse.depth, 127.0f / 128.0f);
    const auto back = nl2::exportValues(r);
    EXPECT_EQ(back[kFilFreq + 25], 0x80);
    EXPECT_EQ(back[kCoarseDepth], 127);

    // The coarse tune is in 120 steps both ways.
    CLayer c = defaultLayer();
    // These bytes cover both ends, the middle (60 is 0.5) and 120 itself, so byte b ↔ b/120 must
    // hold exactly both ways.
    for (int b : { 0, 1, 59, 60, 63, 119, 120 })
    {
        Values in = v;
        in[0] = uint8_t(b);
        EXPECT_EQ(imported(in).Osc2_Coarse.value, float(b) / 120.0f);
        c.Osc2_Coarse.value = float(b) / 120.0f;
        EXPECT_EQ(nl2::exportValues(c)[0], b);
    }
    // 1.2 × 120 = 144, which is above the 120-step range, so export limits it to 120.
    c.Osc2_Coarse.value = 1.2f;
    EXPECT_EQ(nl2::exportValues(c)[0], 120);
}

TEST(NordLead2Sysex, OscillatorModeValueCarriesTheDistortion)
{
    Values v = nl2_files::hardwareValues(2);
    // The low nibble carries the mode and bit 4 the distortion. 0x13 gives mode 3 with distortion,
    // 0x01 gives mode 1 without it, and 0x17's low nibble 7 still comes out as mode 3.
    for (const auto& [b, mode, distortion] : { std::tuple { 0x13, 3, 1 }, std::tuple { 0x12, 2, 1 },
                                               std::tuple { 0x01, 1, 0 }, std::tuple { 0x17, 3, 1 } })
    {
        v[kOscMode] = uint8_t(b);
        const CLayer l = imported(v);
        EXPECT_EQ(l.Osc_Mode, mode) << b;
        EXPECT_EQ(l.Filter_Distorsion, distortion) << b;
    }
    CLayer l = defaultLayer();
    l.Osc_Mode = 2;
    l.Filter_Distorsion = 3;
    // Export writes only the mode, so a set distortion leaves the byte at 2.
    EXPECT_EQ(nl2::exportValues(l)[kOscMode], 2);  // the distortion is not exported
}

TEST(NordLead2Sysex, UnisonIsBitTwoOfTheSwitchByte)
{
    Values v = nl2_files::hardwareValues(3);
    v[kUnison] = 1;
    // A switch byte of 1 sets bit two of Misc_Unison, which gives 4.
    EXPECT_EQ(imported(v).Misc_Unison, 4);
    v[kUnison] = 0;
    EXPECT_EQ(imported(v).Misc_Unison, 0);

    CLayer l = defaultLayer();
    // Only bit two decides the exported byte: 5 and 7 send 1, while 1 and 2, which lack that bit,
    // send 0.
    for (const auto& [bits, sent] : { std::pair { 0, 0 }, std::pair { 1, 0 }, std::pair { 2, 0 },
                                      std::pair { 4, 1 }, std::pair { 5, 1 }, std::pair { 7, 1 } })
    {
        l.Misc_Unison = uint8_t(bits);
        EXPECT_EQ(nl2::exportValues(l)[kUnison], sent) << bits;
    }
}

TEST(NordLead2Sysex, ChoicesBeyondTheHardwareAreMappedOrLimited)
{
    // Each case is a member pointer, the zero-based value index and a choice beyond the hardware
    // list, with the byte that must go out. Some choices map to another hardware choice
    // (Osc1_Waveform 4 sends 0, Filter_Type 8 sends 0 and 11 sends 1). Others are limited to the
    // top choice (Osc1_Waveform 200 sends 3, Filter_Velocity 255 sends 1).
    struct Case { uint8_t CLayer::*field; int index; uint8_t value; uint8_t sent; };
    const Case cases[] = {
        { &CLayer::Osc1_Waveform, 50, 3, 3 }, { &CLayer::Osc1_Waveform, 50, 4, 0 },
        { &CLayer::Osc1_Waveform, 50, 5, 3 }, { &CLayer::Osc1_Waveform, 50, 200, 3 },
        { &CLayer::Osc2_Waveform, 51, 3, 3 }, { &CLayer::Osc2_Waveform, 51, 4, 0 },
        { &CLayer::Osc2_Waveform, 51, 5, 2 }, { &CLayer::Osc2_Waveform, 51, 6, 3 },
        { &CLayer::Osc_Mode, 52, 7, 3 },
        { &CLayer::Filter_Type, 53, 4, 4 }, { &CLayer::Filter_Type, 53, 5, 2 }, { &CLayer::Filter_Type, 53, 6, 3 },
        { &CLayer::Filter_Type, 53, 7, 4 }, { &CLayer::Filter_Type, 53, 8, 0 }, { &CLayer::Filter_Type, 53, 11, 1 },
        { &CLayer::Filter_Type, 53, 99, 1 },
        { &CLayer::Osc2_KbdTrack, 54, 7, 1 },
        { &CLayer::Filter_Kbd_Track, 55, 3, 3 }, { &CLayer::Filter_Kbd_Track, 55, 9, 3 },
        { &CLayer::Lfo1_Waveform, 56, 4, 4 }, { &CLayer::Lfo1_Waveform, 56, 5, 0 },
        { &CLayer::Lfo1_Waveform, 56, 9, 4 }, { &CLayer::Lfo1_Waveform, 56, 30, 4 },
        { &CLayer::Lfo1_Destination, 57, 4, 4 }, { &CLayer::Lfo1_Destination, 57, 5, 4 },
        { &CLayer::Misc_Playmode, 58, 2, 2 }, { &CLayer::Misc_Playmode, 58, 3, 2 },
        { &CLayer::Misc_Wheel_Mode, 59, 4, 4 }, { &CLayer::Misc_Wheel_Mode, 59, 5, 4 },
        { &CLayer::Modenv_Destination, 61, 2, 2 }, { &CLayer::Modenv_Destination, 61, 3, 2 },
        { &CLayer::Modenv_Destination, 61, 4, 0 },
        { &CLayer::Misc_Portamento_Auto, 62, 2, 1 }, { &CLayer::Filter_Velocity, 63, 255, 1 },
        { &CLayer::Octave_Shift, 64, 4, 4 }, { &CLayer::Octave_Shift, 64, 5, 4 },
    };
    for (const auto& c : cases)
    {
        CLayer l = defaultLayer();
        l.*c.field = c.value;
        // The failure message adds 1 so that it names the one-based value number.
        EXPECT_EQ(nl2::exportValues(l)[size_t(c.index)], c.sent) << "value " << c.index + 1 << " from " << int(c.value);
    }
}

TEST(NordLead2Sysex, Lfo2ModeOnImport)
{
    // Row n gives the expected layer for byte n. Rows 0, 1, 2, 5 and 6 set the arpeggio (hold 1
    // and a mode), while rows 3, 4, 7 and 8 set the LFO (hold 0 and a destination, with the mode
    // left alone).
    struct Row { int hold, mode, destination; };
    // After a layer with hold 0, mode 3, destination 2; -1 = unchanged.
    const Row rows[] = { { 1, 0, -1 }, { 1, 2, -1 }, { 1, 1, -1 }, { 0, -1, 1 }, { 0, -1, 2 },
                         { 1, 3, -1 }, { 1, 4, -1 }, { 0, -1, 0 }, { 0, -1, 3 } };
    for (uint8_t value = 0; value < 12; ++value)
    {
        CLayer l = defaultLayer();
        // Hold 7 and mode 3 are values no row produces, so an unchanged field can be told apart
        // from a written one.
        l.Lfo2_Arp_Hold = 7;
        l.Lfo2_Arp_Mode = 3;
        l.Lfo2_Destination = 2;
        Values v = nl2_files::hardwareValues(4);
        v[kLfo2Mode] = value;
        nl2::importValues(l, v.data(), nl2::kNumValues);
        // Bytes 9 to 11 have no row: every field keeps what it had, including hold 7.
        const Row expected = value < 9 ? rows[value] : Row { 7, -1, -1 };
        EXPECT_EQ(l.Lfo2_Arp_Hold, expected.hold) << int(value);
        EXPECT_EQ(l.Lfo2_Arp_Mode, expected.mode < 0 ? 3 : expected.mode) << int(value);
        EXPECT_EQ(l.Lfo2_Destination, expected.destination < 0 ? 2 : expected.destination) << int(value);
    }
}

TEST(NordLead2Sysex, Lfo2ModeOnExportForEveryCombination)
{
    // This table is the inverse of the import rows. For example, arpeggio mode 3 goes out as byte
    // 5 (row 5 imports mode 3), and LFO destination 2 goes out as byte 4.
    const int arpRow[] = { 0, 2, 1, 5, 6 };         // by pattern
    const int lfoRow[] = { 7, 3, 4, 8 };            // by destination
    for (int hold : { 0, 1, 2, 255 })
        for (int mode = 0; mode < 7; ++mode)
            for (int destination = 0; destination < 6; ++destination)
            {
                CLayer l = defaultLayer();
                l.Lfo2_Arp_Hold = uint8_t(hold);
                l.Lfo2_Arp_Mode = uint8_t(mode);
                l.Lfo2_Destination = uint8_t(destination);
                int expected = 0;
                // Only hold 1 with mode 0 to 4, or hold 0 with destination 0 to 3, has a byte of
                // its own. Hold 2 or 255, and any mode or destination beyond the tables, send 0.
                if (hold == 1 && mode < 5)
                    expected = arpRow[mode];
                else if (hold == 0 && destination < 4)
                    expected = lfoRow[destination];
                EXPECT_EQ(nl2::exportValues(l)[kLfo2Mode], expected) << hold << " " << mode << " " << destination;
            }
}

TEST(NordLead2Sysex, EchoPatternBecomesTheDelay)
{
    // With the echo flag, the helper's values import as the echo case, which is checked against
    // every other row of the LFO 2 byte below.
    Values v = nl2_files::hardwareValues(5, true);
    v[23] = 40;    // Lfo2_Rate
    // 0xF0 read as a signed byte is -16, so the delay-time depth must come out as -16/128.
    v[48] = 0xF0;  // its depth, -16
    v[24] = 100;   // Lfo2_Amt
    v[49] = 32;    // its depth
    const CLayer echo = imported(v);
    // The echo leaves LFO 2 with hold 0 and mode 0, so a later export sends the LFO-on-filter byte
    // 7 and not the echo.
    EXPECT_EQ(echo.Lfo2_Arp_Hold, 0);
    EXPECT_EQ(echo.Lfo2_Arp_Mode, 0);
    EXPECT_EQ(echo.Dly_Level.value, 0.5f);
    EXPECT_EQ(echo.Dly_Level.depth, 0.5f);
    // The LFO 2 rate and its depth go to both delay times.
    for (const MorphPair* time : { &echo.L_Dly_Time, &echo.R_Dly_Time })
    {
        EXPECT_EQ(time->value, 40.0f / 127.0f);
        EXPECT_EQ(time->depth, -16.0f / 128.0f);
    }
    // The LFO 2 amount and its depth go to both feedbacks.
    for (const MorphPair* feedback : { &echo.L_Dly_Fdbck, &echo.R_Dly_Fdbck })
    {
        EXPECT_EQ(feedback->value, 100.0f / 127.0f);
        EXPECT_EQ(feedback->depth, 32.0f / 128.0f);
    }
    EXPECT_EQ(echo.Delay_Cross, 1);
    EXPECT_EQ(echo.Delay_Sync, 0);
    EXPECT_EQ(echo.Filter_Model, 2);

    // Row 6 is left out of this list, and every other row must leave the delay at its import
    // defaults with no depth and cross off.
    for (const uint8_t row : std::initializer_list<uint8_t> { 0, 1, 2, 3, 4, 5, 7, 8, 9 })
    {
        v[kLfo2Mode] = row;
        const CLayer l = imported(v);
        EXPECT_EQ(l.Dly_Level.value, 0.0f);
        EXPECT_EQ(l.Dly_Level.depth, 0.0f);
        EXPECT_EQ(l.L_Dly_Time.value, 0.2f);
        EXPECT_EQ(l.R_Dly_Time.value, 0.15f);
        EXPECT_EQ(l.L_Dly_Fdbck.value, 0.75f);
        EXPECT_EQ(l.R_Dly_Fdbck.value, 0.75f);
        for (const MorphPair* p : { &l.L_Dly_Time, &l.R_Dly_Time, &l.L_Dly_Fdbck, &l.R_Dly_Fdbck })
            EXPECT_EQ(p->depth, 0.0f);
        EXPECT_EQ(l.Delay_Cross, 0);
        EXPECT_EQ(l.Delay_Sync, 0);
        EXPECT_EQ(l.Filter_Model, 2);
    }
}

TEST(NordLead2Sysex, ImportReinitialisesFourLayersAndKeepsTheirOnBytes)
{
    CProgram program;
    // Random bytes make every layer differ from initLayer, so the comparison proves that all four
    // layers were reinitialised, not just the imported one.
    std::memcpy(&program, randomBytes(sizeof program, 7).data(), sizeof program);
    const uint8_t on[] = { 1, 0, 1, 1 };
    for (int i = 0; i < 4; ++i)
        program.layers[i].Layer_Active = on[i];
    CProgram expected = program;
    for (auto& l : expected.layers)
        initLayer(l);
    const Values v = nl2_files::hardwareValues(8);
    // The expected program is built with the same steps the import must take: initLayer on every
    // layer, values and settings on layer 2, and the name.
    nl2::importValues(expected.layers[2], v.data(), nl2::kNumValues);
    nl2::applyImportSettings(expected.layers[2]);
    std::strcpy(expected.name, "Brass");

    nl2::Message m;
    m.values = v;
    nl2::importProgram(program, 2, m, "Brass");
    EXPECT_TRUE(sameBytes(&program, &expected, sizeof program));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(program.layers[i].Layer_Active, on[i]);
}

TEST(NordLead2Sysex, BankImportWrapsPastTheLastProgram)
{
    std::vector<Values> programs;
    // 109 programs are more than fit from program 100 to 127, so the import must wrap.
    for (uint32_t i = 0; i < 109; ++i)
        programs.push_back(nl2_files::hardwareValues(100 + i));
    const auto bytes = nl2_files::bankDump(programs);
    auto bank = std::make_unique<CProgramBank>();
    initBank(*bank);
    const auto untouched = bank->programs[81];
    // The import starts at program 100 and puts each program in layer 0. (100 + 108) & 127 = 80 is
    // the last program written, so program 81 must stay as initBank left it.
    EXPECT_EQ(nl2::importData(*bank, 0, bytes.data(), bytes.size(), 100, "bank"), 109);
    for (int n = 0; n < 109; ++n)
    {
        // Layer_Active 1 is what the initialised bank's layer 0 holds, and the import keeps it.
        const CLayer expected = imported(programs[size_t(n)], 1);
        EXPECT_TRUE(sameBytes(&bank->programs[(100 + n) & 127].layers[0], &expected, sizeof expected)) << n;
    }
    EXPECT_TRUE(sameBytes(&bank->programs[81], &untouched, sizeof untouched));
    EXPECT_STREQ(bank->programs[80].name, "bank");
    // Program 99 comes just before the start and is never reached, so it keeps its initialised
    // name.
    EXPECT_STREQ(bank->programs[99].name, "---");
}

TEST(NordLead2Sysex, BankExportSizeAndNumbering)
{
    auto bank = std::make_unique<CProgramBank>();
    initBank(*bank);
    for (int p = 0; p < 128; ++p)
        bank->programs[p].layers[1].Fil_Freq.value = float(p) / 127.0f;
    // 109 programs are encoded from program 50, layer 1. Each message is 139 bytes, as a single
    // dump is.
    const auto bytes = nl2::encodeBank(*bank, 50, 1);
    ASSERT_EQ(bytes.size(), 109u * 139u);
    for (int i = 0; i < 109; ++i)
    {
        const std::vector<uint8_t> message(bytes.begin() + i * 139, bytes.begin() + (i + 1) * 139);
        EXPECT_EQ(message[0], 0xF0);
        // Byte 4 is 2 for a bank message, and byte 5 is the position in the dump, not the program
        // number.
        EXPECT_EQ(message[4], 2);
        EXPECT_EQ(message[5], i);
        EXPECT_EQ(message[138], 0xF7);
        // Fil_Freq of p/127 exports as byte p, so the value byte shows which program each message
        // came from. For example, i = 100 gives (150) & 127 = 22.
        const int program = (50 + i) & 127;  // 50..127, then 0..30
        EXPECT_EQ(dataOf(message)[kFilFreq], program) << i;
        EXPECT_EQ(dataOf(message), nl2::exportValues(bank->programs[program].layers[1])) << i;
    }
}

TEST(NordLead2Sysex, ProgramNamesComeFromTheFileName)
{
    struct Case { const char* file; const char* name; };
    // The name is the file name up to its first dot, cut to at most 16 bytes and never inside a
    // UTF-8 character.
    const Case cases[] = {
        { "a.b.c.syx", "a" },
        { "abcdefghijklmnopqrst", "abcdefghijklmnop" },
        { "abcdefghijklmnopqrst.syx", "abcdefghijklmnop" },
        { "100% Lead.syx", "100% Lead" },
        { "ééééééééé.syx", "éééééééé" },                 // 18 bytes: cut before the ninth
        { "abcdefghijklmnoé.syx", "abcdefghijklmno" },   // the é would end at byte 17
        { ".syx", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(nl2::programNameForFile(juce::File("/tmp").getChildFile(juce::String::fromUTF8(c.file))), c.name)
            << c.file;
}

TEST(NordLead2Sysex, AMessageCutShortByTheEndOfTheDataImportsNothing)
{
    const Values a = nl2_files::hardwareValues(9), b = nl2_files::hardwareValues(10);
    const auto good = nl2_files::singleDump(a);
    // cut keeps the first keep bytes of a good single dump.
    const auto cut = [&good](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(keep)); };
    const auto after = [](std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<Values> programs;
    } cases[] = {
        { "the header alone", cut(4), {} },
        { "the header, type and program", cut(6), {} },
        { "cut inside a value pair", cut(6 + 2 * 10 + 1), {} },
        { "cut at 70 bytes", cut(70), {} },
        { "every value but no F7", cut(138), {} },
        { "a good message, then one cut short", after(nl2_files::singleDump(b), cut(70)), { b } },
        { "a good message, then one without its F7", after(nl2_files::singleDump(b), cut(138)), { b } },
        { "a whole message", good, { a } },
    };
    for (const auto& c : cases)
    {
        const auto found = nl2::findMessages(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(found.size(), c.programs.size()) << c.what;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].values, c.programs[i]) << c.what;

        // Nothing but the whole messages reaches the bank.
        auto bank = std::make_unique<CProgramBank>();
        // The whole bank, names included, is compared with a bank that received only the whole
        // messages from program 3 on. A damaged message must therefore not change even a name.
        initBank(*bank);
        auto expected = std::make_unique<CProgramBank>();
        initBank(*expected);
        for (size_t i = 0; i < c.programs.size(); ++i)
        {
            auto& program = expected->programs[3 + i];
            std::strcpy(program.name, "cut");
            program.layers[0] = imported(c.programs[i], program.layers[0].Layer_Active);
        }
        EXPECT_EQ(nl2::importData(*bank, 0, c.bytes.data(), c.bytes.size(), 3, "cut"), int(c.programs.size()))
            << c.what;
        EXPECT_TRUE(sameBytes(bank.get(), expected.get(), sizeof(CProgramBank))) << c.what;
    }
}

TEST(NordLead2Sysex, RealTimeBytesInsideAMessageAreLeftOut)
{
    const Values a = nl2_files::hardwareValues(41), b = nl2_files::hardwareValues(42);
    const auto good = nl2_files::singleDump(a);
    // The message with real-time bytes put before the bytes at the given places.
    const auto with = [&good](std::initializer_list<std::pair<size_t, uint8_t>> inserts) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < good.size(); ++i)
        {
            for (const auto& [at, byte] : inserts)
                if (at == i)
                    out.push_back(byte);
            out.push_back(good[i]);
        }
        return out;
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "a clock between two nibbles", with({ { 41, 0xF8 } }) },
        { "an active sensing before the F7", with({ { 138, 0xFE } }) },
        { "a start and a stop in the header", with({ { 2, 0xFA }, { 4, 0xFC } }) },
        { "a reset after the F0", with({ { 1, 0xFF } }) },
        { "every real-time byte", with({ { 6, 0xF8 }, { 7, 0xF9 }, { 8, 0xFA }, { 9, 0xFB }, { 10, 0xFC },
                                         { 11, 0xFD }, { 12, 0xFE }, { 13, 0xFF } }) },
    };
    for (const auto& c : cases)
    {
        auto bytes = c.bytes;
        // A second message follows each damaged-looking one, to show that the scan stays in step
        // after skipping the real-time bytes.
        nl2_files::appendMessage(bytes, 0, 0, b);
        const auto found = nl2::findMessages(bytes.data(), bytes.size());
        ASSERT_EQ(found.size(), 2u) << c.what;
        EXPECT_EQ(found[0].values, a) << c.what;
        EXPECT_EQ(found[1].values, b) << c.what;
    }
}

TEST(NordLead2Sysex, EveryKindOfFileImportsTheSamePrograms)
{
    std::vector<Values> programs;
    for (uint32_t i = 0; i < 5; ++i)
        programs.push_back(nl2_files::hardwareValues(200 + i, i == 3));

    // These strays are unfinished F0s before any message. Each one must be ended by the next F0
    // without taking a program.
    std::vector<uint8_t> withStrays { 0xF0, 0x00, 0xF0 };  // stray F0 bytes before anything
    for (size_t i = 0; i < programs.size(); ++i)
    {
        withStrays.insert(withStrays.end(), { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF0, 0x43, 0x10 });  // GM reset, foreign SysEx
        nl2_files::appendMessage(withStrays, 2, uint8_t(i), programs[i], uint8_t(i));  // any device
        // The trailing F0 opens a message that never closes, after the real one.
        withStrays.push_back(0xF0);
    }

    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        { "bank dump", nl2_files::bankDump(programs) },
        { "MIDI file", nl2_files::midiFile(programs) },
        { "MIDI file with strays", nl2_files::midiFile(programs, true) },
        { "SysEx with strays", withStrays },
    };
    for (const bool strays : { false, true })
    {
        // The MIDI files are well formed: a MIDI file reader finds the SysEx events.
        const auto bytes = nl2_files::midiFile(programs, strays);
        juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
        juce::MidiFile midi;
        ASSERT_TRUE(midi.readFrom(in));
        int sysex = 0;
        // With strays, the file holds one extra SysEx event per program, so twice as many are
        // found.
        for (const auto* event : *midi.getTrack(0))
            sysex += event->message.isSysEx() ? 1 : 0;
        EXPECT_EQ(sysex, int(programs.size()) * (strays ? 2 : 1));
    }
    for (const auto& [what, bytes] : files)
    {
        const auto found = nl2::findMessages(bytes.data(), bytes.size());
        ASSERT_EQ(found.size(), programs.size()) << what;
        for (size_t i = 0; i < programs.size(); ++i)
        {
            EXPECT_EQ(found[i].values, programs[i]) << what << " " << i;
            // The program number comes from each message's own program byte, which appendMessage
            // sets to i.
            EXPECT_EQ(found[i].program, i) << what;
        }
    }

    const auto single = nl2_files::singleDump(programs[0]);
    const auto found = nl2::findMessages(single.data(), single.size());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].values, programs[0]);
    // A single dump reads as type 0, and a bank message reads as type 2.
    EXPECT_EQ(found[0].type, 0);
}

TEST(NordLead2Sysex, ImportThenExportGivesTheSameData)
{
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        // Every seventh seed imports as the echo case.
        const bool echo = seed % 7 == 0;
        const Values v = nl2_files::hardwareValues(seed, echo);
        Values expected = v;
        // Bit 4 carries the distortion, which import takes but export never writes back, so only
        // the low nibble returns.
        expected[kOscMode] &= 0x0F;  // the distortion bit stays behind
        if (echo)
            expected[kLfo2Mode] = 7;  // the echo went to the delay; LFO 2 is back on the filter
        EXPECT_EQ(nl2::exportValues(imported(v)), expected) << seed;
        // encodeProgram must carry the same bytes as exportValues inside its nibble pairs.
        EXPECT_EQ(dataOf(nl2::encodeProgram(imported(v))), expected) << seed;
    }
}

TEST(NordLead2Sysex, AMessageEndsAtItsF7OrTheNextF0OrAnyStatusByte)
{
    const Values a = nl2_files::hardwareValues(31), b = nl2_files::hardwareValues(32);
    const auto good = nl2_files::singleDump(a), next = nl2_files::singleDump(b);
    // The message with one byte replaced by a status byte.
    const auto withByte = [](std::vector<uint8_t> message, size_t at, uint8_t value) {
        message[at] = value;
        return message;
    };
    const Values third = nl2_files::hardwareValues(33);
    const auto bankBytes = nl2_files::bankDump({ a, b, third });
    const auto cut = [](const std::vector<uint8_t>& message, size_t keep) {
        return std::vector<uint8_t>(message.begin(), message.begin() + std::ptrdiff_t(keep));
    };
    const auto closed = [&](std::vector<uint8_t> bytes) {
        bytes.push_back(nl2::kSysexEnd);
        return bytes;
    };
    const auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<Values> programs;  // what the file imports, in order
    };
    const Case cases[] = {
        { "a 100-byte message closed by F7, then a good one", join({ closed(cut(good, 99)), next }), { b } },
        { "a message cut off by the next F0", join({ cut(good, 60), next }), { b } },
        { "a header closed at once", join({ closed(cut(good, 6)), next }), { b } },
        { "a good one, a damaged one, a good one", join({ good, closed(cut(good, 100)), next }), { a, b } },
        { "the last value pair closed early", join({ closed(cut(good, 137)), next, good }), { b, a } },
        // A status byte ends the data: the message is damaged and takes no program.
        { "a single dump with 0x80 in a value", withByte(good, 40, 0x80), {} },
        { "a single dump with 0xF6 in its last value", withByte(good, 137, 0xF6), {} },
        { "a single dump with 0x90 as its type", withByte(good, 4, 0x90), {} },
        { "a single dump with 0xF1 as its first value", withByte(good, 6, 0xF1), {} },
        // A real-time byte in the place of a value byte ends nothing: the message is one byte short.
        { "a single dump with 0xF8 in its last value, then a good one", join({ withByte(good, 137, 0xF8), next }), { b } },
        { "a bank dump with 0xC3 in its second message", withByte(bankBytes, 139 + 70, 0xC3), { a, third } },
        { "a bank dump with 0x80 in its last message", withByte(bankBytes, 2 * 139 + 100, 0x80), { a, b } },
        { "a MIDI file with 0xA0 in its first message",
          [&] {
              auto midi = nl2_files::midiFile({ a, b });
              // The search looks for the three header bytes after F0 to find the first message
              // inside the MIDI file. An offset of 50 from there falls in its values.
              const auto at = size_t(std::search(midi.begin(), midi.end(), good.begin() + 1, good.begin() + 4) - midi.begin());
              return withByte(midi, at + 50, 0xA0);
          }(),
          { b } },
    };
    for (const auto& c : cases)
    {
        const auto found = nl2::findMessages(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(found.size(), c.programs.size()) << c.what;
        for (size_t i = 0; i < found.size(); ++i)
        {
            EXPECT_EQ(found[i].values, c.programs[i]) << c.what << " " << i;
        }

        // The programs taken are consecutive, and the one after them is left as it was.
        auto bank = std::make_unique<CProgramBank>();
        initBank(*bank);
        const auto untouched = bank->programs[12];
        // The import starts at program 10 and writes layer 1 of each program.
        EXPECT_EQ(nl2::importData(*bank, 1, c.bytes.data(), c.bytes.size(), 10, "file"), int(c.programs.size()))
            << c.what;
        for (size_t i = 0; i < c.programs.size(); ++i)
        {
            const CLayer& layer = bank->programs[10 + i].layers[1];
            const CLayer expected = imported(c.programs[i], layer.Layer_Active);
            EXPECT_TRUE(sameBytes(&layer, &expected, sizeof expected)) << c.what << " " << i;
        }
        // The program right after the imported ones must still match an untouched initialised
        // program, so no damaged message wrote to it.
        EXPECT_TRUE(sameBytes(&bank->programs[10 + c.programs.size()], &untouched, sizeof(CProgram))) << c.what;
        if (c.programs.empty())
        {
            // Nothing imported is nothing changed.
            auto fresh = std::make_unique<CProgramBank>();
            initBank(*fresh);
            // With nothing imported, every byte of the bank, names included, must match a freshly
            // initialised bank.
            EXPECT_TRUE(sameBytes(bank.get(), fresh.get(), sizeof(CProgramBank))) << c.what;
        }
    }
}
