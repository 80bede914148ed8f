#pragma once
// Builds small RIFF files for the reader tests: WAV files with any chunks (and sizes that lie), and
// SoundFont 2 files from instrument, bag, generator and sample-header records.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace riff
{
using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
inline void put32(Bytes& b, uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }
inline void putTag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}
inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// id, size (the body's unless claimed says otherwise), body, and a pad byte after an odd body.
inline Bytes chunk(const char* id, const Bytes& body, int64_t claimed = -1)
{
    Bytes b;
    putTag(b, id);
    put32(b, claimed >= 0 ? uint32_t(claimed) : uint32_t(body.size()));
    append(b, body);
    if (body.size() & 1)
        b.push_back(0);
    return b;
}

inline Bytes list(const char* type, const Bytes& chunks, int64_t claimed = -1)
{
    Bytes body;
    putTag(body, type);
    append(body, chunks);
    return chunk("LIST", body, claimed);
}

inline Bytes file(const char* form, const Bytes& chunks, int64_t claimed = -1)
{
    Bytes body;
    putTag(body, form);
    append(body, chunks);
    Bytes b;
    putTag(b, "RIFF");
    put32(b, claimed >= 0 ? uint32_t(claimed) : uint32_t(body.size()));
    append(b, body);
    return b;
}

inline Bytes fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t formatTag = 1)
{
    Bytes b;
    put16(b, formatTag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    return chunk("fmt ", b);
}

// The 40-byte extensible format chunk: the plain fields with tag 0xFFFE, the extension size, valid
// bits, a channel mask and the sub-format GUID, whose first four bytes are subFormat and whose
// other twelve are the standard ones unless a foreign GUID is asked for. cut drops bytes from the
// end (a chunk too short for its extension).
inline Bytes fmtExtensible(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t subFormat,
                           bool standardGuid = true, size_t cut = 0)
{
    Bytes b;
    put16(b, 0xFFFE);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    put16(b, 22);
    put16(b, bits);
    put32(b, channels == 2 ? 3u : 4u);
    put32(b, subFormat);
    const uint8_t tail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
    for (uint8_t v : tail)
        b.push_back(standardGuid ? v : uint8_t(v ^ 0x5A));
    b.resize(b.size() - cut);
    return chunk("fmt ", b);
}

inline Bytes pcm16(const std::vector<int16_t>& values)
{
    Bytes b;
    for (auto v : values)
        put16(b, uint16_t(v));
    return b;
}

// A "smpl" chunk with the given loops (inclusive ends, as in the file); numLoops may lie.
inline Bytes smpl(int32_t rootKey, uint32_t pitchFraction, const std::vector<std::pair<int32_t, int32_t>>& loops,
                  int32_t numLoops = -1)
{
    Bytes b;
    for (uint32_t v : { 0u, 0u, 22676u, uint32_t(rootKey), pitchFraction, 0u, 0u,
                        uint32_t(numLoops >= 0 ? numLoops : int32_t(loops.size())), 0u })
        put32(b, v);
    for (const auto& [start, end] : loops)
        for (uint32_t v : { 0u, 0u, uint32_t(start), uint32_t(end), 0u, 0u })
            put32(b, v);
    return chunk("smpl", b);
}

// A 16-bit WAV with the samples, followed by any further chunks.
inline Bytes wav16(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = 44100,
                   const Bytes& after = {})
{
    Bytes chunks = fmt(channels, rate, 16);
    append(chunks, chunk("data", pcm16(samples)));
    append(chunks, after);
    return file("WAVE", chunks);
}

// ---- SoundFont 2 ----------------------------------------------------------------------------
struct Instrument { std::string name; uint16_t bag; };
struct Bag { uint16_t generator; };
struct Generator { uint16_t op; uint16_t amount; };
struct SampleHeader
{
    std::string name;
    uint32_t start, end, loopStart, loopEnd, rate;
    uint8_t key;
    uint16_t type = 1;
    int8_t correction = 0;  // cents
};

inline void putName(Bytes& b, const std::string& name)
{
    char n[20] {};
    std::memcpy(n, name.data(), std::min<size_t>(name.size(), 20));
    b.insert(b.end(), n, n + 20);
}

struct SoundFont
{
    std::vector<Instrument> instruments;  // the caller adds the closing record
    std::vector<Bag> bags;
    std::vector<Generator> generators;
    std::vector<SampleHeader> samples;
    std::vector<int16_t> data;
    bool withPdta = true;

    Bytes build() const
    {
        Bytes inst, ibag, igen, shdr;
        for (const auto& i : instruments) { putName(inst, i.name); put16(inst, i.bag); }
        for (const auto& bag : bags) { put16(ibag, bag.generator); put16(ibag, 0); }
        for (const auto& g : generators) { put16(igen, g.op); put16(igen, g.amount); }
        for (const auto& s : samples)
        {
            putName(shdr, s.name);
            for (uint32_t v : { s.start, s.end, s.loopStart, s.loopEnd, s.rate })
                put32(shdr, v);
            shdr.push_back(s.key);
            shdr.push_back(uint8_t(s.correction));
            put16(shdr, 0);
            put16(shdr, s.type);
        }
        Bytes info;
        Bytes ifil;
        put16(ifil, 2);
        put16(ifil, 1);
        append(info, chunk("ifil", ifil));
        Bytes chunks = list("INFO", info);
        append(chunks, list("sdta", chunk("smpl", pcm16(data))));
        if (withPdta)
        {
            Bytes pdta = chunk("phdr", Bytes(38, 0));
            append(pdta, chunk("inst", inst));
            append(pdta, chunk("ibag", ibag));
            append(pdta, chunk("igen", igen));
            append(pdta, chunk("shdr", shdr));
            append(chunks, list("pdta", pdta));
        }
        return file("sfbk", chunks);
    }
};

// A font of one instrument "Many" whose zones each name a sample header of their own, frames
// long, over one short stretch of data (starting one frame apart): a small file whose zones are
// all different data. Generator 53 is the sample id.
inline SoundFont manyDistinctZonesFont(int zones, uint32_t frames)
{
    SoundFont sf;
    sf.data.resize(size_t(zones) + frames + 46);
    for (size_t i = 0; i < sf.data.size(); ++i)
        sf.data[i] = int16_t(std::lround(8000.0 * std::sin(double(i) * 0.05)));
    sf.instruments = { { "Many", 0 }, { "EOI", uint16_t(zones) } };
    for (int z = 0; z < zones; ++z)
    {
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        sf.generators.push_back({ 53, uint16_t(z) });
        sf.samples.push_back({ "z", uint32_t(z), uint32_t(z) + frames, 0, 0, 44100, 127 });
    }
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    sf.samples.push_back({ "EOS", 0, 0, 0, 0, 0, 0 });
    return sf;
}
} // namespace riff
