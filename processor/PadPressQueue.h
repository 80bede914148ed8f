#pragma once
// Panel-button presses made by MIDI controllers, from the audio thread to the open editor. The audio
// thread pushes without a lock or an allocation; a press that finds the queue full is dropped. The
// editor's timer takes one press a tick, the most recent first: what has arrived is moved onto the
// editor's side, on top of the presses it has not taken yet.

#include "core/util/SpscRing.h"

#include <cstddef>
#include <vector>

class PadPressQueue
{
public:
    static constexpr size_t kCapacity = 64;

    PadPressQueue() { waiting.reserve(kCapacity); }

    // Audio thread.
    void push(int button) noexcept { arrived.push(button); }

    // Message thread: the latest press not yet taken, or -1.
    int takeLatest()
    {
        gather();
        if (waiting.empty())
            return -1;
        const int button = waiting.back();
        waiting.pop_back();
        return button;
    }

    // Message thread: the presses not yet taken, oldest first.
    const std::vector<int>& pending()
    {
        gather();
        return waiting;
    }

private:
    void gather()
    {
        int button = 0;
        while (arrived.pop(button))
            if (waiting.size() < kCapacity)
                waiting.push_back(button);
    }

    SpscRing<int, kCapacity> arrived;
    std::vector<int> waiting;  // message thread only
};
