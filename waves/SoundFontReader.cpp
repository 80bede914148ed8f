// The SoundFont 2 instrument reader: one Wave per instrument zone that names a sample. Every record
// count is bounded by the bytes present and every index from the file is checked before use; zones
// that play the same frames with the same loop share one copy of the data, and what an instrument's
// data takes together is bounded.
#include "waves/CRIFFReader.h"
#include "waves/LittleEndian.h"
#include "waves/CWaveSet.h"
#include "waves/SampleMemory.h"
#include "waves/SoundFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace
{
using le::u16;
using le::u32;

// Reads the records of a chunk: as many whole records as the chunk holds and the stream still has.
template <typename Record, typename Decode>
void readRecords(CInputStream& s, uint32_t chunkSize, uint32_t recordBytes, std::vector<Record>& out, Decode decode)
{
    const uint64_t count = std::min<uint64_t>(chunkSize, uint64_t(s.bytesRemaining())) / recordBytes;
    out.clear();
    out.reserve(size_t(count));
    uint8_t b[kSoundFontSampleHeaderBytes];
    for (uint64_t i = 0; i < count; ++i)
    {
        if (!s.read(b, recordBytes))
            break;
        Record r {};
        decode(b, r);
        out.push_back(r);
    }
}

bool readHydra(CRIFFReader& parent, CInputStream& s, SoundFontFile& sf)
{
    CRIFFReader list(parent);
    if (!list.readChunkHeader())
        return false;
    while (list.hasMoreChunks())
    {
        const uint32_t size = list.chunkSize;
        if (list.isList)
        {
            if (!list.skipChunk())
                return false;
            continue;
        }
        if (list.chunkIs("inst"))
            readRecords(s, size, kSoundFontInstrumentBytes, sf.instruments, [](const uint8_t* b, SoundFontInstrument& r) {
                std::memcpy(r.name, b, 20);
                r.bagIndex = u16(b + 20);
            });
        else if (list.chunkIs("ibag"))
            readRecords(s, size, kSoundFontBagBytes, sf.bags, [](const uint8_t* b, SoundFontBag& r) {
                r.generatorIndex = u16(b);
                r.modulatorIndex = u16(b + 2);
            });
        else if (list.chunkIs("igen"))
            readRecords(s, size, kSoundFontGeneratorBytes, sf.generators, [](const uint8_t* b, SoundFontGenerator& r) {
                r.op = u16(b);
                r.amount = u16(b + 2);
            });
        else if (list.chunkIs("shdr"))
            readRecords(s, size, kSoundFontSampleHeaderBytes, sf.samples, [](const uint8_t* b, SoundFontSampleHeader& r) {
                std::memcpy(r.name, b, 20);
                r.start = u32(b + 20);
                r.end = u32(b + 24);
                r.loopStart = u32(b + 28);
                r.loopEnd = u32(b + 32);
                r.sampleRate = u32(b + 36);
                r.originalKey = b[40];
                r.pitchCorrection = int8_t(b[41]);
                r.sampleLink = u16(b + 42);
                r.sampleType = u16(b + 44);
            });
        else
        {
            if (!list.skipChunk())
                return false;
            continue;
        }
        if (!list.leaveChunk())
            return false;
    }
    return true;
}

void findSampleData(CRIFFReader& parent, CInputStream& s, SoundFontFile& sf)
{
    CRIFFReader list(parent);
    if (!list.readChunkHeader() || list.isList || !list.chunkIs("smpl"))
        return;
    sf.sampleDataStart = list.chunkDataStart;
    sf.sampleDataSamples = std::min<uint64_t>(list.chunkSize, uint64_t(s.bytesRemaining())) / 2;
}

bool readSoundFont(CInputStream& s, SoundFontFile& sf)
{
    sf = SoundFontFile {};
    CRIFFReader riff;
    if (!s.seek(0, true) || !riff.open(s) || !riff.listIs("sfbk"))
        return false;
    while (riff.hasMoreChunks())
    {
        bool ok = true;
        if (riff.isList && riff.chunkIs("sdta"))
        {
            findSampleData(riff, s, sf);
            ok = riff.leaveChunk();
        }
        else if (riff.isList && riff.chunkIs("pdta"))
            ok = readHydra(riff, s, sf) && riff.leaveChunk();
        else
            ok = riff.skipChunk();
        if (!ok)
            return false;
    }
    return true;
}

// Loop points in doubled-rate samples from the header and the zone's offsets, in 64 bits.
int64_t loopPoint(uint16_t coarse, uint16_t fine, uint32_t point, uint32_t start)
{
    return (int64_t(int16_t(coarse)) * 32768 + int64_t(int16_t(fine)) + int64_t(point) - int64_t(start)) * 2;
}

// Why a sample cannot be played (none when it can): longer than a wave may be, or not there to be
// read as 16-bit data. The length is judged first: it is what the file asks for.
WaveLoadError sampleProblem(const SoundFontSampleHeader& h, const SoundFontFile& sf)
{
    if (h.start <= h.end && h.end - h.start > wavelayout::kMaxFrames)
        return WaveLoadError::tooLarge;
    const bool playable = sf.sampleDataStart >= 0 && h.start <= h.end && h.end <= sf.sampleDataSamples
                          && h.sampleRate > 0 && (h.sampleType & (kSoundFontRomSample | kSoundFontCompressedSample)) == 0;
    return playable ? WaveLoadError::none : WaveLoadError::noSamples;
}

// What a zone's data is made of: the sample's frames in the file and the loop (doubled-rate, 0 and 0
// for none), which the frames after the loop's end are filled from.
struct WaveData
{
    uint32_t start = 0;
    uint32_t end = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    uint32_t frames() const { return end - start; }
    bool operator<(const WaveData& o) const
    {
        return std::tie(start, end, loopStart, loopEnd) < std::tie(o.start, o.end, o.loopStart, o.loopEnd);
    }
};

struct ZoneWave
{
    std::unique_ptr<Wave> wave;
    WaveData data;
};

// The bytes the data takes once upsampled.
uint64_t upsampledBytes(const WaveData& d)
{
    return (2 * uint64_t(d.frames()) + Wave::kSpareSamples) * sizeof(int16_t);
}

// The zones of the bags [firstBag, endBag) that name a playable sample, as waves without data.
// tooLong tells whether a zone was left out for a sample longer than a wave may be.
std::vector<ZoneWave> describeZones(const SoundFontFile& sf, size_t firstBag, size_t endBag, bool& tooLong)
{
    std::vector<ZoneWave> zones;
    SoundFontZone starting;
    for (size_t b = firstBag; b < endBag; ++b)
    {
        SoundFontZone zone = starting;
        const size_t firstGen = std::min<size_t>(sf.bags[b].generatorIndex, sf.generators.size());
        const size_t endGen = std::min<size_t>(sf.bags[b + 1].generatorIndex, sf.generators.size());
        for (size_t g = firstGen; g < endGen; ++g)
            zone.apply(sf.generators[g]);
        if (zone.sampleId == 0xFFFF)
        {
            starting = zone;  // a zone without a sample sets the values of the zones after it
            continue;
        }
        if (zone.sampleId >= sf.samples.size())
            continue;
        if (const auto problem = sampleProblem(sf.samples[zone.sampleId], sf); problem != WaveLoadError::none)
        {
            tooLong = tooLong || problem == WaveLoadError::tooLarge;
            continue;
        }
        const auto& header = sf.samples[zone.sampleId];
        auto wave = std::make_unique<Wave>();
        wave->describeSoundFontZone(header, zone, header.end - header.start);
        const WaveData data { header.start, header.end, wave->firstLoop.loopStart, wave->firstLoop.loopEnd };
        zones.push_back({ std::move(wave), data });
    }
    return zones;
}

// The zones of instrument instrumentIndex (none when it is not there); tooLong as above.
std::vector<ZoneWave> instrumentZones(const SoundFontFile& sf, int instrumentIndex, bool& tooLong)
{
    // Instrument i's zones are the bags up to the next instrument's first bag; the last record of
    // each list only closes the one before it.
    if (instrumentIndex < 0 || size_t(instrumentIndex) + 1 >= sf.instruments.size())
        return {};
    const size_t firstBag = sf.instruments[size_t(instrumentIndex)].bagIndex;
    const size_t endBag = std::min<size_t>(sf.instruments[size_t(instrumentIndex) + 1].bagIndex,
                                           sf.bags.empty() ? 0 : sf.bags.size() - 1);
    return describeZones(sf, firstBag, endBag, tooLong);
}

// What the zones' data takes: each different data once upsampled (samples), that with each zone's
// overhead (counted, what a set counts for), and the file-rate copy of the longest, which is held
// while it is read (the data is read one after another).
struct ZoneBytes
{
    uint64_t samples = 0;
    uint64_t counted = 0;
    uint64_t whileReading = 0;
};

ZoneBytes zoneBytes(const std::vector<ZoneWave>& zones)
{
    std::set<WaveData> different;
    ZoneBytes bytes;
    for (const auto& z : zones)
        if (different.insert(z.data).second)
        {
            bytes.samples += upsampledBytes(z.data);
            bytes.whileReading = std::max(bytes.whileReading, fileRateWaveBytes(z.data.frames()));
        }
    bytes.counted = bytes.samples + uint64_t(zones.size()) * kWaveOverheadBytes;
    return bytes;
}
} // namespace

