/*
 * Renders a PAD set for a folder at most once at a time in this process. generatePadWaves looks up
 * a shared PadGeneration under the folder's full path or registers a new one; the first requester
 * to claim it fills in zones, harmonics and seed and runs one thread-pool job per zone, while
 * later requesters for that path only wait on its finished event. Each job counts itself off, and
 * the last one wakes the renderer, which writes the map only when no zone failed. The registry
 * entry is erased before finished is signalled, so a later request finds the map on disk instead.
 */
#include "waves/pad/PadGenerator.h"

#include "waves/pad/PadHarmonics.h"
#include "waves/pad/PadProgress.h"
#include "waves/pad/PadRenderer.h"
#include "waves/WaveLoadQueue.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace
{
// Counts only the requests that claimed and rendered a generation, not those that waited.
std::atomic<int> generationsStarted { 0 };
// The fixed phase seed in the low 32 bits, kSeedFixed set when there is one.
constexpr uint64_t kSeedFixed = uint64_t(1) << 32;
std::atomic<uint64_t> fixedPhaseSeed { 0 };

uint32_t phaseSeedForNewSet()
{
    const uint64_t fixed = fixedPhaseSeed.load();
    if ((fixed & kSeedFixed) != 0)
        return uint32_t(fixed);
    // A generator of its own: the shared system one is not safe on several loader threads.
    return uint32_t(juce::Random().nextInt());
}

class ProcessFileThreadPoolJob final : public juce::ThreadPoolJob
{
public:
    ProcessFileThreadPoolJob(std::shared_ptr<PadGeneration> generationToRun, size_t zoneIndex)
        : juce::ThreadPoolJob("processFilePAD"), generation(std::move(generationToRun)), zone(zoneIndex)
    {
    }

    JobStatus runJob() override
    {
        auto& g = *generation;
        // A failed zone only raises the flag; the other zones still render.
        if (!renderPadZone(g.zones[zone], g.params, g.harmonics, padZoneSeed(g.baseSeed, zone)))
            g.failed = true;
        // Called on failure too, or waitForZones would never return.
        g.zoneFinished();
        return jobHasFinished;
    }

private:
    std::shared_ptr<PadGeneration> generation;
    size_t zone;
};

struct Registry
{
    std::mutex mutex;
    std::map<juce::String, std::shared_ptr<PadGeneration>> running;
};

Registry& registry()
{
    // Never destroyed: generations on loader threads may still run while the process exits.
    static auto& r = *new Registry;
    return r;
}

// The pool lives only in the inner scope, so it is gone once every zone has reported, before the
// map is written.
bool run(PadGeneration& g, const std::shared_ptr<PadGeneration>& shared)
{
    {
        juce::ThreadPool pool(std::max(1, juce::SystemStats::getNumCpus()));
        for (size_t z = 0; z < g.zones.size(); ++z)
            pool.addJob(new ProcessFileThreadPoolJob(shared, z), true);
        g.waitForZones();
    }
    return !g.failed && writePadSfz(g.zones, g.params.folder);
}
} // namespace

void PadGeneration::zoneFinished()
{
    // The value after decrementing: with 22 zones, 11 finished gives left 11 and progress 0.5.
    const int left = --remaining;
    progress = zones.empty() ? 1.0 : 1.0 - double(left) / double(zones.size());
    if (left == 0)
        zonesDone.signal();
}

void PadGeneration::waitForZones()
{
    // With no zones no job ever signals, so waiting is skipped; zonesDone is manual-reset, so a
    // signal that came before the wait is not lost.
    if (remaining > 0)
        zonesDone.wait(-1);
}

bool generatePadWaves(const juce::File& folder, const Wave& source, bool eco)
{
    const auto key = folder.getFullPathName();
    auto& r = registry();
    std::shared_ptr<PadGeneration> generation;
    {
        // Lookup and insertion share one lock, so two requests cannot both create a generation for
        // the same path.
        const std::lock_guard<std::mutex> lock(r.mutex);
        const auto found = r.running.find(key);
        if (found != r.running.end())
            generation = found->second;
        else if (folder.getChildFile("ps.sfz").existsAsFile())
            return true;  // another request has just finished this folder
        else
        {
            generation = std::make_shared<PadGeneration>();
            r.running[key] = generation;
        }
    }
    // Rendering (or waiting for another's render) takes seconds: a wave loader's waiters go on.
    WaveLoadQueue::currentJobRunsLong();
    // Only the first thread through renders; the others fall through to the wait.
    if (!generation->claimed.exchange(true))
    {
        ++generationsStarted;
        auto& g = *generation;
        g.zones = makePadZones(&source, eco);
        g.params.folder = folder;
        g.harmonics = analysePadSource(source);
        g.baseSeed = phaseSeedForNewSet();
        // Set before any job is added, so no count-down can run ahead of it.
        g.remaining = int(g.zones.size());
        g.succeeded = run(g, generation);
        g.progress = 1.0;
        {
            const std::lock_guard<std::mutex> lock(r.mutex);
            // Erased before signalling, so a request after this sees no running entry and checks
            // the map instead.
            r.running.erase(key);
        }
        g.finished.signal();
    }
    // The renderer also passes here at once; being manual-reset, the event wakes every waiter.
    generation->finished.wait(-1);
    return generation->succeeded;
}

void setPadPhaseSeed(std::optional<uint32_t> seed)
{
    fixedPhaseSeed = seed ? (kSeedFixed | *seed) : 0;
}

std::optional<double> padGenerationProgress()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.running.empty())
        return std::nullopt;
    // The least advanced wins: generations at 0.3 and 0.8 give 0.3.
    double least = 1.0;
    for (const auto& entry : r.running)
        least = std::min(least, entry.second->progress.load());
    return least;
}

int padGenerationCount()
{
    return generationsStarted;
}
