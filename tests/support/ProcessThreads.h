#pragma once
// The threads of the test's own process, by their ids: a test that starts work on threads it
// cannot reach (a detached thread that waits for a child process, say) sees them come and waits
// for them to end.

#include "support/EventWait.h"

#include <dirent.h>

#include <cstdlib>
#include <set>

inline std::set<int> threadsOfThisProcess()
{
    std::set<int> ids;
    if (DIR* tasks = ::opendir("/proc/self/task"))
    {
        while (const dirent* entry = ::readdir(tasks))
            if (const int id = std::atoi(entry->d_name); id > 0)
                ids.insert(id);
        ::closedir(tasks);
    }
    return ids;
}

// The threads running now that were not among `before`.
inline std::set<int> threadsStartedSince(const std::set<int>& before)
{
    std::set<int> started;
    for (int id : threadsOfThisProcess())
        if (before.count(id) == 0)
            started.insert(id);
    return started;
}

// Waits until none of these threads runs any more; false only at the deadline.
inline bool waitForThreadsToEnd(const std::set<int>& threads)
{
    return waitUntil([&threads] {
        const auto now = threadsOfThisProcess();
        for (int id : threads)
            if (now.count(id) != 0)
                return false;
        return true;
    });
}
