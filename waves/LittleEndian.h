#pragma once
// Little-endian fields of the RIFF formats, decoded from bytes.

#include <cstdint>

namespace le
{
inline uint16_t u16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
inline uint32_t u32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
} // namespace le
