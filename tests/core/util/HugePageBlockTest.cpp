// Blocks in huge pages: aligned, zeroed and writable to their last byte, and freed whole (the room
// taken to align them is given back at once, so nothing of the address space stays behind).

#include "core/util/HugePageBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace
{
int64_t mappedKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7));
    return -1;
}
} // namespace

TEST(HugePageBlock, BlocksAreAlignedZeroWritableAndFreedWhole)
{
    constexpr size_t kHuge = size_t(2) << 20;
    const int64_t before = mappedKilobytes();
    for (int round = 0; round < 20; ++round)
        for (size_t bytes : { size_t(1), size_t(4096), kHuge, kHuge + 64, 5 * kHuge + 12345 })
        {
            auto* block = static_cast<uint8_t*>(allocateHugePageBlock(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % kHuge, 0u) << bytes;
            ASSERT_TRUE(std::all_of(block, block + bytes, [](uint8_t b) { return b == 0; })) << bytes;
            std::fill(block, block + bytes, uint8_t(0xA5));
            freeHugePageBlock(block, bytes);
        }
    EXPECT_EQ(mappedKilobytes(), before);
}

TEST(HugePageBlock, ObjectsAreConstructedAndDestroyedInTheirBlock)
{
    struct Lines
    {
        int32_t index = 7;
        float guard = 1e-14f;
        float samples[600000] {};
    };
    auto lines = makeInHugePages<Lines>();
    EXPECT_EQ(lines->index, 7);
    EXPECT_EQ(lines->guard, 1e-14f);
    EXPECT_EQ(lines->samples[599999], 0.0f);
    lines->samples[599999] = 1.0f;
    lines.reset();
}