void SoundFontZone::apply(const SoundFontGenerator& g)
{
    switch (g.op)
    {
        case sfStartLoopAddrsOffset: loopStartOffset = g.amount; break;
        case sfEndLoopAddrsOffset: loopEndOffset = g.amount; break;
        case sfKeyRange:
        {
            const int lowest = g.amount & 0xFF;
            const int highest = g.amount >> 8;
            // Stored with the larger key in the low byte; a reversed range keeps its form.
            keyRange = lowest < highest ? wavelayout::packKeyRange(lowest, highest) : g.amount;
            break;
        }
        case sfStartLoopAddrsCoarseOffset: loopStartCoarseOffset = g.amount; break;
        case sfKeyNum: keyNumber = g.amount; break;
        case sfInitialAttenuation: initialAttenuation = g.amount; break;
        case sfEndLoopAddrsCoarseOffset: loopEndCoarseOffset = g.amount; break;
        case sfCoarseTune: coarseTune = g.amount; break;
        case sfFineTune: fineTune = g.amount; break;
        case sfSampleId: sampleId = g.amount; break;
        case sfSampleModes: sampleModes = g.amount; break;
        case sfOverridingRootKey: overridingRootKey = g.amount; break;
        default: break;
    }
}

void Wave::describeSoundFontZone(const SoundFontSampleHeader& h, const SoundFontZone& z, uint32_t frames)
{
    numChannels = 1;
    sampleRate = h.sampleRate;
    smplHeader.rootKey = z.overridingRootKey != 0xFFFF ? (z.overridingRootKey & 255) : h.originalKey;
    fineTune = 0.0f;
    const int64_t start = loopPoint(z.loopStartCoarseOffset, z.loopStartOffset, h.loopStart, h.start);
    const int64_t end = loopPoint(z.loopEndCoarseOffset, z.loopEndOffset, h.loopEnd, h.start);
    const bool loops = z.sampleModes != 0 && wavelayout::isPlayableLoop(start, end, 2 * int64_t(frames));
    smplHeader.numLoops = loops ? 1 : 0;
    // A loop the sample cannot hold plays the sample once, and the load says so.
    loadNote = z.sampleModes != 0 && !loops ? WaveLoadNote::loopDropped : WaveLoadNote::none;
    firstLoop.loopStart = loops ? int32_t(start) : 0;
    firstLoop.loopEnd = loops ? int32_t(end) : 0;
    keyRange = z.keyRange;
    // The sample's own correction is in cents, like the fine tune.
    const int cents = int(int16_t(z.coarseTune)) * 100 + int(int16_t(z.fineTune)) + int(h.pitchCorrection);
    pitchFactor = std::pow(2.0f, float(cents) / 1200.0f);
    gain = std::pow(10.0f, -0.005f * float(z.initialAttenuation));  // centibels, never negative
}

