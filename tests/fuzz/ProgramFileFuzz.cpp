// Program and bank file images: decoding any bytes ends in a result, never in a fault; a rejected
// image leaves the target untouched, and an accepted one has valid names and a master volume in
// range. The name of every decoded program becomes a preset file directly inside its folder.
#include "FuzzChecks.h"
#include "patches/PatchFileNames.h"
#include "patches/ProgramFiles.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bank = std::make_unique<CProgramBank>();
    std::memset(bank.get(), 0x5a, sizeof(CProgramBank));
    if (decodeBankFile(data, size, *bank) != PatchFileResult::ok)
    {
        for (size_t i = 0; i < sizeof(CProgramBank); ++i)
            fuzzCheck(reinterpret_cast<const uint8_t*>(bank.get())[i] == 0x5a);
    }
    else
    {
        checkBank(*bank);
    }

    CProgram program;
    std::memset(&program, 0x5a, sizeof program);
    if (decodeProgramFile(data, size, program) == PatchFileResult::ok)
    {
        checkProgram(program);
        const auto name = readFixedName(program.name);
        const juce::File folder("/presets/Programs");
        const auto file = presetFileForProgramName(folder, juce::String::fromUTF8(name.data(), int(name.size())));
        fuzzCheck(file.getParentDirectory() == folder);
    }
    return 0;
}
