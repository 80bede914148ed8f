#pragma once
// Denormals flushed to zero for a scope, as juce::ScopedNoDenormals does, but the mode is read
// first and written only when it is not set yet: inside the processor's block, where it already
// is, this costs one read of the control register instead of two writes.

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>

class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() : saved(_mm_getcsr())
    {
        if ((saved & kFlushBits) != kFlushBits)
            _mm_setcsr(saved | kFlushBits);
    }
    ~ScopedFlushDenormals()
    {
        if ((saved & kFlushBits) != kFlushBits)
            _mm_setcsr(saved);
    }
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    static constexpr unsigned kFlushBits = 0x8040;  // flush to zero, denormals are zero
    unsigned saved;
};
#else
#include <juce_audio_basics/juce_audio_basics.h>

using ScopedFlushDenormals = juce::ScopedNoDenormals;
#endif
