// Program and bank file images: decoding any bytes ends in a result, never in a fault, and a
// rejected image leaves the target untouched.
#include "patches/ProgramFiles.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bank = std::make_unique<CProgramBank>();
    std::memset(bank.get(), 0x5a, sizeof(CProgramBank));
    if (decodeBankFile(data, size, *bank) != PatchFileResult::ok)
        for (size_t i = 0; i < sizeof(CProgramBank); ++i)
            if (reinterpret_cast<const uint8_t*>(bank.get())[i] != 0x5a)
                __builtin_trap();

    CProgram program;
    std::memset(&program, 0x5a, sizeof program);
    decodeProgramFile(data, size, program);
    return 0;
}
