#pragma once
// Runs work on a thread of its own and waits for it. A call that never returns cannot be stopped,
// so the test program ends there with a message instead of hanging; the deadline is only against
// such a hang, and whatever returns at all passes it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "support/EventWait.h"

inline void expectReturnsAtOnce(const char* what, const std::function<void()>& work)
{
    std::promise<void> finished;
    auto done = finished.get_future();
    std::thread([&work, &finished] {
        work();
        finished.set_value();
    }).detach();
    if (done.wait_for(kHangDeadline) != std::future_status::ready)
    {
        std::fprintf(stderr, "%s did not return: it blocks or loops for ever\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
}