bool Wave::readSoundFontData(CInputStream& stream, uint32_t frames)
{
    if (frames > wavelayout::kMaxFrames || !allocateRawSamples(frames))
        return false;
    auto* bytes = reinterpret_cast<uint8_t*>(rawData());
    uint64_t left = uint64_t(frames) * 2;
    while (left > 0)
    {
        const uint32_t n = uint32_t(std::min<uint64_t>(left, 1u << 20));
        if (!stream.read(bytes, n))
        {
            rawSamples.reset();
            return false;
        }
        bytes += n;
        left -= n;
    }
    int16_t* data = rawData();
    for (uint32_t i = 0; i < frames; ++i)  // little-endian in the file
    {
        const auto* b = reinterpret_cast<const uint8_t*>(data + i);
        data[i] = int16_t(uint16_t(b[0] | b[1] << 8));
    }
    // The frames after a loop's end are what the interpolator hears as the loop comes round: they
    // must continue the loop, not the sample (nor the silence after it).
    if (hasLoop())
        fillAroundLoop(uint32_t(firstLoop.loopStart / 2), uint32_t(firstLoop.loopEnd / 2));
    if (!upsample2x(frames))
        return false;
    if (hasLoop())
        copyLoopGuard();
    return true;
}

bool Wave::loadSoundFontSample(CInputStream& stream, const SoundFontSampleHeader& h, const SoundFontZone& z,
                               uint32_t frames)
{
    describeSoundFontZone(h, z, frames);
    return readSoundFontData(stream, frames);
}

