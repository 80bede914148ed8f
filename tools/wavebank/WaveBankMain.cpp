// Writes the wave bank the program computes ("Halvexa Waves.hwb") to the file named by its argument,
// so that the build compiles its bytes in and a first start writes them instead of computing
// four million sines.

#include "core/util/ChildFile.h"
#include "waves/HalvexaWaveBank.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: halvexa_wavebank <output.hwb>\n");
        return 2;
    }
    const auto bytes = makeHalvexaWaveBank();
    const juce::File out = commandLineFile(juce::String::fromUTF8(argv[1]));
    if (!out.replaceWithData(bytes.getData(), bytes.getSize()))
    {
        std::fprintf(stderr, "halvexa_wavebank: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
