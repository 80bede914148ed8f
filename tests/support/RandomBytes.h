#pragma once
// Reproducible random bytes for filling records in tests.

#include "core/util/Random15.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> randomBytes(size_t n, uint32_t seed)
{
    Lcg15 random(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = uint8_t(random.draw());
    return bytes;
}

// Random records as a reader lets them through unchanged: names valid UTF-8 and the master
// volume within its range (readers repair anything else).
#include "core/bank/RecordRepair.h"

#include <cstring>
#include <memory>

inline std::vector<uint8_t> randomProgramBytes(uint32_t seed, size_t n = sizeof(CProgram))
{
    auto bytes = randomBytes(n, seed);
    CProgram program;
    std::memcpy(&program, bytes.data(), sizeof program);
    repairProgram(program);
    std::memcpy(bytes.data(), &program, sizeof program);
    return bytes;
}

inline std::vector<uint8_t> randomBankBytes(uint32_t seed, size_t n = sizeof(CProgramBank))
{
    auto bytes = randomBytes(n, seed);
    auto bank = std::make_unique<CProgramBank>();
    std::memcpy(bank.get(), bytes.data(), sizeof(CProgramBank));
    repairBank(*bank);
    std::memcpy(bytes.data(), bank.get(), sizeof(CProgramBank));
    return bytes;
}
