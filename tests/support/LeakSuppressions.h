#pragma once
// Included once, by each test program's main. Under AddressSanitizer, the leak reports that are not
// leaks of ours:
// - JUCE's one-shot timers (Timer::callAfterDelay) delete themselves when they fire; one still
//   pending when a test process ends, with no message loop left to run it, is reported as lost;
// - a forked child has no copy of JUCE's timer thread, so the message that thread keeps on its
//   stack looks unreferenced in the child.

#if defined(__SANITIZE_ADDRESS__)
#define HALVEXA_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEXA_TESTS_UNDER_ASAN 1
#endif
#endif

#ifdef HALVEXA_TESTS_UNDER_ASAN
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:juce::Timer::callAfterDelay\n"
           "leak:juce::Timer::TimerThread::run\n";
}
#endif
