// Time and peak memory of loads that take outside data whole: every instrument of the largest
// SoundFont the tests install (all sets kept, as if the whole font were in use), one instrument of a
// font whose zones all name one 4 M-frame sample (range(0) zones; with range(1) = 1 every zone has a
// loop of its own, so nothing can be shared), a small archive of 65,534 zones of different data, a
// 200 MB archive entry, and four layers loading one large wave together (a sample map of three
// 16 M-frame samples, or a small archive of one WAV of the most frames a wave may have), which the
// layers' cap must hold in total. The generated fixtures are written into a temporary folder when
// the benchmark starts and removed after it.
//
// peak_MB is the growth of the process's resident memory over what it was before the load, for the
// worst iteration (Linux: the peak is reset through /proc/self/clear_refs).

#include "BenchHome.h"
#include "core/util/ChildFile.h"
#include "tests/waves/RiffBuilder.h"
#include "waves/CInputStream.h"
#include "waves/CWaveLoader.h"
#include "waves/CWaveSet.h"
#include "waves/SampleMemory.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankList.h"
#include "waves/WaveBankReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>

namespace
{
// A /proc/self/status field in bytes (0 where there is none).
int64_t statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    return 0;
}

// Measures the resident growth over one load.
class PeakMemory
{
public:
    void start()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        before = statusBytes("VmRSS");
    }
    void stop() { worst = std::max(worst, statusBytes("VmHWM") - before); }
    void report(benchmark::State& state) const { state.counters["peak_MB"] = double(worst) / double(1 << 20); }

private:
    int64_t before = 0;
    int64_t worst = 0;
};

juce::File largestInstalledSoundFont()
{
    juce::File largest;
    for (const auto& f : juce::File("/usr/share/sounds/sf2").findChildFiles(juce::File::findFiles, false, "*.sf2"))
        if (!f.isSymbolicLink() && f.getSize() > largest.getSize())
            largest = f;
    return largest;
}

void BM_LoadLargestInstalledSoundFont(benchmark::State& state)
{
    const auto file = largestInstalledSoundFont();
    auto stream = CStdFileInputStream::open(file.getFullPathName());
    if (stream == nullptr)
    {
        state.SkipWithError("no SoundFont is installed in /usr/share/sounds/sf2");
        return;
    }
    const int instruments = countSoundFontInstruments(*stream);
    PeakMemory memory;
    int64_t waves = 0;
    for (auto _ : state)
    {
        memory.start();
        std::vector<std::unique_ptr<CWaveSet>> sets;
        for (int i = 0; i < instruments; ++i)
        {
            sets.push_back(std::make_unique<CWaveSet>());
            sets.back()->loadSoundFont(*stream, i);
            waves += int64_t(sets.back()->waves.size());
        }
        memory.stop();
    }
    memory.report(state);
    state.SetLabel(file.getFileName().toStdString() + ", " + std::to_string(file.getSize() >> 20) + " MB");
    state.SetItemsProcessed(waves);
}

// One instrument of `zones` zones over one sample of 4 M frames. With distinctLoops each zone moves
// its loop start by its own number of frames (two generators a zone, so at most 32,767 zones).
juce::File writeManyZoneFont(const juce::File& folder, int zones, bool distinctLoops)
{
    constexpr uint32_t kFrames = 1u << 22;
    riff::SoundFont sf;
    sf.data.resize(kFrames + 46);
    for (size_t i = 0; i < kFrames; ++i)
        sf.data[i] = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * double(i) / 100.0)));
    sf.instruments = { { "Many", 0 }, { "EOI", uint16_t(zones) } };
    // A global zone makes every zone loop.
    sf.bags.push_back({ 0 });
    sf.generators.push_back({ sfSampleModes, 1 });
    for (int z = 1; z < zones; ++z)
    {
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        if (distinctLoops)
            sf.generators.push_back({ sfStartLoopAddrsOffset, uint16_t(z) });
        sf.generators.push_back({ sfSampleId, 0 });
    }
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    sf.samples = { { "Long", 0, kFrames, 1000, kFrames - 8, 44100, 60 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    const auto bytes = sf.build();
    const auto file = plainChildFile(folder, "many-" + juce::String(zones) + (distinctLoops ? "-distinct" : "") + ".sf2");
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

void BM_LoadManyZonesOfOneSample(benchmark::State& state)
{
    TemporaryHome home;
    const int zones = int(state.range(0));
    const auto file = writeManyZoneFont(home.folder, zones, state.range(1) != 0);
    PeakMemory memory;
    size_t waves = 0;
    bool loaded = false;
    for (auto _ : state)
    {
        memory.start();
        auto stream = CStdFileInputStream::open(file.getFullPathName());
        CWaveSet set;
        loaded = set.loadSoundFont(*stream, 0);
        waves = set.waves.size();
        memory.stop();
    }
    memory.report(state);
    state.counters["waves"] = double(waves);
    state.SetLabel(std::to_string(file.getSize() >> 20) + " MB font, " + (loaded ? "loaded" : "refused"));
}

// An archive holding a font of one instrument of 65,534 zones, each naming a sample header of its
// own over one short stretch of data (frames each, starting one frame apart): a file under a
// megabyte whose zones are all different data. Loaded by a wave loader as a layer would.
juce::File writeManyDistinctZonesArchive(const juce::File& folder, uint32_t frames)
{
    const auto sf = riff::manyDistinctZonesFont(65534, frames);
    const auto bytes = sf.build();
    const auto waves = folder.getChildFile("Waves");
    waves.createDirectory();
    const auto archive = waves.getChildFile("Many.hwb");
    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), 9, "Many.sf2",
                     juce::Time(2020, 0, 1, 0, 0));
    juce::FileOutputStream out(archive);
    builder.writeToStream(out, nullptr);
    return archive;
}

