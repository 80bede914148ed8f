#pragma once
// The render tool's command line: every option read and checked before anything is loaded, every
// number whole and inside its range, every path kept as its bytes.

#include "tools/CommandLinePath.h"
#include "tools/OfflineRender.h"

#include <cstdint>

// The tool's exit statuses, as its help lists them.
enum RenderToolExit : int
{
    kRendered = 0,
    kRenderFailed = 1,        // a file could not be read or written, or the render was refused
    kBadCommandLine = 2,
    kRenderedWithoutWave = 3, // the WAV file was written, but a layer's wave was not loaded
};

// Every render starts the process's random numbers and the phases of PAD sets rendered on the way
// from this seed, so that one command line renders the same bytes each time.
constexpr uint32_t kRenderToolRandomSeed = 1;

struct RenderToolOptions
{
    enum class Action { render, help, version };
    Action action = Action::render;
    CommandLinePath out;            // empty when the WAV file goes to standard output
    bool toStandardOutput = false;  // --out -
    CommandLinePath midi, bank, program, sysex;
    int programIndex = 0;
    bool programIndexGiven = false;
    int note = 69, velocity = 100;
    double noteLength = 1.0;
    bool secondsGiven = false;
    bool allowMissingWaves = false;
    RenderRequest request;
};

juce::String renderToolUsage();

// Reads the arguments after the program name. False, with why naming the option and what it takes,
// for a command line that cannot be used.
bool parseRenderToolOptions(int argc, const char* const* argv, RenderToolOptions& options, juce::String& why);

// False, with why, when --out names one of the input files (by any path or link to it): the WAV
// file would replace it.
bool outputSparesInputs(const RenderToolOptions& options, juce::String& why);
