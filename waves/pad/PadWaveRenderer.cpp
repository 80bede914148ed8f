#include "waves/pad/PadWaveRenderer.h"

#include "waves/PadWaveProvider.h"
#include "waves/pad/PadCache.h"

namespace
{
class CachedPadWaves final : public PadWaveProvider
{
public:
    std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& cacheFolder,
                                           const juce::String& waveName, bool padMode) override
    {
        return ::loadPadWaves(std::move(source), cacheFolder, waveName, padMode);
    }
};
} // namespace

void installPadWaveRenderer()
{
    // Never destroyed: loader threads may still use it while the process exits.
    static auto* provider = new CachedPadWaves;
    setPadWaveProvider(provider);
}
