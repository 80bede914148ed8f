/*
 * Turns each load reason and note into one fixed English phrase for display. The tables are kept
 * apart from the readers, which only hand over the enum value.
 */
#include "waves/WaveLoadError.h"

const char* describeWaveLoadError(WaveLoadError error)
{
    // Each case returns a string literal, so the pointer stays valid for the whole run and the
    // caller never frees it.
    switch (error)
    {
        case WaveLoadError::none: return "";
        case WaveLoadError::bankMissing: return "the wave bank is not installed";
        case WaveLoadError::waveMissing: return "the wave bank has no wave of this name";
        case WaveLoadError::fileMissing: return "the file is missing or cannot be opened";
        case WaveLoadError::notWav: return "not a WAV file";
        case WaveLoadError::unsupportedEncoding:
            return "unsupported WAV sample format (integer PCM and 32-bit float only)";
        case WaveLoadError::unsupportedLayout:
            return "unsupported WAV layout (mono or stereo, 8 to 32 bits, a sample rate above 0)";
        case WaveLoadError::damaged: return "the file is damaged or cut short";
        case WaveLoadError::conflictingFormat: return "the WAV file gives two different sample formats";
        case WaveLoadError::noData: return "the WAV file holds no sample data";
        case WaveLoadError::tooLarge: return "the sample is too long to load";
        case WaveLoadError::notSoundFont: return "not a SoundFont 2 file, or a damaged one";
        case WaveLoadError::noSamples: return "the instrument has no playable sample";
        case WaveLoadError::badSampleMap: return "not a sample map, or a bad line in it";
        case WaveLoadError::sampleMissing: return "a sample the map names is missing";
        case WaveLoadError::sampleUnreadable: return "a sample the map names cannot be played";
        case WaveLoadError::padFailed: return "the PAD waves could not be made";
        case WaveLoadError::overMemoryLimit:
            // The 256 MB and 512 MB figures are text only; nothing here checks them.
            return "the samples would take more memory than a layer may hold (256 MB; 512 MB for the four layers, "
                   "loads in progress included)";
    }
    // Reached only by a value that matches no named reason, for example WaveLoadError(200), which
    // the uint8_t base allows.
    return "unknown reason";
}

const char* describeWaveLoadNote(WaveLoadNote note)
{
    switch (note)
    {
        case WaveLoadNote::none: return "";
        case WaveLoadNote::loopDropped: return "the loop does not fit within the sample data and was dropped: the sample plays once";
    }
    // As above, reached only by an unnamed value such as WaveLoadNote(9).
    return "unknown note";
}
