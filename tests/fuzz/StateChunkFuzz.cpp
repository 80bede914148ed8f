// Host state chunks into a processor. The first byte chooses the chunk:
//   even: the rest is a program chunk for setCurrentProgramStateInformation;
//   odd:  a full state for setStateInformation, made from the processor's own state: bytes 1..3
//         give its size (big-endian, below 600,000), bytes 4..6 an offset, and the rest is written
//         there. Seeds stay small while every field of a 519 KB state can be reached.
// Whatever arrives, the bank keeps valid names and a master volume in range, the current program
// stays in the bank, and the state saved afterwards is well formed.
#include "FuzzChecks.h"
#include "FuzzProcessor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
uint32_t be24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto& fp = fuzzProcessor();
    CHalvexa& synth = fp.fresh();
    if ((data[0] & 1) == 0)
    {
        synth.setCurrentProgramStateInformation(data + 1, int(size - 1));
    }
    else
    {
        if (size < 7)
            return 0;
        const size_t stateSize = be24(data + 1) % 600000;
        if (stateSize == 0)
            return 0;
        std::vector<uint8_t> state(stateSize);
        const auto* start = static_cast<const uint8_t*>(fp.startState.getData());
        std::memcpy(state.data(), start, std::min(stateSize, fp.startState.getSize()));
        const size_t offset = be24(data + 4) % stateSize;
        std::memcpy(state.data() + offset, data + 7, std::min(size - 7, stateSize - offset));
        synth.setStateInformation(state.data(), int(state.size()));
    }

    checkBank(synth.getBank());
    fuzzCheck(synth.getCurrentProgram() >= 0 && synth.getCurrentProgram() < kNumPrograms);
    juce::MemoryBlock saved;
    synth.getStateInformation(saved);
    const auto* bytes = static_cast<const uint8_t*>(saved.getData());
    constexpr size_t kFixed = sizeof(CProgramBank) + sizeof(CProgram) + 3;
    fuzzCheck(saved.getSize() >= kFixed && saved.getSize() == kFixed + bytes[kFixed - 1]);
    fuzzCheck(isValidUtf8(reinterpret_cast<const char*>(bytes + kFixed), bytes[kFixed - 1]));
    return 0;
}
