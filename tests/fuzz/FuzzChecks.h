#pragma once
// Invariants the fuzz targets assert on what a reader let through. A broken one stops the run
// like a sanitizer finding.

#include "core/bank/ProgramBank.h"
#include "core/util/FixedName.h"
#include "core/util/Utf8Text.h"

#include <cmath>

inline void fuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline void checkNameField(const char (&field)[kNameLength])
{
    const auto name = readFixedName(field);
    fuzzCheck(isValidUtf8(name.data(), name.size()));
}

inline void checkProgram(const CProgram& program)
{
    checkNameField(program.name);
    for (const auto& layer : program.layers)
    {
        checkNameField(layer.wave_bank_name);
        checkNameField(layer.wave_name);
    }
}

inline void checkBank(const CProgramBank& bank)
{
    for (const auto& program : bank.programs)
        checkProgram(program);
    const float volume = bank.globals.masterVolume;
    fuzzCheck(std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f);
}
