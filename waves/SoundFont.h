#pragma once
// The records of a SoundFont 2 file that the instrument reader uses, and the values it collects for
// one instrument zone.

#include <cstdint>

// Sizes of the "pdta" records in the file.
constexpr uint32_t kSoundFontInstrumentBytes = 22;
constexpr uint32_t kSoundFontBagBytes = 4;
constexpr uint32_t kSoundFontGeneratorBytes = 4;
constexpr uint32_t kSoundFontSampleHeaderBytes = 46;

struct SoundFontInstrument  // "inst"
{
    char name[20];
    uint16_t bagIndex;
};

struct SoundFontBag  // "ibag"
{
    uint16_t generatorIndex;
    uint16_t modulatorIndex;
};

struct SoundFontGenerator  // "igen"
{
    uint16_t op;
    uint16_t amount;
};

struct SoundFontSampleHeader  // "shdr"
{
    char name[20];
    uint32_t start;
    uint32_t end;
    uint32_t loopStart;
    uint32_t loopEnd;
    uint32_t sampleRate;
    uint8_t originalKey;
    int8_t pitchCorrection;
    uint16_t sampleLink;
    uint16_t sampleType;
};

// The most upsampled sample data one instrument may take: its zones' samples and loops, each
// different one counted once. A larger instrument is refused whole, before anything is read.
constexpr uint64_t kMaxSoundFontInstrumentBytes = uint64_t(256) << 20;

// Sample types the reader cannot play: ROM samples and compressed (SF3) data.
constexpr uint16_t kSoundFontRomSample = 0x8000;
constexpr uint16_t kSoundFontCompressedSample = 0x0010;

// Generator operators the reader takes.
enum SoundFontOperator : uint16_t
{
    sfStartLoopAddrsOffset = 2,
    sfEndLoopAddrsOffset = 3,
    sfKeyRange = 43,
    sfStartLoopAddrsCoarseOffset = 45,
    sfKeyNum = 46,
    sfInitialAttenuation = 48,
    sfEndLoopAddrsCoarseOffset = 50,
    sfCoarseTune = 51,
    sfFineTune = 52,
    sfSampleId = 53,
    sfSampleModes = 54,
    sfOverridingRootKey = 58,
};

struct SoundFontZone
{
    uint16_t keyRange = 0x00FF;  // the Wave packing (all keys), not the file's
    uint16_t sampleId = 0xFFFF;
    uint16_t keyNumber = 0xFFFF;
    uint16_t sampleModes = 0;
    uint16_t overridingRootKey = 0xFFFF;
    uint16_t loopStartOffset = 0;
    uint16_t loopEndOffset = 0;
    uint16_t loopStartCoarseOffset = 0;
    uint16_t loopEndCoarseOffset = 0;
    uint16_t coarseTune = 0;
    uint16_t fineTune = 0;
    uint16_t initialAttenuation = 0;

    // Applies one generator of the table; other operators are ignored.
    void apply(const SoundFontGenerator& generator);
};
