// The field-by-field copies of live records must arrive byte for byte as a memcpy would: a saved
// state or a restored bank may hold any bytes, NaN payloads and padding included.

#include "core/bank/SharedRecordCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace
{
template <typename Record>
std::unique_ptr<Record> randomRecord(uint32_t seed)
{
    auto record = std::make_unique<Record>();
    std::mt19937 random(seed);
    auto* bytes = reinterpret_cast<uint8_t*>(record.get());
    for (size_t i = 0; i < sizeof(Record); ++i)
        bytes[i] = uint8_t(random());
    return record;
}

template <typename Record>
void expectCopiedExactly(void (*copy)(Record&, const Record&))
{
    // Random bytes, then signalling and quiet NaNs with payloads in every float of the record.
    for (const uint32_t fill : { 0u, 0x7FA00001u, 0xFFC0BEEFu })
    {
        auto from = randomRecord<Record>(fill + 1);
        if (fill != 0)
            for (size_t at = 0; at + sizeof(fill) <= sizeof(Record); at += sizeof(fill))
                std::memcpy(reinterpret_cast<uint8_t*>(from.get()) + at, &fill, sizeof(fill));
        auto to = randomRecord<Record>(fill + 2);
        copy(*to, *from);
        EXPECT_EQ(std::memcmp(to.get(), from.get(), sizeof(Record)), 0) << "fill " << fill;
    }
}
} // namespace

TEST(SharedRecordCopy, LayerArrivesByteForByte)
{
    expectCopiedExactly<CLayer>(copySharedLayer);
}

TEST(SharedRecordCopy, ProgramArrivesByteForByte)
{
    expectCopiedExactly<CProgram>(copySharedProgram);
}

TEST(SharedRecordCopy, BankArrivesByteForByte)
{
    expectCopiedExactly<CProgramBank>(copySharedBank);
}
