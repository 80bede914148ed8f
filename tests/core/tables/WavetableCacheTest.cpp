// "Cache/Wave.dat" as a crash, a full disk or the user leave it: a damaged file is regenerated and
// rewritten so that the synthesizer sounds; a sound file is used as it is and never rewritten; a
// stamp beside it lets later starts compute the generated tables instead of reading them.

#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/tables/WavetableCacheStamp.h"
#include "core/tables/WavetableCacheWriter.h"
#include "support/CacheWriteFinishCalls.h"
#include "support/EventWait.h"
#include "support/TestHome.h"
#include "support/WavetableFill.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace
{
float* bankLevel(std::vector<float>& image, int bank, int level)
{
    return image.data() + kWaveCycle + size_t(bank) * kWaveBankFloats + size_t(level) * kWaveCycle;
}

std::vector<float> generatedImage()
{
    std::vector<float> image(kWaveImageFloats);
    generateBuiltInWavetables(image.data());
    return image;
}

juce::File cacheFile(const ScopedTestHome& home)
{
    return home.dataFolder().getChildFile("Cache").getChildFile("Wave.dat");
}

// A FIFO made in the cache file's place, opened for reading without blocking; -1 when it cannot be.
int openFifoAsCacheFile(const ScopedTestHome& home)
{
    const auto file = cacheFile(home);
    file.getParentDirectory().createDirectory();
    if (::mkfifo(file.getFullPathName().toRawUTF8(), 0600) != 0)
        return -1;
    return ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
}

// Reads up to want bytes from the non-blocking FIFO fd into to, as the writer lets them through.
// Returns how many were read: fewer only when the writer hung.
size_t readFromFifo(int fd, void* to, size_t want)
{
    size_t got = 0;
    waitUntil([&] {
        ssize_t n = 0;
        while (got < want && (n = ::read(fd, static_cast<char*>(to) + got, want - got)) > 0)
            got += size_t(n);
        return got == want;
    });
    return got;
}

void writeImage(const juce::File& file, const std::vector<float>& image)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithData(image.data(), size_t(kWaveDatSize)));
}

std::vector<float> fileImage(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    if (bytes.getSize() != size_t(kWaveDatSize))
        return {};
    std::vector<float> image(kWaveImageFloats);
    std::memcpy(image.data(), bytes.getData(), bytes.getSize());
    return image;
}

bool imageIs(const std::vector<float>& expected)
{
    std::vector<float> flat(kWaveImageFloats);
    copyToFlat(builtInWavetables(), flat.data());
    return std::memcmp(flat.data(), expected.data(), size_t(kWaveDatSize)) == 0;
}

// Device, inode and times: a rewrite through a temporary changes them.
struct FileIdentity
{
    dev_t device;
    ino_t inode;
    timespec modified, changed;
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity identityOf(const juce::File& file)
{
    struct stat info {};
    ::stat(file.getFullPathName().toRawUTF8(), &info);
    return { info.st_dev, info.st_ino, info.st_mtim, info.st_ctim };
}

// The default program's first note, through a processor built as a host builds one.
float peakOfANote()
{
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth.prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), 512);
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        synth.processBlock(buffer, midi);
        peak = std::max(peak, buffer.getMagnitude(0, 0, 512));
    }
    return peak;
}

// Starting again in the same home: a new process finds only the files.
void restartProcess()
{
    resetProcessWideForTesting();
    clearBuiltInWavetablesForTesting();
}
} // namespace

