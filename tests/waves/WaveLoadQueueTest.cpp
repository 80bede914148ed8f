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
// The queues' threads of this process, by the name a queue gives its thread (other threads, a
// sanitizer's own among them, come and go as they like).
constexpr const char* kQueueName = "Queue test";

int queueThreads()
{
    int count = 0;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        count += task.getChildFile("comm").loadFileAsString().trim() == juce::String(kQueueName) ? 1 : 0;
    return count;
}
} // namespace

TEST(WaveLoadQueue, StartsNoThreadUntilItsFirstJob)
{
    std::array<std::unique_ptr<WaveLoadQueue>, 4> queues;
    for (auto& queue : queues)
        queue = std::make_unique<WaveLoadQueue>(kQueueName);
    // Waiting on a queue that never had a job has nothing to wait for.
    for (auto& queue : queues)
    {
        queue->waitUntilSettled();
        queue->waitUntilIdle();
    }
    EXPECT_EQ(queueThreads(), 0);

    std::atomic<int> ran { 0 };
    queues[2]->runAndWait([&] { ++ran; });
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(queueThreads(), 1);
}

TEST(WaveLoadQueue, StopRunsWhatWasQueuedAndEndsTheThread)
{
    WaveLoadQueue queue(kQueueName);
    std::atomic<int> ran { 0 };
    for (int i = 0; i < 3; ++i)
        queue.post([&] {
            juce::Thread::sleep(5);
            ++ran;
        });
    queue.stop();
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(queueThreads(), 0);
    // A stopped queue takes no more jobs and starts no thread.
    queue.post([&] { ++ran; });
    queue.waitUntilIdle();
    EXPECT_EQ(ran.load(), 3);
    EXPECT_EQ(queueThreads(), 0);
}
