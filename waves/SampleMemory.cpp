/*
 * Keeps the byte accounting that caps sample memory across layers. framesWithin and setSampleBytes
 * turn frames and sets into counted bytes. SampleMemoryBudget holds, under one mutex, what
 * loaders' sets hold and what running loads have reserved. SampleMemoryReservation tracks one
 * load's share. It reserves, may release its while-reading bytes, and then either settles, turning
 * the reservation into held bytes in one locked step, or is destroyed and gives back what it still
 * reserves.
 */
#include "waves/SampleMemory.h"

#include "waves/CWaveSet.h"

#include <algorithm>
#include <unordered_set>

uint32_t framesWithin(uint64_t bytes)
{
    const uint64_t empty = countedWaveBytes(0);
    if (bytes < empty)
        return 0;
    // Each file frame becomes two upsampled 16-bit samples, so 4 bytes past an empty wave's count
    // allow exactly one frame.
    return uint32_t(std::min<uint64_t>((bytes - empty) / (2 * sizeof(int16_t)), wavelayout::kMaxFrames));
}

uint64_t setSampleBytes(const CWaveSet& set)
{
    std::unordered_set<const int16_t*> counted;
    uint64_t bytes = 0;
    for (const auto& wave : set.waves)
    {
        if (wave == nullptr)
            continue;
        bytes += kWaveOverheadBytes;
        // A buffer shared by several waves is counted only at the first wave that holds it, while
        // every wave still pays its overhead.
        if (wave->samples != nullptr && counted.insert(wave->samples.get()).second)
            bytes += (uint64_t(wave->numFrames) + wavelayout::kSpareSamples) * sizeof(int16_t);
    }
    return bytes;
}

uint64_t SampleMemoryBudget::available(uint64_t heldByCaller) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    // The caller's own set is left out because its new set replaces it; the min stops the
    // subtraction going below zero.
    const uint64_t taken = held - std::min(heldByCaller, held) + reserved;
    // This is also clipped to one layer's cap: with a limit of 512 MB and 100 MB taken, the result
    // is 256 MB, not 412.
    return taken >= limit ? 0 : std::min(limit - taken, kMaxLayerSampleBytes);
}

void SampleMemoryBudget::replace(uint64_t from, uint64_t to)
{
    // from is what the same loader reported before, so the sum never goes below zero.
    const std::lock_guard<std::mutex> lock(mutex);
    held = held - std::min(from, held) + to;
}

uint64_t SampleMemoryBudget::inUse() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return held + reserved;
}

bool SampleMemoryBudget::reserve(uint64_t heldByCaller, uint64_t bytes)
{
    const std::lock_guard<std::mutex> lock(mutex);
    const uint64_t taken = held - std::min(heldByCaller, held) + reserved;
    // Written as bytes > limit - taken so the sum cannot overflow; the first test keeps that
    // subtraction from wrapping.
    if (taken > limit || bytes > limit - taken)
        return false;
    reserved += bytes;
    return true;
}

void SampleMemoryBudget::unreserve(uint64_t bytes)
{
    const std::lock_guard<std::mutex> lock(mutex);
    reserved -= std::min(bytes, reserved);
}

void SampleMemoryBudget::settle(uint64_t reservedBytes, uint64_t heldBefore, uint64_t heldAfter)
{
    const std::lock_guard<std::mutex> lock(mutex);
    reserved -= std::min(reservedBytes, reserved);
    held = held - std::min(heldBefore, held) + heldAfter;
}

SampleMemoryReservation::SampleMemoryReservation(std::shared_ptr<SampleMemoryBudget> shared, uint64_t loaderHeld)
    : budget(std::move(shared)), heldByLoader(loaderHeld)
{
}

SampleMemoryReservation::~SampleMemoryReservation()
{
    // After settle both counts are zero, so this gives back nothing.
    budget->unreserve(setBytes + transientBytes);
}

bool SampleMemoryReservation::reserve(const LoadBytes& bytes)
{
    // The first two tests keep this load's set within one layer's cap and stop set + whileReading
    // from overflowing.
    const uint64_t setRoom = kMaxLayerSampleBytes - std::min(setBytes, kMaxLayerSampleBytes);
    if (bytes.set > setRoom || bytes.whileReading > UINT64_MAX - bytes.set
        || !budget->reserve(heldByLoader, bytes.set + bytes.whileReading))
        return false;
    setBytes += bytes.set;
    transientBytes += bytes.whileReading;
    return true;
}

bool SampleMemoryReservation::coverSet(uint64_t bytes)
{
    // Only the shortfall is reserved: with 30 MB reserved, a 34 MB set reserves 4 MB more.
    return bytes <= setBytes || reserve({ bytes - setBytes, 0 });
}

void SampleMemoryReservation::releaseWhileReading(uint64_t bytes)
{
    bytes = std::min(bytes, transientBytes);
    budget->unreserve(bytes);
    transientBytes -= bytes;
}

void SampleMemoryReservation::settle(uint64_t heldBefore, uint64_t setBytesHeld)
{
    // This is one locked call, so no other load sees the reservation dropped before the held bytes
    // are counted.
    budget->settle(setBytes + transientBytes, heldBefore, setBytesHeld);
    setBytes = 0;
    transientBytes = 0;
}
