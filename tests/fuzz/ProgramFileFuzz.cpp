// Program and bank file images: decoding any bytes ends in a result, never in a fault; a rejected
// image leaves the target untouched, and an accepted one has valid names and a master volume in
// range. The name of every decoded program becomes a preset file directly inside its folder. The
// same bytes as a file read straight into a bank give the decoder's result (and bank).
#include "FuzzChecks.h"
#include "patches/PatchFileNames.h"
#include "patches/ProgramFiles.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One comparison of the whole record: a loop over its bytes costs libFuzzer a hook per byte.
    static const std::vector<uint8_t> untouched(sizeof(CProgramBank), 0x5a);
    static auto bank = std::make_unique<CProgramBank>();
    std::memcpy(bank.get(), untouched.data(), sizeof(CProgramBank));
    const auto decoded = decodeBankFile(data, size, *bank);
    if (decoded != PatchFileResult::ok)
    {
        fuzzCheck(std::memcmp(bank.get(), untouched.data(), sizeof(CProgramBank)) == 0);
    }
    else
    {
        checkBank(*bank);
    }

    static const struct ScratchFile
    {
        juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                              .getNonexistentChildFile("halvexa-fuzz-bank", ".fxb", false);
        ~ScratchFile() { file.deleteFile(); }
    } scratch;
    const auto& file = scratch.file;
    static auto inPlace = std::make_unique<CProgramBank>();
    if (size > 0 && file.replaceWithData(data, size))  // (no bytes: no file at all)
    {
        fuzzCheck(readBankFileInPlace(file, *inPlace) == decoded);
        if (decoded == PatchFileResult::ok)
            fuzzCheck(std::memcmp(inPlace.get(), bank.get(), sizeof(CProgramBank)) == 0);
    }

    CProgram program;
    std::memset(&program, 0x5a, sizeof program);
    if (decodeProgramFile(data, size, program) == PatchFileResult::ok)
    {
        checkProgram(program);
        const auto name = readFixedName(program.name);
        const juce::File folder("/presets/Programs");
        const auto preset = presetFileForProgramName(folder, juce::String::fromUTF8(name.data(), int(name.size())));
        fuzzCheck(preset.getParentDirectory() == folder);
    }
    return 0;
}
