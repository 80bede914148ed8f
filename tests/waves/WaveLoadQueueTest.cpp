// The per-layer wave load queue: its thread starts with the first job and stop() returns once the
// queued jobs have run and the thread has ended.

#include "waves/WaveLoadQueue.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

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

TEST(WaveLoadQueue, AJobAfterALongAudioRequestIsWaitedFor)
{
    // The audio thread's request starts a long render and ends; a job asked for with runAndWait
    // afterwards is waited for like any other (it does not run long).
    WaveLoadQueue queue(kQueueName);
    std::atomic<bool> requestDone { false };
    queue.setAudioRequestHandler([&] {
        WaveLoadQueue::currentJobRunsLong();
        requestDone = true;
    });
    queue.post([] {});  // the thread starts with the first job
    queue.requestFromAudioThread();
    queue.waitUntilIdle();
    ASSERT_TRUE(requestDone.load());
    ASSERT_TRUE(queue.isIdle());

    // The job holds until another thread has seen it start, so it cannot have ended by the time a
    // runAndWait that does not wait returns.
    std::atomic<bool> started { false }, open { false }, ran { false };
    std::thread opener([&] {
        while (!started.load())
            std::this_thread::yield();
        open = true;
    });
    queue.runAndWait([&] {
        started = true;
        while (!open.load())
            std::this_thread::yield();
        ran = true;
    });
    const bool ranWhenReturned = ran.load();
    started = true;  // lets the opener end whatever happened
    opener.join();
    queue.waitUntilIdle();
    EXPECT_TRUE(ranWhenReturned) << "runAndWait returned before its job had run";
}

TEST(WaveLoadQueue, IsIdleOnlyOnceEveryJobAndRequestHasRun)
{
    WaveLoadQueue queue(kQueueName);
    std::atomic<bool> release { false };
    queue.setAudioRequestHandler([] {});
    EXPECT_TRUE(queue.isIdle());
    queue.post([&] {
        while (!release.load())
            juce::Thread::yield();
    });
    EXPECT_FALSE(queue.isIdle()) << "a job is queued or running";
    queue.requestFromAudioThread();
    release = true;
    queue.waitUntilIdle();
    EXPECT_TRUE(queue.isIdle());
}