void BM_LoadManyDistinctZonesFromAnArchive(benchmark::State& state)
{
    TemporaryHome home;
    const auto file = writeManyDistinctZonesArchive(home.folder, uint32_t(state.range(0)));
    CWaveLoader loader;
    loader.setDataFolder(home.folder);
    scanWaveBanks();
    juce::CriticalSection renderLock;
    PeakMemory memory;
    bool loaded = false;
    for (auto _ : state)
    {
        memory.start();
        loader.loadWave("Many", "Many", 44100, renderLock, false);
        loaded = loader.getWaveSet() != nullptr;
        memory.stop();
        loader.loadWave("Many", "---", 44100, renderLock, false);
    }
    memory.report(state);
    state.SetLabel(std::to_string(file.getSize() >> 10) + " KB archive, "
                   + (loaded ? "loaded" : loader.describeLoadFailure().fromLastOccurrenceOf(": ", false, false)
                                              .toStdString()));
}

// An archive whose one entry is a 200 MB WAV of a quiet tone, deflated.
juce::File writeLargeArchive(const juce::File& folder)
{
    constexpr int64_t kEntryBytes = int64_t(200) << 20;
    const auto raw = folder.getChildFile("big.wav");
    {
        juce::FileOutputStream out(raw);
        const uint32_t dataBytes = uint32_t(kEntryBytes - 44);
        out.write("RIFF", 4);
        out.writeInt(int(dataBytes + 36));
        out.write("WAVEfmt ", 8);
        out.writeInt(16);
        out.writeShort(1);
        out.writeShort(1);
        out.writeInt(44100);
        out.writeInt(88200);
        out.writeShort(2);
        out.writeShort(16);
        out.write("data", 4);
        out.writeInt(int(dataBytes));
        std::vector<int16_t> block(1 << 16);
        for (uint32_t written = 0; written < dataBytes;)
        {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = int16_t(std::lround(3000.0 * std::sin(double(written / 2 + i) * 0.0123)));
            const uint32_t n = std::min<uint32_t>(dataBytes - written, uint32_t(block.size() * 2));
            out.write(block.data(), n);
            written += n;
        }
    }
    const auto archive = folder.getChildFile("Big.hwb");
    {
        juce::ZipFile::Builder builder;
        builder.addFile(raw, 1, "big.wav");
        juce::FileOutputStream out(archive);
        builder.writeToStream(out, nullptr);
    }
    raw.deleteFile();
    return archive;
}

void BM_ReadLargeArchiveEntry(benchmark::State& state)
{
    TemporaryHome home;
    const auto file = writeLargeArchive(home.folder);
    PeakMemory memory;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        memory.start();
        juce::ZipFile archive(file);
        const auto entry = readArchiveEntry(archive, "big.wav");
        if (entry == nullptr)
        {
            state.SkipWithError("the entry was not read");
            return;
        }
        bytes += entry->getSize();
        memory.stop();
    }
    memory.report(state);
    state.SetBytesProcessed(bytes);
}
// A WAV header for frames of the given channels and bits, its data to follow.
void writeWavHeader(juce::OutputStream& out, uint32_t frames, int channels, int bits, bool isFloat)
{
    const uint32_t blockAlign = uint32_t(channels * bits / 8);
    const uint32_t dataBytes = frames * blockAlign;
    out.write("RIFF", 4);
    out.writeInt(int(dataBytes + 36));
    out.write("WAVEfmt ", 8);
    out.writeInt(16);
    out.writeShort(isFloat ? 3 : 1);
    out.writeShort(short(channels));
    out.writeInt(44100);
    out.writeInt(int(44100 * blockAlign));
    out.writeShort(short(blockAlign));
    out.writeShort(short(bits));
    out.write("data", 4);
    out.writeInt(int(dataBytes));
}

