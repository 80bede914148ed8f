// FIFOs where a wave loader expects files: every file a loader opens (bank archive, SoundFont, a
// folder bank's WAV and sample map, a sample a map names, the PAD cache's map) is opened only when it
// is a regular file, without blocking, so the load fails at once and says why.
#include "PadTestKit.h"
#include "WaveBankFiles.h"
#include "support/ReturnsAtOnce.h"
#include "support/TestHome.h"
#include "waves/CWaveLoader.h"
#include "waves/WaveBankList.h"
#include "waves/pad/PadCache.h"
#include "waves/pad/PadRenderer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wavebank;

namespace
{
void makeFifo(const juce::File& file)
{
    // The FIFO is made with mode 0600. A failed mkfifo stops the test with the path in the
    // message.
    file.getParentDirectory().createDirectory();
    ASSERT_EQ(::mkfifo(file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
}
} // namespace

TEST(BankFifos, ALoadFromAFifoFailsAtOnceWithTheReason)
{
    ScopedTestHome home;
    const auto waves = home.dataFolder().getChildFile("Waves");
    // The map names s.wav, which the sample-missing row expects to fail.
    const std::string map = "// quorpad\r\n<region> sample=s.wav pitch_keycenter=60 lokey=0 hikey=127\r\n";
    write(waves.getChildFile("Dir.hwb").getChildFile("n.sfz"), riff::Bytes(map.begin(), map.end()));
    // fine.wav is a regular file beside the FIFOs. Its row checks that they do not spoil a good
    // load.
    write(waves.getChildFile("Dir.hwb").getChildFile("fine.wav"), sineCycle(100));
    makeFifo(waves.getChildFile("Fifo.hwb"));
    makeFifo(waves.getChildFile("Font.sf2"));
    makeFifo(waves.getChildFile("Dir.hwb").getChildFile("w.wav"));
    makeFifo(waves.getChildFile("Dir.hwb").getChildFile("m.sfz"));
    makeFifo(waves.getChildFile("Dir").getChildFile("s.wav"));
    CWaveLoader loader;
    loader.setDataFolder(home.dataFolder());
    // The banks are scanned only after every FIFO and file exists, so the scan sees them.
    scanWaveBanks();
    juce::CriticalSection renderLock;

    using E = WaveLoadError;
    const struct { const char* what; const char* bank; const char* wave; E why; const char* source; } rows[] = {
        { "an archive bank", "Fifo", "w", E::fileMissing, "Waves/Fifo.hwb" },
        { "a SoundFont bank", "Font", "One", E::fileMissing, "Waves/Font.sf2" },
        { "a WAV of a folder bank", "Dir", "w", E::fileMissing, "Dir.hwb/w.wav" },
        { "a sample map of a folder bank", "Dir", "m", E::fileMissing, "Dir.hwb/m.sfz" },
        { "a sample a map names", "Dir", "n", E::sampleMissing, "Dir.hwb/n.sfz" },
        { "a wave beside them", "Dir", "fine", E::none, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A FIFO with no writer blocks an ordinary open for reading, so a loader that opened one
        // without checking would hang here.
        expectReturnsAtOnce(row.what, [&] { loader.loadWave(row.bank, row.wave, 44100, renderLock, false); });
        EXPECT_EQ(int(loader.getLoadError()), int(row.why)) << loader.describeLoadFailure();
        // A non-empty wave set is expected only from the row with no error.
        EXPECT_EQ(loader.getWaveSet() != nullptr && !loader.getWaveSet()->waves.empty(), row.why == E::none);
        if (row.why == E::none)
            continue;
        const auto text = loader.describeLoadFailure();
        EXPECT_TRUE(text.contains(row.source)) << text;
        // The failure text names the source path and ends with ": " followed by the error's own
        // description.
        EXPECT_TRUE(text.endsWith(juce::String(": ") + describeWaveLoadError(row.why))) << text;
    }
}

TEST(BankFifos, AFifoInThePadCachesMapIsRenderedOverAtOnce)
{
    ScopedTestHome home;
    const auto bank = padCacheRoot(home.dataFolder(), true).getChildFile("Bank");
    // The FIFO sits where the PAD cache keeps a set's map.
    makeFifo(bank.getChildFile("Pad").getChildFile("ps.sfz"));
    int renders = 0;
    std::unique_ptr<CWaveSet> set;
    expectReturnsAtOnce("a PAD load", [&] {
        // Each call to the renderer counts itself and uses the count as its seed.
        set = loadPadWaves(padkit::sourceFrom(padkit::sineCycle()), bank, "Pad", true,
                           [&renders](const juce::File& folder, const Wave& source, bool eco) {
                               return renderPadSet(folder, source, eco, uint32_t(++renders));
                           });
    });
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->waves.size(), 1u);
    // One render shows the FIFO map was treated as no cached set and a new one was rendered over
    // it, without opening the FIFO.
    EXPECT_EQ(renders, 1);
}
