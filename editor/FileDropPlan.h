#pragma once
// What a drop of files onto the editor imports, and where. Worked out from the paths alone (and,
// for a single file, whether it is an existing file), so the rules hold without a window, a
// processor or a dialog; the editor carries the steps out in order.

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace filedrop
{
// The last program of the bank: a drop of several files never imports past it.
constexpr int kLastProgram = 127;

// From the last "." on, lower-cased, when that dot lies after the last "/" or "\"; otherwise
// empty ("/x/My.Banks/Pad" has none, "/x/PAD.FXP" gives ".fxp").
juce::String extensionOf(const juce::String& path);

struct DropStep
{
    enum class Kind
    {
        importSysEx,   // paths[0] into programs from `program` on (the import reloads waves itself)
        loadProgram,   // paths[0] into program `program`
        installBank,   // paths[0], an ".fxb" anywhere
        installWaves,  // paths, WAV files
        reloadWaves    // the current program's waves, after a load rewrote it
    };

    Kind kind;
    juce::StringArray paths;
    int program = -1;

    bool operator==(const DropStep& other) const
    {
        return kind == other.kind && paths == other.paths && program == other.program;
    }
};

// True when a path names an existing file that is not a folder.
using ExistingFileTest = std::function<bool(const juce::String& path)>;

bool isInterested(const juce::StringArray& paths, const ExistingFileTest& isExistingFile);

// The steps of a drop while currentProgram is selected; empty when the drop is refused.
std::vector<DropStep> planDrop(const juce::StringArray& paths, int currentProgram,
                               const ExistingFileTest& isExistingFile);
} // namespace filedrop
