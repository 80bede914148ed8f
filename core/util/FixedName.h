#pragma once
// Names stored in fixed 32-byte fields (program, wave bank and wave names). Data from files and
// state may lack the terminating NUL, so every read stops at the field's end.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

template <size_t length>
std::string readFixedName(const char (&field)[length])
{
    const void* nul = std::memchr(field, 0, length);
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - field) : length;
    return std::string(field, n);
}

// Writes at most length - 1 bytes and a NUL; with padAll the rest of the field becomes zero too.
template <size_t length>
void writeFixedName(char (&field)[length], const std::string& text, bool padAll = true)
{
    static_assert(length > 0, "a name field holds at least its NUL");
    const size_t n = std::min(text.size(), length - 1);
    std::memcpy(field, text.data(), n);
    if (padAll)
        std::memset(field + n, 0, length - n);
    else
        field[n] = 0;
}
