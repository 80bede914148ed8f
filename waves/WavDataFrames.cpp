// What a WAV file's data will take, learnt from its headers before any of the data is read.
#include "waves/Wave.h"

uint64_t wavDataFrames(CInputStream& stream, WaveLoadError& why)
{
    // Allowed no frames, the reader stops at the data chunk's size, having read the headers only.
    Wave probe;
    probe.frameLimit = 0;
    if (probe.loadWav(stream, why) || why != WaveLoadError::overMemoryLimit)
        return 0;
    why = WaveLoadError::none;
    return probe.dataFrames;
}
