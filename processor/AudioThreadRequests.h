#pragma once
// What the audio thread asks of the background threads, handed over without a lock or an
// allocation: each field is written by the audio thread and taken (exchanged) by the thread that
// serves it, which the audio thread then wakes (WaveLoadQueue::requestFromAudioThread).

#include <array>
#include <atomic>

// For one layer's loader thread.
struct LayerWaveRequest
{
    // Load the wave the current program names for the layer (a program change, a PAD switch).
    std::atomic<bool> currentWave { false };
    // program << 8 | wave or wave-bank number of the layer's list, or -1.
    std::atomic<int> wave { -1 };
    std::atomic<int> waveBank { -1 };
};

// For the program thread.
struct ProgramRequest
{
    // A MIDI bank select: the bank number, or -1.
    std::atomic<int> bank { -1 };
    // Set with a bank select and cleared once that bank is in: a program change meanwhile is one
    // of the new bank and waits for it in programAfterBank.
    std::atomic<bool> bankLoading { false };
    std::atomic<int> programAfterBank { -1 };
    // The host is to hear the program that now plays and its values.
    std::atomic<bool> hostReport { false };
};
