// WAV files from anywhere: any bytes end in a refusal with a reason or a wave of at least one frame
// that the voice can play safely; a loop the reader drops is said and not played.
#include "WaveCheck.h"
#include "waves/CInputStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool loopWhole : { false, true })
    {
        CMemoryInputStream stream(data, size);
        CWaveSet set;
        auto& wave = set.add(std::make_unique<Wave>());
        wave.loopWhole = loopWhole;
        WaveLoadError why = WaveLoadError::none;
        if (!wave.loadWav(stream, why))
        {
            if (why == WaveLoadError::none)
                __builtin_trap();  // every refusal names its reason
            continue;
        }
        if (why != WaveLoadError::none)
            __builtin_trap();
        if (wave.loadNote == WaveLoadNote::loopDropped && (loopWhole || wave.hasLoop()))
            __builtin_trap();  // a dropped loop is not played; a whole-wave loop drops none
        set.setSampleRate(44100.0f);
        checkPlayableSet(set, 3.7f);

        // A file without a whole frame of data is refused, not played as silence.
        const uint32_t frames = wave.numFrames / 2;
        if (frames == 0)
            __builtin_trap();
        // One frame less room than the data needs: refused before it is read, saying why.
        CMemoryInputStream again(data, size);
        Wave cramped;
        cramped.loopWhole = loopWhole;
        cramped.frameLimit = frames - 1;
        if (cramped.loadWav(again, why) || why != WaveLoadError::overMemoryLimit || cramped.samples != nullptr)
            __builtin_trap();
    }
    return 0;
}
