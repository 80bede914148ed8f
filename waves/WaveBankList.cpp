#include "waves/WaveBankList.h"

void rebuildWaveBankList(const juce::File&)
{
    // The wave banks arrive with the wave subsystem.
}

int getNumWaveBanks()
{
    return 1;
}

juce::String getWaveBankName(int)
{
    return "---";
}
