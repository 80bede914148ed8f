// A host thread's wait for the message thread's report: it ends when a report that started after
// the request is done, and a message thread that left a wait unanswered is not waited for again
// until it answers.

#include "processor/HostReportTickets.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(HostReportTickets, AWaitEndsWhenTheReportThatCoversItIsDone)
{
    HostReportTickets tickets;
    const auto first = tickets.request();
    const auto second = tickets.request();
    // One report taken after both requests covers both.
    std::thread messageThread([&] {
        std::this_thread::sleep_for(20ms);
        const auto covered = tickets.newestRequest();
        tickets.reported(covered);
    });
    EXPECT_TRUE(tickets.waitFor(first, 5s));
    EXPECT_TRUE(tickets.waitFor(second, 5s));
    messageThread.join();

    // A report that covered only the first request leaves a wait for the second one open.
    const auto third = tickets.request();
    tickets.reported(second);
    EXPECT_FALSE(tickets.waitFor(third, 30ms));
}

TEST(HostReportTickets, AMessageThreadThatDoesNotAnswerIsNotWaitedForAgainUntilItAnswers)
{
    HostReportTickets tickets;
    const auto unanswered = tickets.request();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(tickets.waitFor(unanswered, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    // The next waits return at once, however long they would allow.
    const auto next = tickets.request();
    const auto quick = std::chrono::steady_clock::now();
    EXPECT_FALSE(tickets.waitFor(next, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - quick, 1s);

    // Once it answers, waits are kept again.
    tickets.reported(next);
    const auto later = tickets.request();
    std::thread messageThread([&] {
        std::this_thread::sleep_for(20ms);
        tickets.reported(tickets.newestRequest());
    });
    EXPECT_TRUE(tickets.waitFor(later, 5s));
    messageThread.join();
}
