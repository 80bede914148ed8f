// The render tool's Standard MIDI File reader: any bytes give a sequence no longer than the
// longest render, or a refusal.
#include "FuzzChecks.h"
#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::MidiMessageSequence sequence;
    double seconds = 0.0;
    if (readMidiFileBytes(data, size, sequence, seconds) == MidiFileStatus::ok)
        fuzzCheck(std::isfinite(seconds) && seconds >= 0.0 && seconds <= kMaxRenderSeconds);
    else
        fuzzCheck(sequence.getNumEvents() == 0);
    return 0;
}