TEST(WavetableCache, ADamagedCacheIsRegeneratedSoundsAndIsRewritten)
{
    const auto generated = generatedImage();
    ASSERT_TRUE(isPlausibleWavetableImage(generated.data()));
    struct Case
    {
        const char* what;
        std::function<void(std::vector<float>&)> damage;
    };
    const Case cases[] = {
        { "all zeros", [](auto& image) { std::fill(image.begin(), image.end(), 0.0f); } },
        { "all 1e-40", [](auto& image) { std::fill(image.begin(), image.end(), 1e-40f); } },
        { "one level zeroed", [](auto& image) { std::fill_n(bankLevel(image, 2, 700), kWaveCycle, 0.0f); } },
        { "half a level zeroed", [](auto& image) { std::fill_n(bankLevel(image, 1, 3), kWaveCycle / 2, 0.0f); } },
        { "one level of denormals", [](auto& image) { std::fill_n(bankLevel(image, 0, 1023), kWaveCycle, 1e-40f); } },
        { "the single cycle zeroed", [](auto& image) { std::fill_n(image.begin(), kWaveCycle, 0.0f); } },
        { "one denormal", [](auto& image) { bankLevel(image, 3, 1)[5] = -3e-39f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedTestHome home;
        auto damaged = generated;
        c.damage(damaged);
        writeImage(cacheFile(home), damaged);

        EXPECT_GT(peakOfANote(), 0.05f);
        EXPECT_TRUE(imageIs(generated));
        EXPECT_TRUE(fileImage(cacheFile(home)) == generated);
    }
}

TEST(WavetableCache, ASoundFileIsUsedAsItIsAndNeverRewritten)
{
    // Tables of the user's own: the sawtooth bank at half level, a mark in a level that is never read.
    auto ownImage = generatedImage();
    for (int level = 0; level < kWaveLevels; ++level)
        for (int n = 0; n < kWaveCycle; ++n)
            bankLevel(ownImage, 2, level)[n] *= 0.5f;
    bankLevel(ownImage, 1, 0)[17] = 0.25f;
    const auto& own = ownImage;
    const auto generated = generatedImage();

    for (const auto* content : { &generated, &own })
    {
        SCOPED_TRACE(content == &own ? "own tables" : "generated tables");
        ScopedTestHome home;
        writeImage(cacheFile(home), *content);
        const auto before = identityOf(cacheFile(home));
        // The first start reads the file and stamps it; later ones use the stamp.
        for (int start = 0; start < 3; ++start)
        {
            SCOPED_TRACE(start);
            restartProcess();
            EXPECT_GT(peakOfANote(), 0.05f);
            EXPECT_TRUE(imageIs(*content));
            EXPECT_TRUE(identityOf(cacheFile(home)) == before);
        }
        EXPECT_TRUE(fileImage(cacheFile(home)) == *content);
    }
}

TEST(WavetableCache, TheStampSparesReadingOnlyWhileTheFileIsUnchanged)
{
    ScopedTestHome home;
    const auto file = cacheFile(home);
    const auto generated = generatedImage();

    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::generatedWriting);
    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::readFromFile);
    restartProcess();
    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::computedForStampedFile);
    EXPECT_TRUE(imageIs(generated));

    // Zeroed in place with its modification time put back: the change time still tells.
    const auto modified = file.getLastModificationTime();
    {
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        out.setPosition(0);
        std::vector<char> zeros(size_t(kWaveDatSize), 0);
        out.write(zeros.data(), zeros.size());
    }
    file.setLastModificationTime(modified);
    restartProcess();
    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::generatedWriting);
    EXPECT_TRUE(imageIs(generated));
    EXPECT_TRUE(fileImage(file) == generated);

    // A stamp that is not one, or names another file, is passed over.
    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::readFromFile);
    for (const auto& bytes : { juce::String("short"), juce::String::repeatedString("x", 72) })
    {
        ASSERT_TRUE(wavetableStampFile(file).replaceWithText(bytes));
        restartProcess();
        EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::readFromFile);
        EXPECT_TRUE(imageIs(generated));
    }
    auto stamp = readWavetableStamp(file);
    ASSERT_TRUE(stamp.has_value());
    stamp->inode += 1;
    ASSERT_TRUE(writeWavetableStamp(file, *stamp));
    restartProcess();
    EXPECT_EQ(fillBuiltInWavetablesAndWait(file), WavetableSource::readFromFile);
}

// A first start does not wait for 32 MiB to reach the disk: the processor is built and plays while
// the cache is written. A FIFO in the file's place, whose reader takes nothing until the processor
// has played, holds the write back.
TEST(WavetableCache, AFirstStartPlaysBeforeTheCacheIsWritten)
{
    ScopedTestHome home;
    const int fd = openFifoAsCacheFile(home);
    ASSERT_GE(fd, 0);

    std::unique_ptr<CHalvexa> synth;
    float peak = 0.0f;
    auto built = std::async(std::launch::async, [&] {
        synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        synth->prepareToPlay(44100.0, 512);
        juce::AudioBuffer<float> buffer(synth->getTotalNumOutputChannels(), 512);
        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
            synth->processBlock(buffer, midi);
            peak = std::max(peak, buffer.getMagnitude(0, 0, 512));
        }
    });
    EXPECT_EQ(built.wait_for(kHangDeadline), std::future_status::ready) << "the processor waited for the write";

    // Reading lets the write go on (and ends a construction that waited for it).
    std::vector<float> written(kWaveImageFloats);
    const size_t want = size_t(kWaveDatSize);
    const size_t got = readFromFifo(fd, written.data(), want);
    ::close(fd);
    built.get();
    EXPECT_GT(peak, 0.05f);
    EXPECT_TRUE(finishWavetableCacheWrite());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(written == generatedImage());
    synth.reset();
}

// A host may unload the plug-in once its last processor is gone, so that processor finishes a cache
// write still running the plug-in's code; one that is not the last leaves the write running. A
// FIFO in the file's place holds the write back until the test reads it, which it does once the
// last processor has asked for the write to finish: that processor cannot be gone before.
TEST(WavetableCache, TheLastProcessorToGoFinishesTheCacheWrite)
{
    ScopedTestHome home;
    const int fd = openFifoAsCacheFile(home);
    ASSERT_GE(fd, 0);

    std::unique_ptr<CHalvexa> second;
    int finishesAskedByTheFirst = -1;
    auto built = std::async(std::launch::async, [&] {
        auto first = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        second = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        // Not the last: gone at once, the write still held back.
        const int before = cacheWriteFinishCalls();
        first.reset();
        finishesAskedByTheFirst = cacheWriteFinishCalls() - before;
    });
    ASSERT_EQ(built.wait_for(kHangDeadline), std::future_status::ready) << "the first processor waited for the write";
    built.get();
    EXPECT_EQ(finishesAskedByTheFirst, 0);

    const int before = cacheWriteFinishCalls();
    std::atomic<bool> gone { false };
    auto destroyed = std::async(std::launch::async, [&] {
        second.reset();
        gone = true;
    });
    ASSERT_TRUE(waitUntil([&] { return gone || cacheWriteFinishCalls() > before; }));
    EXPECT_FALSE(gone) << "the last processor went without finishing the write";

    std::vector<float> written(kWaveImageFloats);
    const size_t want = size_t(kWaveDatSize);
    const size_t got = readFromFifo(fd, written.data(), want);
    ::close(fd);
    ASSERT_EQ(destroyed.wait_for(kHangDeadline), std::future_status::ready);
    destroyed.get();
    EXPECT_EQ(got, want);
    EXPECT_TRUE(written == generatedImage());
}
