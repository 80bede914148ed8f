#pragma once
// The records of a SoundFont 2 file that the instrument reader uses, and the values it collects for
// one instrument zone.

#include "waves/SampleMemory.h"

#include <cstdint>
#include <string>
#include <vector>

class CInputStream;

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

// The records of a SoundFont 2 file and where its sample data lies, read once. Instruments are
// loaded from it (CWaveSet::loadSoundFontInstrument) with the stream it was read from, so that
// listing or loading many instruments does not read the records again for each.
struct SoundFontFile
{
    int64_t sampleDataStart = -1;    // stream position of the first 16-bit sample; -1 when none
    uint64_t sampleDataSamples = 0;  // 16-bit samples actually present
    std::vector<SoundFontInstrument> instruments;  // the last record only closes the one before it
    std::vector<SoundFontBag> bags;
    std::vector<SoundFontGenerator> generators;
    std::vector<SoundFontSampleHeader> samples;

    // Reads the records from the stream's start. False when the data is not a SoundFont 2 file or
    // its chunks cannot be walked.
    bool read(CInputStream& stream);
    // What loading instrument instrumentIndex takes, from the records alone: no sample data is read.
    LoadBytes instrumentLoadBytes(int instrumentIndex) const;
    // The instruments the file holds (at most 65,535).
    int instrumentCount() const;
    // Their raw names (at most 20 bytes, as stored), in file order.
    std::vector<std::string> instrumentNames() const;
};
