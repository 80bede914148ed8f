#pragma once
// Nord Lead 2 SysEx data built from the documented message layout, independently of the encoder:
// program values the hardware can send, single and bank dumps, and the same dumps inside a
// Standard MIDI File.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nl2_files
{
using Values = std::array<uint8_t, 66>;

// Values a hardware program can hold, varied by seed: coarse 0..120, values 0..127, any depth,
// bytes within the hardware's choices. Value 53 carries the distortion in bit 4; value 66 is
// never the echo row unless echo is set.
inline Values hardwareValues(uint32_t seed, bool echo = false)
{
    uint32_t x = seed * 2654435761u + 12345u;
    auto next = [&x](uint32_t n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return uint8_t(x % n);
    };
    Values v {};
    v[0] = next(121);
    for (int i = 1; i < 25; ++i)
        v[std::size_t(i)] = next(128);
    for (int i = 25; i < 50; ++i)
        v[std::size_t(i)] = next(256);
    constexpr uint8_t choices[] = { 4, 4, 4, 5, 2, 4, 5, 5, 3, 5, 2, 3, 2, 2, 5 };
    for (int i = 0; i < 15; ++i)
        v[std::size_t(50 + i)] = next(choices[i]);
    v[52] = uint8_t(next(4) | (next(2) << 4));
    const uint8_t rows[] = { 0, 1, 2, 3, 4, 5, 7, 8 };
    v[65] = echo ? uint8_t(6) : rows[next(8)];
    return v;
}

inline void appendMessage(std::vector<uint8_t>& out, uint8_t type, uint8_t program, const Values& v,
                          uint8_t device = 0x0F)
{
    out.insert(out.end(), { 0xF0, 0x33, device, 0x04, type, program });
    for (uint8_t b : v)
    {
        out.push_back(uint8_t(b & 0x0F));
        out.push_back(uint8_t(b >> 4));
    }
    out.push_back(0xF7);
}

inline std::vector<uint8_t> singleDump(const Values& v)
{
    std::vector<uint8_t> out;
    appendMessage(out, 0, 0, v);
    return out;
}

inline std::vector<uint8_t> bankDump(const std::vector<Values>& programs)
{
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < programs.size(); ++i)
        appendMessage(out, 2, uint8_t(i), programs[i]);
    return out;
}

inline void appendVariableLength(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    do
    {
        bytes[n++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1)
        out.push_back(uint8_t(bytes[--n] | 0x80));
    out.push_back(bytes[0]);
}

inline void appendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A type 0 Standard MIDI File: a tempo, then each dump message as a SysEx event (F0, its length,
// the bytes after F0). With strays, a GM reset event and delta times holding F0 bytes lie between.
inline std::vector<uint8_t> midiFile(const std::vector<Values>& programs, bool strays = false)
{
    std::vector<uint8_t> track;
    track.insert(track.end(), { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 });
    for (std::size_t i = 0; i < programs.size(); ++i)
    {
        std::vector<uint8_t> message;
        appendMessage(message, 2, uint8_t(i), programs[i]);
        if (strays)
        {
            appendVariableLength(track, 0x70 << 7);  // the delta time's first byte is F0
            track.insert(track.end(), { 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7 });  // GM reset
        }
        appendVariableLength(track, strays ? 0x3870 : 0);  // F0 in the delta time again
        track.push_back(0xF0);
        appendVariableLength(track, uint32_t(message.size() - 1));
        track.insert(track.end(), message.begin() + 1, message.end());
    }
    track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });

    std::vector<uint8_t> file { 'M', 'T', 'h', 'd' };
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2);
    appendBigEndian(file, 1, 2);
    appendBigEndian(file, 96, 2);
    file.insert(file.end(), { 'M', 'T', 'r', 'k' });
    appendBigEndian(file, uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}
} // namespace nl2_files
