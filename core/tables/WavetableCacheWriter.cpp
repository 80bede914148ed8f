#include "core/tables/WavetableCacheWriter.h"

#include "core/tables/BuiltInWavetables.h"
#include "core/util/StdFile.h"

#include <mutex>
#include <thread>

namespace
{
struct CacheWriter
{
    std::mutex mutex;
    std::thread thread;
    bool lastWriteOk = true;  // written by the thread, read after joining it
};

CacheWriter& cacheWriter()
{
    static auto& writer = *new CacheWriter;  // joined by its users, never destroyed at exit
    return writer;
}

void joinLocked(CacheWriter& writer)
{
    if (writer.thread.joinable())
        writer.thread.join();
}

// A write still running when the process exits, or when the module is unloaded, is finished
// first, so no half-written temporary is left behind.
struct FinishAtExit
{
    ~FinishAtExit() { finishWavetableCacheWrite(); }
} finishAtExit;
} // namespace

std::vector<ConstBytes> wavetableFilePieces(const WavetableImage& image)
{
    std::vector<ConstBytes> pieces;
    pieces.reserve(1 + image.levels.size());
    image.forEachTableInFileOrder([&pieces](const float* table) { pieces.push_back({ table, kWaveTableBytes }); });
    return pieces;
}

void startWavetableCacheWrite(const juce::File& waveDat, const WavetableImage& image, std::function<void()> onFailure)
{
    auto& writer = cacheWriter();
    const std::lock_guard<std::mutex> lock(writer.mutex);
    joinLocked(writer);
    writer.lastWriteOk = true;
    writer.thread = std::thread([&writer, waveDat, pieces = wavetableFilePieces(image), onFailure = std::move(onFailure)] {
        const bool ok = replaceCacheFile(waveDat, pieces);
        writer.lastWriteOk = ok;
        if (!ok && onFailure)
            onFailure();
    });
}

bool finishWavetableCacheWrite()
{
    auto& writer = cacheWriter();
    const std::lock_guard<std::mutex> lock(writer.mutex);
    joinLocked(writer);
    return writer.lastWriteOk;
}
