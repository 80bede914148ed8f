// Names from outside data: any bytes become valid UTF-8 (cut without splitting a character), and
// the file names made from them stay directly inside their folder.
#include "FuzzChecks.h"
#include "core/util/ChildFile.h"
#include "patches/PatchFileNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const auto valid = toValidUtf8(text, size);
    fuzzCheck(isValidUtf8(valid.data(), valid.size()));
    fuzzCheck(isValidUtf8(text, size) == (valid == std::string(text, size)));
    const auto cut = toValidUtf8Prefix(text, size, 31);
    fuzzCheck(cut.size() <= 31 && isValidUtf8(cut.data(), cut.size()));

    const juce::File folder("/data/Presets/Programs");
    const auto name = stringFromUntrustedUtf8(text, size);
    fuzzCheck(presetFileForProgramName(folder, name).getParentDirectory() == folder);
    const auto child = plainChildFile(folder, name);
    fuzzCheck(child == juce::File() || child.getParentDirectory() == folder);
    return 0;
}
