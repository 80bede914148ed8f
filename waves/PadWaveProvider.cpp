/*
 * Chooses the PadWaveProvider that turns a loaded wave into a set: an atomic pointer holds the
 * installed one, and padWaveProvider falls back to a built-in provider that ignores the folder,
 * name and PAD flag and wraps the wave alone.
 */
#include "waves/PadWaveProvider.h"

#include <atomic>

namespace
{
class PlainWaveProvider final : public PadWaveProvider
{
public:
    std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File&, const juce::String&,
                                           bool) override
    {
        return plainWaveSet(std::move(source));
    }
};

PlainWaveProvider& plainProvider()
{
    static auto& provider = *new PlainWaveProvider;  // outlives the loader threads at exit
    return provider;
}

std::atomic<PadWaveProvider*>& installed()
{
    // Atomic because loader threads read it while another thread may install or clear it.
    static std::atomic<PadWaveProvider*> provider { nullptr };
    return provider;
}
} // namespace

std::unique_ptr<CWaveSet> plainWaveSet(std::unique_ptr<Wave> source)
{
    auto set = std::make_unique<CWaveSet>();
    if (source != nullptr)
        set->add(std::move(source));
    return set;
}

PadWaveProvider& padWaveProvider()
{
    auto* provider = installed().load();
    return provider != nullptr ? *provider : plainProvider();
}

void setPadWaveProvider(PadWaveProvider* provider)
{
    installed().store(provider);
}
