#pragma once
// The bank image: 128 programs of four layers and the bank-wide values. These records are a file
// format (the body of .fxb and .fxp files and the start of the plug-in state), exact to the byte,
// little-endian, IEEE 754 floats. Copy them whole with memcpy; never add virtual members.
//
// Who writes the bank, from which thread, and what protects it (one bank per processor):
// - The audio thread, holding the processor's render lock (processBlock takes it with a try-lock
//   and renders silence when it is busy): MIDI dispatch writes parameters, the pitch bend and mod
//   wheel and the layers' running state (LFO phases, pan follower, Last_Note); the voices read
//   the layers live.
// - The message thread, holding the render lock for each change: state and program restores,
//   program and bank loads, program and bank file commands.
// - Host automation and the editor's parameter writes (setParameter, on whichever thread the host
//   uses, in VST3 often the audio thread) store one aligned float or byte in place without the
//   lock; the renderer sees the new value in the block it is in or the next.
// The editor reads the bank without the lock; a value it reads may be one block old, never torn
// beyond one float or byte.
// Sharing with the audio thread:
// - Whatever must be seen whole is copied or written under the render lock, between two blocks:
//   state and program-chunk capture (so a saved state is one moment, never half a block's running
//   state) and multi-field edits such as applying a unison record.
// - Single-field host writes stay lock-free (a host may write from its audio thread, which must
//   never wait). They, getParameter, the MIDI controllers' writes and the renderer's reads of the
//   same fields are relaxed atomic accesses (core/util/RelaxedAtomic.h), and whole records that
//   such a write may meet are copied field by field (core/bank/SharedRecordCopy.h), so the
//   ThreadSanitizer run (scripts/tsan.sh) accepts no race at all.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A continuous parameter: its value and its morph depth ("sensitivity"), both 0..1.
struct MorphPair
{
    float value;
    float depth;
};
static_assert(sizeof(MorphPair) == 8);

constexpr int kNumLayers = 4;
constexpr int kNumPrograms = 128;
constexpr int kNumGateSteps = 32;
constexpr int kNumModSteps = 32;
constexpr int kNumMorphPairs = 38;   // the 37 continuous host items and ModEnd_Amount
constexpr int kNameLength = 32;

