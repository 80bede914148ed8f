#pragma once
// Number text of section-preset attributes. Formatting and parsing never consult the C locale (a
// host may have set one with a decimal comma), so a file reads the same everywhere.

#include <cstdint>
#include <string>
#include <string_view>

// General notation with six significant digits, as "%g" prints in the "C" locale: 0.5, 1, 2e-05,
// 1e+06, 0.333333.
std::string formatPresetFloat(float value);

// Leading white space, an optional sign, digits, fraction and exponent; anything after the number
// is ignored. Text that is no number, and numbers that are not finite as a float ("nan", "inf",
// "1e39"), give 0. Values are not clamped otherwise.
float parsePresetFloat(std::string_view text);

// Leading white space, an optional sign, then decimal digits up to the first other character; no
// digits give 0. The value is taken modulo 2^32, so a byte keeps the low eight bits of the number
// written ("300" is 44, "-1" is 255) and nothing overflows.
int32_t parsePresetInt(std::string_view text);
