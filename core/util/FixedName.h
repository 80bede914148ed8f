#pragma once
// Names stored in fixed 32-byte fields (program, wave bank and wave names). Data from files and
// state may lack the terminating NUL, so every read stops at the field's end.

#include "core/bank/ProgramBank.h"

#include <cstring>
#include <string>

inline std::string readFixedName(const char (&field)[kNameLength])
{
    const void* nul = std::memchr(field, 0, kNameLength);
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - field) : size_t(kNameLength);
    return std::string(field, n);
}

// Writes at most 31 bytes and a NUL; with padAll the rest of the field becomes zero too.
inline void writeFixedName(char (&field)[kNameLength], const std::string& text, bool padAll = true)
{
    const size_t n = std::min(text.size(), size_t(kNameLength - 1));
    std::memcpy(field, text.data(), n);
    if (padAll)
        std::memset(field + n, 0, kNameLength - n);
    else
        field[n] = 0;
}
