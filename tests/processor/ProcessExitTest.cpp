// A process that exits while a host thread sets parameters, or loader and PAD threads work, runs
// its static destructors under them. The process-wide tables those threads read must still be
// there: here the reads run from an exit handler registered before the tables were built, so
// they come after every static destructor (a use after free, as AddressSanitizer reports it, was
// what a host saw when the process ended during a PAD generation).

#include "processor/HostParameterTable.h"
#include "processor/ProcessWide.h"
#include "waves/WaveBankList.h"
#include "waves/pad/PadBands.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
// The first samples of a PAD transform: every bin at phase step 0, so the transform reads the
// first entries of its phase table.
double transformProbe()
{
    const auto wave = inverseTransform(std::vector<float>(size_t(padwave::kBins), 1.0f),
                                       std::vector<uint16_t>(size_t(padwave::kBins), 0));
    return wave.size() < 4 ? 0.0 : wave[0] + wave[1] + wave[2] + wave[3];
}

double probeBeforeExit = 0.0;

// What the running threads read, read once more. Any mismatch ends the process with status 3.
void readTablesLikeRunningThreads()
{
    bool intact = hostParameterKey(20) == juce::String(kHostParameters[20].key);
    intact = intact && processWide().currentBankName.get() == "exit.fxb";
    intact = intact && getNumWaveBanks() >= 1 && getWaveBankName(0) == "---";
    intact = intact && probeBeforeExit != 0.0 && transformProbe() == probeBeforeExit;
    if (!intact)
        std::_Exit(3);
}
} // namespace

TEST(ProcessExit, TablesThatThreadsUseOutliveStaticDestruction)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Registered first, so it runs after the destructors of everything built below.
        std::atexit(readTablesLikeRunningThreads);
        processWide().currentBankName = juce::String("exit.fxb");
        (void) hostParameterKey(20);
        (void) getNumWaveBanks();
        probeBeforeExit = transformProbe();
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