struct CLayer
{
    uint8_t Layer_Active;           //   0
    uint8_t pad0[3];
    MorphPair Lfo1_Rate;            //   4
    uint8_t Lfo1_Waveform;          //  12
    uint8_t Lfo1_Destination;       //  13
    uint8_t pad1[2];
    MorphPair Lfo1_Amt;             //  16
    uint8_t Lfo1_Sync;              //  24
    uint8_t pad2[3];
    float lfo1_value;               //  28 (state)
    float lfo1_target;              //  32 (state)
    int32_t lfo1_counter;           //  36 (state)
    MorphPair Lfo2_Rate;            //  40
    uint8_t Lfo2_Arp_Hold;          //  48
    uint8_t Lfo2_Arp_Mode;          //  49
    uint8_t Lfo2_Destination;       //  50
    uint8_t pad3[1];
    MorphPair Lfo2_Amt;             //  52
    uint8_t Lfo2_Sync;              //  60
    uint8_t pad4[3];
    float lfo2_value;               //  64 (state)
    int32_t lfo2_counter;           //  68 (state)
    int32_t lfo2_arpeggio_step;     //  72 (state)
    int32_t lfo2_arpeggio_stage;    //  76 (state)
    MorphPair ModEnv_Attack;        //  80
    MorphPair ModEnv_Decay;         //  88
    uint8_t Modenv_Destination;     //  96
    uint8_t pad5[3];
    MorphPair ModEnd_Amount;        // 100
    uint8_t Osc1_Waveform;          // 108
    uint8_t pad6[3];
    MorphPair Osc1_FM_Amt;          // 112
    uint8_t Osc2_Waveform;          // 120
    uint8_t pad7[3];
    MorphPair Osc2_Coarse;          // 124
    MorphPair Osc2_Finetune;        // 132
    uint8_t Osc2_KbdTrack;          // 140
    uint8_t pad8[3];
    MorphPair Osc_PWidth;           // 144
    uint8_t Osc_Mode;               // 152
    uint8_t pad9[3];
    MorphPair Osc_Mix;              // 156
    MorphPair Amp_Attack;           // 164
    MorphPair Amp_Decay;            // 172
    MorphPair Amp_Sustain;          // 180
    MorphPair Amp_Release;          // 188
    MorphPair Amp_Gain;             // 196
    uint8_t Amp_Limiter;            // 204
    uint8_t pad10[3];
    MorphPair Fil_Attack;           // 208
    MorphPair Fil_Decay;            // 216
    MorphPair Fil_Sustain;          // 224
    MorphPair Fil_Release;          // 232
    uint8_t Filter_Type;            // 240
    uint8_t pad11[3];
    MorphPair Fil_Freq;             // 244
    MorphPair Fil_Resonance;        // 252
    MorphPair Fil_Env_Amt;          // 260
    uint8_t Filter_Velocity;        // 268
    uint8_t Filter_Kbd_Track;       // 269
    uint8_t Filter_Distorsion;      // 270
    uint8_t pad12[1];
    MorphPair Pan_Position;         // 272
    MorphPair Pan_Lfo_Rate;         // 280
    MorphPair Pan_Lfo_Amt;          // 288
    float Pan_Phase;                // 296 (state)
    float pan_follower;             // 300 (state)
    uint8_t Pad_Mode_Sync;          // 304
    uint8_t pan_reset;              // 305
    uint8_t Misc_Unison;            // 306
    uint8_t Misc_Playmode;          // 307
    MorphPair Port_Time;            // 308
    uint8_t Misc_Portamento_Auto;   // 316
    uint8_t Misc_Wheel_Mode;        // 317
    uint8_t Octave_Shift;           // 318
    uint8_t Bend_Range_Up;          // 319
    MorphPair Dly_Level;            // 320
    MorphPair L_Dly_Time;           // 328
    MorphPair R_Dly_Time;           // 336
    MorphPair L_Dly_Fdbck;          // 344
    MorphPair R_Dly_Fdbck;          // 352
    uint8_t Delay_Cross;            // 360
    uint8_t Delay_Sync;             // 361
    uint8_t Last_Note;              // 362 (state)
    uint8_t gate[kNumGateSteps];    // 363
    uint8_t pad13[1];
    MorphPair Gat_Level;            // 396
    uint8_t Midi2Velocity_Mode;     // 404
    uint8_t Amp_Shapes;             // 405
    uint8_t mod_dst;                // 406
    uint8_t pad14[1];
    float mod_values[kNumModSteps]; // 408
    MorphPair Mod_Level;            // 536
    MorphPair Wave_Level;           // 544
    MorphPair Wave_Semitones;       // 552
    MorphPair Wave_Finetune;        // 560
    uint8_t Wave_Kbd_Track;         // 568
    char wave_bank_name[kNameLength]; // 569
    char wave_name[kNameLength];    // 601
    uint8_t Osc_Enable;             // 633
    uint8_t Wave_Mode;              // 634
    uint8_t Bend_Range_Down;        // 635
    uint8_t Soft_Filter;            // 636
    uint8_t padmode;                // 637
    int8_t Aftertouch_Sense[kNumMorphPairs]; // 638
    uint8_t Aftertouch_Source;      // 676 (meaningful in layer A only)
    uint8_t Filter_Model;           // 677
    uint8_t Key_Split;              // 678 (meaningful in layer A only)
    uint8_t Key_Low;                // 679
    uint8_t Key_High;               // 680
    uint8_t Gate_Speed;             // 681
    uint8_t reserved[312];          // 682
    uint8_t pad15[2];               // 994
};

struct CProgram
{
    char name[kNameLength];
    CLayer layers[kNumLayers];
};

struct CBankGlobals
{
    float masterVolume;       // the output is multiplied by its square
    float pitchBend;          // 0..1, 0.5 = centre
    float modWheel;           // 0..1
    uint8_t reserved0[4];
    uint8_t editLayer;        // 0..3
    uint8_t classicChorus;    // 1 = every layer's chorus is the classic chorus
    uint8_t reserved1[1001];
    uint8_t reserved2[1];     // never written by initBank
};

struct CProgramBank
{
    CProgram programs[kNumPrograms];
    CBankGlobals globals;
};

