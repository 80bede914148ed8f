#pragma once
// The 32-bit hash under which an embedded resource is looked up: h = 31 h + c over the bytes of the
// name, each byte taken as a signed character, wrapping at 32 bits. Shared by the library's lookup
// and the generator that writes the lookup's switch, so both always agree.

#include <cstdint>

constexpr std::int32_t embeddedResourceHash(const char* name)
{
    std::uint32_t h = 0;
    if (name != nullptr)
        for (; *name != 0; ++name)
            h = 31u * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*name)));
    return static_cast<std::int32_t>(h);
}