bool CWaveSet::loadSoundFont(CInputStream& stream, int instrumentIndex, WaveLoadError* why)
{
    SoundFontFile sf;
    if (!sf.read(stream))
    {
        loadError.clear();
        if (why != nullptr)
            *why = WaveLoadError::notSoundFont;
        return false;
    }
    return loadSoundFontInstrument(sf, stream, instrumentIndex, why);
}

bool CWaveSet::loadSoundFontInstrument(const SoundFontFile& sf, CInputStream& stream, int instrumentIndex,
                                       WaveLoadError* why)
{
    loadError.clear();
    overSampleLimit = false;
    WaveLoadError ignored = WaveLoadError::none;
    WaveLoadError& reason = why != nullptr ? *why : ignored;
    reason = WaveLoadError::noSamples;
    const size_t wavesBefore = waves.size();
    if (instrumentIndex < 0 || size_t(instrumentIndex) + 1 >= sf.instruments.size())
        return true;

    bool tooLong = false;
    std::vector<ZoneWave> zones = instrumentZones(sf, instrumentIndex, tooLong);

    // Zones with the same frames and loop play the same data (whichever sample header names them):
    // it is read once and shared. What the instrument's different data needs together is bounded
    // before anything is read; against what the set may hold, each zone also counts for its
    // overhead.
    struct Shared
    {
        bool tried = false;
        const Wave* wave = nullptr;  // the first wave that holds the data; null when it failed
    };
    std::map<WaveData, Shared> shared;
    const auto sizes = zoneBytes(zones);
    const uint64_t bytes = sizes.samples;
    const uint64_t counted = sizes.counted;
    if (bytes > kMaxSoundFontInstrumentBytes || counted > sampleByteLimit)
    {
        overSampleLimit = bytes <= kMaxSoundFontInstrumentBytes;
        const uint64_t cap = overSampleLimit ? sampleByteLimit : kMaxSoundFontInstrumentBytes;
        loadError = "the instrument needs " + juce::String(int64_t((overSampleLimit ? counted : bytes) >> 20))
                    + " MB of sample data; at most " + juce::String(int64_t(cap >> 20)) + " MB can be loaded";
        reason = overSampleLimit ? WaveLoadError::overMemoryLimit : WaveLoadError::tooLarge;
        return false;
    }
    for (auto& z : zones)
    {
        auto& data = shared[z.data];
        if (!data.tried)
        {
            data.tried = true;
            if (stream.seek(sf.sampleDataStart + 2 * int64_t(z.data.start), true)
                && z.wave->readSoundFontData(stream, z.data.frames()))
                data.wave = z.wave.get();
        }
        else if (data.wave != nullptr)
        {
            z.wave->samples = data.wave->samples;
            z.wave->numFrames = data.wave->numFrames;
        }
        if (data.wave != nullptr)
            add(std::move(z.wave));
    }
    // Nothing to play: say whether a sample was too long rather than that there was none.
    reason = waves.size() > wavesBefore ? WaveLoadError::none
             : tooLong                  ? WaveLoadError::tooLarge
                                        : WaveLoadError::noSamples;
    return true;
}

bool CWaveSet::loadSoundFontFile(const juce::String& path, int instrumentIndex, WaveLoadError* why)
{
    auto stream = CStdFileInputStream::open(path);
    if (stream == nullptr)
    {
        loadError.clear();
        if (why != nullptr)
            *why = WaveLoadError::fileMissing;
        return false;
    }
    return loadSoundFont(*stream, instrumentIndex, why);
}

bool SoundFontFile::read(CInputStream& stream)
{
    return readSoundFont(stream, *this);
}

LoadBytes SoundFontFile::instrumentLoadBytes(int instrumentIndex) const
{
    bool tooLong = false;
    const auto bytes = zoneBytes(instrumentZones(*this, instrumentIndex, tooLong));
    return { bytes.counted, bytes.whileReading };
}

int SoundFontFile::instrumentCount() const
{
    return instruments.empty() ? 0 : int(std::min<size_t>(instruments.size() - 1, 65535));
}

std::vector<std::string> SoundFontFile::instrumentNames() const
{
    std::vector<std::string> names;
    const size_t count = size_t(instrumentCount());
    names.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const char* raw = instruments[i].name;
        names.emplace_back(raw, strnlen(raw, sizeof(instruments[i].name)));
    }
    return names;
}

int countSoundFontInstruments(CInputStream& stream)
{
    SoundFontFile sf;
    return sf.read(stream) ? sf.instrumentCount() : 0;
}

std::vector<std::string> soundFontInstrumentNames(CInputStream& stream)
{
    SoundFontFile sf;
    return sf.read(stream) ? sf.instrumentNames() : std::vector<std::string> {};
}