static_assert(std::is_standard_layout_v<CLayer> && std::is_trivially_copyable_v<CLayer>);
static_assert(std::is_standard_layout_v<CProgramBank> && std::is_trivially_copyable_v<CProgramBank>);
static_assert(sizeof(CLayer) == 996);
static_assert(sizeof(CProgram) == 4016);
static_assert(sizeof(CBankGlobals) == 1020);
static_assert(sizeof(CProgramBank) == 515068);
static_assert(offsetof(CProgram, layers) == 32);
static_assert(offsetof(CProgramBank, globals) == 514048);
static_assert(offsetof(CBankGlobals, editLayer) == 16 && offsetof(CBankGlobals, classicChorus) == 17);
static_assert(offsetof(CBankGlobals, reserved2) == 1019);

#define HALVEXA_LAYER_OFFSET(field, at) static_assert(offsetof(CLayer, field) == (at), #field)
HALVEXA_LAYER_OFFSET(Lfo1_Rate, 4);          HALVEXA_LAYER_OFFSET(Lfo1_Waveform, 12);
HALVEXA_LAYER_OFFSET(Lfo1_Destination, 13);  HALVEXA_LAYER_OFFSET(Lfo1_Amt, 16);
HALVEXA_LAYER_OFFSET(Lfo1_Sync, 24);         HALVEXA_LAYER_OFFSET(lfo1_value, 28);
HALVEXA_LAYER_OFFSET(lfo1_target, 32);       HALVEXA_LAYER_OFFSET(lfo1_counter, 36);
HALVEXA_LAYER_OFFSET(Lfo2_Rate, 40);         HALVEXA_LAYER_OFFSET(Lfo2_Arp_Hold, 48);
HALVEXA_LAYER_OFFSET(Lfo2_Arp_Mode, 49);     HALVEXA_LAYER_OFFSET(Lfo2_Destination, 50);
HALVEXA_LAYER_OFFSET(Lfo2_Amt, 52);          HALVEXA_LAYER_OFFSET(Lfo2_Sync, 60);
HALVEXA_LAYER_OFFSET(lfo2_value, 64);        HALVEXA_LAYER_OFFSET(lfo2_counter, 68);
HALVEXA_LAYER_OFFSET(lfo2_arpeggio_step, 72); HALVEXA_LAYER_OFFSET(lfo2_arpeggio_stage, 76);
HALVEXA_LAYER_OFFSET(ModEnv_Attack, 80);     HALVEXA_LAYER_OFFSET(ModEnv_Decay, 88);
HALVEXA_LAYER_OFFSET(Modenv_Destination, 96); HALVEXA_LAYER_OFFSET(ModEnd_Amount, 100);
HALVEXA_LAYER_OFFSET(Osc1_Waveform, 108);    HALVEXA_LAYER_OFFSET(Osc1_FM_Amt, 112);
HALVEXA_LAYER_OFFSET(Osc2_Waveform, 120);    HALVEXA_LAYER_OFFSET(Osc2_Coarse, 124);
HALVEXA_LAYER_OFFSET(Osc2_Finetune, 132);    HALVEXA_LAYER_OFFSET(Osc2_KbdTrack, 140);
HALVEXA_LAYER_OFFSET(Osc_PWidth, 144);       HALVEXA_LAYER_OFFSET(Osc_Mode, 152);
HALVEXA_LAYER_OFFSET(Osc_Mix, 156);          HALVEXA_LAYER_OFFSET(Amp_Attack, 164);
HALVEXA_LAYER_OFFSET(Amp_Decay, 172);        HALVEXA_LAYER_OFFSET(Amp_Sustain, 180);
HALVEXA_LAYER_OFFSET(Amp_Release, 188);      HALVEXA_LAYER_OFFSET(Amp_Gain, 196);
HALVEXA_LAYER_OFFSET(Amp_Limiter, 204);      HALVEXA_LAYER_OFFSET(Fil_Attack, 208);
HALVEXA_LAYER_OFFSET(Fil_Decay, 216);        HALVEXA_LAYER_OFFSET(Fil_Sustain, 224);
HALVEXA_LAYER_OFFSET(Fil_Release, 232);      HALVEXA_LAYER_OFFSET(Filter_Type, 240);
HALVEXA_LAYER_OFFSET(Fil_Freq, 244);         HALVEXA_LAYER_OFFSET(Fil_Resonance, 252);
HALVEXA_LAYER_OFFSET(Fil_Env_Amt, 260);      HALVEXA_LAYER_OFFSET(Filter_Velocity, 268);
HALVEXA_LAYER_OFFSET(Filter_Kbd_Track, 269); HALVEXA_LAYER_OFFSET(Filter_Distorsion, 270);
HALVEXA_LAYER_OFFSET(Pan_Position, 272);     HALVEXA_LAYER_OFFSET(Pan_Lfo_Rate, 280);
HALVEXA_LAYER_OFFSET(Pan_Lfo_Amt, 288);      HALVEXA_LAYER_OFFSET(Pan_Phase, 296);
HALVEXA_LAYER_OFFSET(pan_follower, 300);     HALVEXA_LAYER_OFFSET(Pad_Mode_Sync, 304);
HALVEXA_LAYER_OFFSET(pan_reset, 305);        HALVEXA_LAYER_OFFSET(Misc_Unison, 306);
HALVEXA_LAYER_OFFSET(Misc_Playmode, 307);    HALVEXA_LAYER_OFFSET(Port_Time, 308);
HALVEXA_LAYER_OFFSET(Misc_Portamento_Auto, 316); HALVEXA_LAYER_OFFSET(Misc_Wheel_Mode, 317);
HALVEXA_LAYER_OFFSET(Octave_Shift, 318);     HALVEXA_LAYER_OFFSET(Bend_Range_Up, 319);
HALVEXA_LAYER_OFFSET(Dly_Level, 320);        HALVEXA_LAYER_OFFSET(L_Dly_Time, 328);
HALVEXA_LAYER_OFFSET(R_Dly_Time, 336);       HALVEXA_LAYER_OFFSET(L_Dly_Fdbck, 344);
HALVEXA_LAYER_OFFSET(R_Dly_Fdbck, 352);      HALVEXA_LAYER_OFFSET(Delay_Cross, 360);
HALVEXA_LAYER_OFFSET(Delay_Sync, 361);       HALVEXA_LAYER_OFFSET(Last_Note, 362);
HALVEXA_LAYER_OFFSET(gate, 363);             HALVEXA_LAYER_OFFSET(Gat_Level, 396);
HALVEXA_LAYER_OFFSET(Midi2Velocity_Mode, 404); HALVEXA_LAYER_OFFSET(Amp_Shapes, 405);
HALVEXA_LAYER_OFFSET(mod_dst, 406);          HALVEXA_LAYER_OFFSET(mod_values, 408);
HALVEXA_LAYER_OFFSET(Mod_Level, 536);        HALVEXA_LAYER_OFFSET(Wave_Level, 544);
HALVEXA_LAYER_OFFSET(Wave_Semitones, 552);   HALVEXA_LAYER_OFFSET(Wave_Finetune, 560);
HALVEXA_LAYER_OFFSET(Wave_Kbd_Track, 568);   HALVEXA_LAYER_OFFSET(wave_bank_name, 569);
HALVEXA_LAYER_OFFSET(wave_name, 601);        HALVEXA_LAYER_OFFSET(Osc_Enable, 633);
HALVEXA_LAYER_OFFSET(Wave_Mode, 634);        HALVEXA_LAYER_OFFSET(Bend_Range_Down, 635);
HALVEXA_LAYER_OFFSET(Soft_Filter, 636);      HALVEXA_LAYER_OFFSET(padmode, 637);
HALVEXA_LAYER_OFFSET(Aftertouch_Sense, 638); HALVEXA_LAYER_OFFSET(Aftertouch_Source, 676);
HALVEXA_LAYER_OFFSET(Filter_Model, 677);     HALVEXA_LAYER_OFFSET(Key_Split, 678);
HALVEXA_LAYER_OFFSET(Key_Low, 679);          HALVEXA_LAYER_OFFSET(Key_High, 680);
HALVEXA_LAYER_OFFSET(Gate_Speed, 681);       HALVEXA_LAYER_OFFSET(reserved, 682);
HALVEXA_LAYER_OFFSET(pad15, 994);
#undef HALVEXA_LAYER_OFFSET
