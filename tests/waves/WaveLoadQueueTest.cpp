// The per-layer wave load queue: its thread starts with the first job and stop() returns once the
// queued jobs have run and the thread has ended.

#include "waves/WaveLoadQueue.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>

namespace
{
int threadsOfThisProcess()
{
    return juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories);
}
} // namespace

TEST(WaveLoadQueue, StartsNoThreadUntilItsFirstJob)
{
    const int before = threadsOfThisProcess();
    std::array<std::unique_ptr<WaveLoadQueue>, 4> queues;
    for (auto& queue : queues)
        queue = std::make_unique<WaveLoadQueue>("Wave loader");
    // Waiting on a queue that never had a job has nothing to wait for.
    for (auto& queue : queues)
    {
        queue->waitUntilSettled();
        queue->waitUntilIdle();
    }
    EXPECT_EQ(threadsOfThisProcess(), before);

    std::atomic<int> ran { 0 };
    queues[2]->runAndWait([&] { ++ran; });
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
}

TEST(WaveLoadQueue, StopRunsWhatWasQueuedAndEndsTheThread)
{
    const int before = threadsOfThisProcess();
    WaveLoadQueue queue("Wave loader");
    std::atomic<int> ran { 0 };
    for (int i = 0; i < 3; ++i)
        queue.post([&] {
            juce::Thread::sleep(5);
            ++ran;
        });
    queue.stop();
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(threadsOfThisProcess(), before);
    // A stopped queue takes no more jobs and starts no thread.
    queue.post([&] { ++ran; });
    queue.waitUntilIdle();
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(threadsOfThisProcess(), before);
}
