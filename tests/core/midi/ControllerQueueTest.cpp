// The MIDI output's controller queue: every message pushed by several threads arrives once, in each
// thread's order; a full queue drops rather than waits.

#include "core/midi/ControllerQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

// Four producers each push 5000 messages, with the thread index as the controller byte and the
// message count masked to seven bits as the value.
TEST(ControllerQueue, MessagesFromSeveralThreadsArriveOnceInEachThreadsOrder)
{
    auto queue = std::make_unique<ControllerQueue>();
    constexpr int kThreads = 4, kPerThread = 5000;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i)
                while (!queue->push(uint8_t(t), uint8_t(i & 0x7F)))
                    std::this_thread::yield();
        });
    std::vector<int> received(kThreads, 0);
    int total = 0;
    while (total < kThreads * kPerThread)
    {
        uint8_t controller = 0, value = 0;
        if (!queue->pop(controller, value))
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_LT(controller, kThreads);
        // Thread t's nth message carries n & 0x7F, so the nth arrival from t must hold that value;
        // a lost, duplicated or reordered message breaks this.
        EXPECT_EQ(value, received[controller] & 0x7F) << int(controller);
        ++received[controller];
        ++total;
    }
    // The producers are joined only after every message has been taken, because the consumer loop
    // is what empties the queue.
    for (auto& p : producers)
        p.join();
    EXPECT_TRUE(queue->isEmpty());
}

// The queue is filled to exactly kCapacity; one more push must fail until a pop frees a slot.
TEST(ControllerQueue, AFullQueueDropsAndRecovers)
{
    auto queue = std::make_unique<ControllerQueue>();
    for (uint32_t i = 0; i < ControllerQueue::kCapacity; ++i)
        ASSERT_TRUE(queue->push(1, uint8_t(i & 0x7F)));
    EXPECT_FALSE(queue->push(2, 0));
    uint8_t controller = 0, value = 0;
    ASSERT_TRUE(queue->pop(controller, value));
    EXPECT_EQ(controller, 1);
    EXPECT_TRUE(queue->push(3, 9));
    queue->clear();
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_FALSE(queue->pop(controller, value));
}
