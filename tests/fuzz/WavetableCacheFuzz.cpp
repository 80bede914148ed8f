// "Cache/Wave.dat": content of the right size either loads, and then the image reads back exactly
// as the file holds it and is plausible, or is refused. The input is repeated to fill the file, so
// that levels alike (which the image keeps once) come up often.
#include "FuzzChecks.h"
#include "core/tables/BuiltInWavetables.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static std::vector<uint8_t> bytes(static_cast<size_t>(kWaveDatSize));
    static std::vector<float> readBack(kWaveImageFloats);
    for (size_t at = 0; at < bytes.size(); at += size)
        std::memcpy(bytes.data() + at, data, std::min(size, bytes.size() - at));
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Wave.dat");
    if (!file.getParentDirectory().createDirectory() || !file.replaceWithData(bytes.data(), bytes.size()))
        return 0;
    if (loadBuiltInWavetables(file))
    {
        fuzzCheck(isPlausibleWavetableImage(builtInWavetables()));
        copyToFlat(builtInWavetables(), readBack.data());
        fuzzCheck(std::memcmp(readBack.data(), bytes.data(), bytes.size()) == 0);
    }
    return 0;
}