// Waves/Big.hwb: the folder bank of a map "three" naming one 16 M-frame 16-bit sample three times
// (192 MB a layer once upsampled), and Waves/Huge.hwb: an archive of one 32-bit float stereo WAV
// of nearly the most frames a wave may have, the largest entry an archive may hold (255.99 MB
// inflated, 128 MB once upsampled).
void writeLargeLayerBanks(const juce::File& home)
{
    const auto waves = home.getChildFile("Waves");
    const auto samples = waves.getChildFile("Big");
    samples.createDirectory();
    waves.getChildFile("Big.hwb").createDirectory();
    constexpr uint32_t kMapFrames = 1u << 24;
    {
        juce::FileOutputStream out(samples.getChildFile("s.wav"));
        writeWavHeader(out, kMapFrames, 1, 16, false);
        std::vector<int16_t> block(1 << 16);
        for (uint32_t written = 0; written < kMapFrames; written += uint32_t(block.size()))
        {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = int16_t(std::lround(3000.0 * std::sin(double(written + i) * 0.0123)));
            out.write(block.data(), block.size() * sizeof(int16_t));
        }
    }
    std::string map = "// quorpad\r\n";
    for (int i = 0; i < 3; ++i)
        map += "<region> sample=s.wav pitch_keycenter=60 lokey=0 hikey=127\r\n";
    waves.getChildFile("Big.hwb").getChildFile("three.sfz").replaceWithText(map);

    const auto raw = home.getChildFile("huge.wav");
    {
        juce::FileOutputStream out(raw);
        constexpr uint32_t kFrames = wavelayout::kMaxFrames - 8;
        writeWavHeader(out, kFrames, 2, 32, true);
        const std::vector<float> silence(2 * 8192, 0.0f);
        for (uint32_t written = 0; written < kFrames; written += 8192)
            out.write(silence.data(), std::min<uint32_t>(kFrames - written, 8192) * 2 * sizeof(float));
    }
    juce::ZipFile::Builder builder;
    builder.addFile(raw, 9, "huge.wav");
    juce::FileOutputStream out(waves.getChildFile("Huge.hwb"));
    builder.writeToStream(out, nullptr);
    out.flush();
    raw.deleteFile();
}

// Four layers sharing one budget, each loading on a thread of its own at once: range(0) = 0 the map
// "Big/three", 1 the archived "Huge/huge". loaded is how many got their set, held_MB what those hold.
void BM_FourLayersLoadTogether(benchmark::State& state)
{
    TemporaryHome home;
    writeLargeLayerBanks(home.folder);
    const bool archived = state.range(0) != 0;
    CWaveLoader first;
    first.setDataFolder(home.folder);
    scanWaveBanks();
    juce::CriticalSection renderLock;
    PeakMemory memory;
    int loaded = 0;
    uint64_t held = 0;
    juce::String refusal;
    for (auto _ : state)
    {
        const auto budget = std::make_shared<SampleMemoryBudget>();
        std::vector<std::unique_ptr<CWaveLoader>> loaders;
        for (int i = 0; i < 4; ++i)
        {
            loaders.push_back(std::make_unique<CWaveLoader>());
            loaders.back()->setDataFolder(home.folder);
            loaders.back()->shareSampleMemory(budget);
        }
        memory.start();
        std::vector<std::thread> threads;
        for (auto& loader : loaders)
            threads.emplace_back([&renderLock, archived, l = loader.get()] {
                l->loadWave(archived ? "Huge" : "Big", archived ? "huge" : "three", 44100, renderLock, false);
            });
        for (auto& t : threads)
            t.join();
        memory.stop();
        loaded = 0;
        held = 0;
        for (const auto& loader : loaders)
            if (const auto* set = loader->getWaveSet())
            {
                ++loaded;
                held += setSampleBytes(*set);
            }
            else
                refusal = loader->describeLoadFailure().fromLastOccurrenceOf(": ", false, false);
    }
    memory.report(state);
    state.counters["loaded"] = double(loaded);
    state.counters["held_MB"] = double(held) / double(1 << 20);
    state.SetLabel(refusal.toStdString());
}
} // namespace

BENCHMARK(BM_LoadLargestInstalledSoundFont)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadManyZonesOfOneSample)
    ->Args({ 65534, 0 })
    ->Args({ 32767, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LoadManyDistinctZonesFromAnArchive)->Arg(900)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadLargeArchiveEntry)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FourLayersLoadTogether)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
