/*
 * Repairs records from outside in place. Each name field is checked as UTF-8 and rewritten only
 * when it is ill-formed, and the master volume is replaced only when its safe value differs.
 */
#include "core/bank/RecordRepair.h"

#include "core/util/FixedName.h"
#include "core/util/SafeClamp.h"
#include "core/util/Utf8Text.h"

#include <cmath>

void repairNameField(char (&field)[kNameLength])
{
    const auto bytes = readFixedName(field);
    if (isValidUtf8(bytes.data(), bytes.size()))
        return;
    writeFixedName(field, toValidUtf8Prefix(bytes.data(), bytes.size(), kNameLength - 1), false);
}

void repairProgram(CProgram& program)
{
    repairNameField(program.name);
    for (auto& layer : program.layers)
    {
        repairNameField(layer.wave_bank_name);
        repairNameField(layer.wave_name);
    }
}

float safeMasterVolume(float stored)
{
    return std::isfinite(stored) ? clampOrLow(stored, 0.0f, 1.0f) : kDefaultMasterVolume;
}

void repairBank(CProgramBank& bank)
{
    for (auto& program : bank.programs)
        repairProgram(program);
    auto& volume = bank.globals.masterVolume;
    // The comparison, rather than a plain store, keeps a safe record byte-identical: -0.0 equals
    // 0.0 and stays as stored, while NaN equals nothing and so becomes the default.
    if (const float safe = safeMasterVolume(volume); !(safe == volume))
        volume = safe;
}
