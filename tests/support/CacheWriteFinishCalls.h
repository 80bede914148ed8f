#pragma once
// How often the program's code has asked for the wavetable cache write to finish, so that a test
// can wait for that request. The program links its own finishWavetableCacheWrite in front of the
// library's (CacheWriteFinishCalls.cpp, through the linker's --wrap): it counts the call and hands
// it on.

// Calls begun since the program started.
int cacheWriteFinishCalls();
