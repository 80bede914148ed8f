// The SoundFont 2 instrument reader: zones, global zones, generators, and records that lie.
#include "RiffBuilder.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"
#include "waves/SoundFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace riff;

namespace
{
// One instrument over two samples of 1,000 frames; zones are given as generator lists.
SoundFont twoSampleFont(const std::vector<std::vector<Generator>>& zones)
{
    // Builds the font the reader tests edit: sample A is frames 0 to 1000 looping 100 to 300 at
    // 44,100 Hz with root key 60, sample B is frames 1050 to 2050 looping 1100 to 1500 at 22,050
    // Hz with root key 72, and the 2,100 frames of data leave 50 spare frames after each.
    SoundFont sf;
    sf.data.assign(2100, 0);
    // A ramp of step 97 wrapped into -10000 to 9999, so neighbouring frames always differ and data
    // read from a wrong offset shows in a comparison.
    for (size_t i = 0; i < sf.data.size(); ++i)
        sf.data[i] = int16_t((int(i) * 97) % 20000 - 10000);
    // The closing "EOI" record's bag index marks where Lead's zones end, so Lead owns bags 0 to
    // zones.size() - 1.
    sf.instruments = { { "Lead", 0 }, { "EOI", uint16_t(zones.size()) } };
    for (const auto& zone : zones)
    {
        // Each zone's bag records where its generators start in the shared list; the zone's
        // generators run up to the next bag's index.
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        sf.generators.insert(sf.generators.end(), zone.begin(), zone.end());
    }
    // One more bag gives the last zone's generators their end index.
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    sf.samples = { { "A", 0, 1000, 100, 300, 44100, 60 }, { "B", 1050, 2050, 1100, 1500, 22050, 72 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    return sf;
}

// Loads one instrument from bytes held in memory; result and why are optional out-parameters, so
// callers that only look at the waves can leave them null.
std::unique_ptr<CWaveSet> load(const Bytes& b, int instrument = 0, bool* result = nullptr, WaveLoadError* why = nullptr)
{
    CMemoryInputStream s(b.data(), b.size());
    auto set = std::make_unique<CWaveSet>();
    const bool ok = set->loadSoundFont(s, instrument, why);
    if (result != nullptr)
        *result = ok;
    return set;
}

Generator sample(uint16_t id) { return { sfSampleId, id }; }
} // namespace

TEST(SoundFontReader, ZonesBecomeWavesWithTheirSampleData)
{
    const auto sf = twoSampleFont({ { sample(0) }, { sample(1) } });
    bool ok = false;
    const auto set = load(sf.build(), 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(set->waves.size(), 2u);
    const Wave& a = *set->waves[0];
    // 1,000 file frames come out as 2,000 because the reader upsamples each sample by two, while
    // sampleRate keeps the file's rate.
    EXPECT_EQ(a.numFrames, 2000u);
    EXPECT_EQ(a.sampleRate, 44100u);
    EXPECT_EQ(a.smplHeader.rootKey, 60);
    EXPECT_EQ(a.keyRange, wavelayout::kAllKeys);  // no key-range generator: every key
    EXPECT_TRUE(a.holdsKey(0) && a.holdsKey(127));
    EXPECT_FALSE(a.hasLoop());
    EXPECT_FLOAT_EQ(a.pitchFactor, 1.0f);
    EXPECT_FLOAT_EQ(a.gain, 1.0f);
    EXPECT_EQ(set->waves[1]->smplHeader.rootKey, 72);
    EXPECT_EQ(set->waves[1]->sampleRate, 22050u);
    // The samples are the file's, upsampled: compare sample B's data with a wave built from it.
    Wave reference;
    // The reference goes through the same path as a lone WAV: raw frames copied in, then
    // upsample2x, so a wrong start offset or a skipped upsample fails the comparison.
    ASSERT_TRUE(reference.allocateRawSamples(1000));
    std::copy(sf.data.begin() + 1050, sf.data.begin() + 2050, reference.rawData());
    ASSERT_TRUE(reference.upsample2x(1000));
    for (uint32_t i = 0; i < 2000; ++i)
        ASSERT_EQ(set->waves[1]->samples[i], reference.samples[i]) << i;
}

TEST(SoundFontReader, GeneratorsOfTheTable)
{
    // Worked values for the tuning and gain rows: a coarse tune of 12 semitones doubles the pitch
    // factor, 24 makes it 4; -1 semitone plus 50 cents is -50 cents; attenuation 200 gives a gain
    // of 0.1; 0x8000 read as a signed amount must still leave a finite gain of at most 1.
    struct Row { const char* what; std::vector<std::vector<Generator>> zones; std::function<void(const CWaveSet&)> check; };
    // Loop points come out in doubled frames: A's 100 to 300 becomes 200 to 600, B's 1100 to 1500,
    // taken from its start at 1050, becomes 100 to 900, and offsets of -20 and +30 give 80 to 330,
    // doubled to 160 to 660. A ends at frame 1000, so an end offset of 700 reaches it exactly and
    // loops, while 701 or any coarse offset passes it and the loop is dropped.
    const Row rows[] = {
        { "global coarse tune", { { { sfCoarseTune, 12 } }, { sample(0) }, { sample(1) } },
          [](const CWaveSet& s) { ASSERT_EQ(s.waves.size(), 2u); for (auto& w : s.waves) EXPECT_FLOAT_EQ(w->pitchFactor, 2.0f); } },
        { "fine and coarse tune", { { { sfCoarseTune, uint16_t(-1) }, { sfFineTune, 50 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_NEAR(s.waves[0]->pitchFactor, std::pow(2.0f, -50.0f / 1200.0f), 1e-6f); } },
        { "key range", { { { sfKeyRange, 60 | 72 << 8 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_EQ(s.waves[0]->lowestKey(), 60); EXPECT_EQ(s.waves[0]->highestKey(), 72);
                                  // The amount packs the low key in its low byte and the high key
                                  // in its high byte; the range is inclusive at both ends.
                                  EXPECT_FALSE(s.waves[0]->holdsKey(59)); EXPECT_TRUE(s.waves[0]->holdsKey(72)); EXPECT_FALSE(s.waves[0]->holdsKey(73)); } },
        { "reversed key range", { { { sfKeyRange, 72 | 60 << 8 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_EQ(s.waves[0]->lowestKey(), 60); EXPECT_EQ(s.waves[0]->highestKey(), 72); } },
        { "attenuation", { { { sfInitialAttenuation, 200 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_NEAR(s.waves[0]->gain, 0.1f, 1e-6f); } },
        { "hostile attenuation", { { { sfInitialAttenuation, 0x8000 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_TRUE(std::isfinite(s.waves[0]->gain)); EXPECT_LE(s.waves[0]->gain, 1.0f); } },
        { "root key override", { { { sfOverridingRootKey, 0x0145 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_EQ(s.waves[0]->smplHeader.rootKey, 0x45); } },
        { "mode 1 loops", { { { sfSampleModes, 1 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_TRUE(s.waves[0]->hasLoop()); EXPECT_EQ(s.waves[0]->firstLoop.loopStart, 200); EXPECT_EQ(s.waves[0]->firstLoop.loopEnd, 600);
                                  // A loop that fits leaves the set's note at none; only a dropped
                                  // loop sets loopDropped.
                                  EXPECT_EQ(s.loadNote(), WaveLoadNote::none); } },
        { "mode 3 loops", { { { sfSampleModes, 3 }, sample(1) } },
          [](const CWaveSet& s) { EXPECT_TRUE(s.waves[0]->hasLoop()); EXPECT_EQ(s.waves[0]->firstLoop.loopStart, 100); EXPECT_EQ(s.waves[0]->firstLoop.loopEnd, 900); } },
        { "mode 0 is one-shot", { { { sfSampleModes, 0 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_FALSE(s.waves[0]->hasLoop()); EXPECT_EQ(s.loadNote(), WaveLoadNote::none); } },
        { "mode 0 with a loop past the data is one-shot, nothing dropped", { { { sfEndLoopAddrsCoarseOffset, 1 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_FALSE(s.waves[0]->hasLoop()); EXPECT_EQ(s.loadNote(), WaveLoadNote::none); } },
        { "loop offsets", { { { sfSampleModes, 1 }, { sfStartLoopAddrsOffset, uint16_t(-20) }, { sfEndLoopAddrsOffset, 30 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_EQ(s.waves[0]->firstLoop.loopStart, 160); EXPECT_EQ(s.waves[0]->firstLoop.loopEnd, 660); } },
        // A loop the sample cannot hold is dropped, and the load says so.
        { "coarse loop offsets past the data play once", { { { sfSampleModes, 1 }, { sfEndLoopAddrsCoarseOffset, 1 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_FALSE(s.waves[0]->hasLoop()); EXPECT_EQ(s.loadNote(), WaveLoadNote::loopDropped); } },
        { "loop end one past the data plays once", { { { sfSampleModes, 1 }, { sfEndLoopAddrsOffset, 701 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_FALSE(s.waves[0]->hasLoop()); EXPECT_EQ(s.loadNote(), WaveLoadNote::loopDropped); } },
        { "loop end at the data's end loops", { { { sfSampleModes, 1 }, { sfEndLoopAddrsOffset, 700 }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_TRUE(s.waves[0]->hasLoop()); EXPECT_EQ(s.waves[0]->firstLoop.loopEnd, 2000); EXPECT_EQ(s.loadNote(), WaveLoadNote::none); } },
        { "negative coarse loop start plays once", { { { sfSampleModes, 1 }, { sfStartLoopAddrsCoarseOffset, uint16_t(-1) }, sample(0) } },
          [](const CWaveSet& s) { EXPECT_FALSE(s.waves[0]->hasLoop()); EXPECT_EQ(s.loadNote(), WaveLoadNote::loopDropped); } },
        { "one zone's loop dropped, the other's kept", { { { sfSampleModes, 1 }, sample(0) }, { { sfSampleModes, 1 }, { sfEndLoopAddrsCoarseOffset, 1 }, sample(1) } },
          [](const CWaveSet& s) { ASSERT_EQ(s.waves.size(), 2u); EXPECT_TRUE(s.waves[0]->hasLoop()); EXPECT_FALSE(s.waves[1]->hasLoop());
                                  // One zone's dropped loop is enough to set the set's note,
                                  // though the other zone keeps its loop.
                                  EXPECT_EQ(s.loadNote(), WaveLoadNote::loopDropped); } },
        { "later sample-less zone sets the rest", { { sample(0) }, { { sfCoarseTune, 24 } }, { sample(1) } },
          [](const CWaveSet& s) { ASSERT_EQ(s.waves.size(), 2u); EXPECT_FLOAT_EQ(s.waves[0]->pitchFactor, 1.0f); EXPECT_FLOAT_EQ(s.waves[1]->pitchFactor, 4.0f); } },
        { "unknown operators are ignored", { { { 8, 1234 }, { 17, 500 }, sample(0) } },
          [](const CWaveSet& s) { ASSERT_EQ(s.waves.size(), 1u); EXPECT_FLOAT_EQ(s.waves[0]->gain, 1.0f); } },
    };
    // Each row must load with ok and at least one wave before its check runs, so the checks can
    // index wave 0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        bool ok = false;
        const auto set = load(twoSampleFont(row.zones).build(), 0, &ok);
        EXPECT_TRUE(ok);
        ASSERT_FALSE(set->waves.empty());
        row.check(*set);
    }
}

TEST(SoundFontReader, RecordsThatLieLoadNothingWrong)
{
    using E = WaveLoadError;
    // A sample longer than a wave may be, whether its data is there or not.
    constexpr uint32_t kTooLong = wavelayout::kMaxFrames + 1;
    // Each row edits records of the two-sample font; waves is how many come through, ok what
    // loadSoundFont returns and why the reason it reports. A zone whose record lies is skipped
    // while the other still loads with none; only when no zone is left is a reason given, tooLarge
    // when a sample was too long even if the other was ROM, otherwise noSamples.
    struct Row { const char* what; std::function<void(SoundFont&)> edit; size_t waves; bool ok; E why; };
    // For the index rows, an EOI bag of 60000 still yields both zones, a first bag past the
    // records yields none, and generator indexes of 40000 and 50000 leave one wave.
    const Row rows[] = {
        { "sample id past the headers", [](SoundFont& f) { f.generators[0].amount = 7; }, 1, true, E::none },
        { "end before start", [](SoundFont& f) { f.samples[0].end = 10; f.samples[0].start = 900; }, 1, true, E::none },
        { "end past the sample data", [](SoundFont& f) { f.samples[0].end = 5000000; }, 1, true, E::none },
        { "start near 2^32", [](SoundFont& f) { f.samples[0].start = 0xFFFFFFF0u; f.samples[0].end = 0xFFFFFFFFu; }, 1, true, E::none },
        { "rate 0", [](SoundFont& f) { f.samples[0].rate = 0; }, 1, true, E::none },
        { "ROM sample", [](SoundFont& f) { f.samples[0].type = 0x8001; }, 1, true, E::none },
        { "compressed sample", [](SoundFont& f) { f.samples[0].type = 0x0011; }, 1, true, E::none },
        { "one sample too long", [=](SoundFont& f) { f.samples[0].end = kTooLong; }, 1, true, E::none },
        { "both samples ROM", [](SoundFont& f) { f.samples[0].type = f.samples[1].type = 0x8001; }, 0, true, E::noSamples },
        { "one sample too long, the other ROM", [=](SoundFont& f) { f.samples[0].end = kTooLong; f.samples[1].type = 0x8001; }, 0, true, E::tooLarge },
        { "both samples too long", [=](SoundFont& f) { f.samples[0].end = kTooLong; f.samples[1].end = 1050 + kTooLong; }, 0, true, E::tooLarge },
        { "bag index past the bags", [](SoundFont& f) { f.instruments[1].bag = 60000; }, 2, true, E::none },
        { "first bag past the bags", [](SoundFont& f) { f.instruments[0].bag = 50000; f.instruments[1].bag = 60000; }, 0, true, E::noSamples },
        { "generator index past the generators", [](SoundFont& f) { f.bags[1].generator = 40000; f.bags[2].generator = 50000; }, 1, true, E::none },
        { "no closing instrument", [](SoundFont& f) { f.instruments.pop_back(); }, 0, true, E::noSamples },
        { "no pdta", [](SoundFont& f) { f.withPdta = false; }, 0, true, E::noSamples },
        { "no sample data", [](SoundFont& f) { f.data.clear(); }, 0, true, E::noSamples },
        { "not a SoundFont", [](SoundFont& f) { f.instruments.clear(); }, 0, false, E::notSoundFont },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto sf = twoSampleFont({ { sample(0) }, { sample(1) } });
        row.edit(sf);
        bool ok = false;
        // why starts as damaged, which no row expects, so every row checks that the reader writes
        // its own reason.
        E why = E::damaged;
        // Editing records cannot make a file that is not a SoundFont, so that row replaces the
        // whole file with a RIFF form of another type.
        const auto bytes = row.why == E::notSoundFont ? file("sfbX", {}) : sf.build();
        const auto set = load(bytes, 0, &ok, &why);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(set->waves.size(), row.waves);
        EXPECT_EQ(int(why), int(row.why)) << describeWaveLoadError(why);
    }
    // Instrument indexes outside the list.
    const auto b = twoSampleFont({ { sample(0) } }).build();
    // Only Lead is listed and index 1 is the closing record, so each of these indexes loads no
    // waves, yet each still counts as a successful read.
    for (int index : { -1, 1, 2, 1000 })
    {
        bool ok = false;
        EXPECT_TRUE(load(b, index, &ok)->waves.empty()) << index;
        EXPECT_TRUE(ok);
    }
    // Not a SoundFont.
    bool ok = true;
    EXPECT_TRUE(load(file("sfbX", {}), 0, &ok)->waves.empty());
    // Only a file that is not a SoundFont makes the load return false.
    EXPECT_FALSE(ok);
}

TEST(SoundFontReader, TruncatedFilesAndLyingChunkSizesEndCleanly)
{
    const auto whole = twoSampleFont({ { sample(0) }, { sample(1) } }).build();
    // Every seventh prefix of the file, from empty up, must load without producing more than the
    // two zones the whole file holds.
    for (size_t cut = 0; cut < whole.size(); cut += 7)
    {
        const Bytes b(whole.begin(), whole.begin() + int64_t(cut));
        const auto set = load(b);
        EXPECT_LE(set->waves.size(), 2u);
    }
    // A shdr chunk claiming far more records than the file holds.
    Bytes b = whole;
    // The four bytes after the chunk id are its little-endian size, here set to 0x7FFFFFF0; both
    // zones must still come through.
    const auto pos = std::search(b.begin(), b.end(), std::begin("shdr"), std::begin("shdr") + 4) - b.begin();
    b[size_t(pos) + 4] = 0xF0;
    b[size_t(pos) + 5] = 0xFF;
    b[size_t(pos) + 6] = 0xFF;
    b[size_t(pos) + 7] = 0x7F;
    EXPECT_EQ(load(b)->waves.size(), 2u);
}

TEST(SoundFontReader, CountsInstruments)
{
    auto sf = twoSampleFont({ { sample(0) } });
    // Four records, the last closing the list, so three instruments; One and Two both start at bag
    // 0, so One has no zones.
    sf.instruments = { { "One", 0 }, { "Two", 0 }, { "Three", 1 }, { "EOI", 1 } };
    const auto b = sf.build();
    CMemoryInputStream s(b.data(), b.size());
    EXPECT_EQ(countSoundFontInstruments(s), 3);
    // Four bytes of a RIFF id with nothing after them count as no instruments.
    CMemoryInputStream junk("RIFF", 4);
    EXPECT_EQ(countSoundFontInstruments(junk), 0);
}

TEST(SoundFontReader, ZonesPlayingOneSampleWithOneLoopShareItsData)
{
    // Looped zones of sample A, some moving the loop start, a one-shot zone of A, a zone of B, and a
    // looped zone of a second header naming A's frames.
    std::vector<std::vector<Generator>> zones;
    // Zones 999, 1999 and 2999 move the loop start by 1, 2 and 3 frames; the other 2,997 keep A's
    // own loop.
    for (int z = 0; z < 3000; ++z)
        zones.push_back({ { sfSampleModes, 1 }, { sfStartLoopAddrsOffset, uint16_t(z % 1000 == 999 ? z / 1000 + 1 : 0) },
                          sample(0) });
    // Zone 3000 plays A once, 3001 loops B, and 3002 loops through header 2.
    zones.push_back({ sample(0) });
    zones.push_back({ { sfSampleModes, 1 }, sample(1) });
    zones.push_back({ { sfSampleModes, 1 }, sample(2) });
    const auto font = [](const std::vector<std::vector<Generator>>& z) {
        auto sf = twoSampleFont(z);
        // The copy of A's header goes in at index 2, before the EOS record, so sample(2) names A's
        // frames under a second header.
        sf.samples.insert(sf.samples.begin() + 2, sf.samples[0]);
        return sf.build();
    };
    const auto set = load(font(zones));
    ASSERT_EQ(set->waves.size(), zones.size());

    std::map<const int16_t*, int> users;
    for (const auto& w : set->waves)
        ++users[w->samples.get()];
    EXPECT_EQ(users.size(), 6u);  // the common loop, three moved loops, the one-shot zone and B
    // The 2,997 unmoved zones plus zone 3002 share the common loop's data: 2,998 users.
    EXPECT_EQ(users[set->waves[0]->samples.get()], 2998);
    EXPECT_EQ(set->waves.back()->samples.get(), set->waves[0]->samples.get());
    // Each wave's data is what the zone would get alone.
    for (size_t z : { size_t(0), size_t(998), size_t(999), size_t(2999), size_t(3000), size_t(3001), size_t(3002) })
    {
        SCOPED_TRACE(z);
        const auto alone = load(font({ zones[z] }));
        ASSERT_EQ(alone->waves.size(), 1u);
        const Wave& a = *alone->waves[0];
        const Wave& w = *set->waves[z];
        ASSERT_EQ(w.numFrames, a.numFrames);
        EXPECT_EQ(w.firstLoop.loopStart, a.firstLoop.loopStart);
        // The comparison runs kSpareSamples past the frames, so shared data carries the same tail
        // a lone zone gets.
        EXPECT_TRUE(std::equal(w.samples.get(), w.samples.get() + w.numFrames + Wave::kSpareSamples, a.samples.get()));
    }
}

TEST(SoundFontReader, AnInstrumentOfAsManyZonesAsTheRecordsIndexHoldsOneCopyOfItsSample)
{
    // A global zone makes every zone loop; the other 65,533 zones name sample A.
    SoundFont sf = twoSampleFont({});
    // Bag 0 holds only the sample mode, so it is the global zone; bags 1 to 65,533 each hold one
    // sample generator.
    sf.bags = { { 0 } };
    sf.generators = { { sfSampleModes, 1 } };
    for (uint16_t z = 1; z < 65534; ++z)
    {
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        sf.generators.push_back(sample(0));
    }
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    // The closing bag makes 65,535 bags, and the EOI record points at the last one, index 65,534,
    // just under the largest 16-bit value.
    sf.instruments = { { "Many", 0 }, { "EOI", uint16_t(sf.bags.size() - 1) } };
    const auto set = load(sf.build());
    ASSERT_EQ(set->waves.size(), 65533u);
    for (const auto& w : set->waves)
        ASSERT_EQ(w->samples.get(), set->waves[0]->samples.get());
    // The global zone's loop reaches the last zone as well.
    EXPECT_TRUE(set->waves.back()->hasLoop());
}

TEST(SoundFontReader, AnInstrumentWhoseDataWouldPassTheCapIsRefusedWhole)
{
    // One sample of 2^20 frames (4 MB once upsampled) played with more different loops than the
    // cap holds: nothing is read and the set says why.
    constexpr uint32_t kFrames = 1u << 20;
    // Each zone with its own loop needs its own upsampled copy: 2^20 frames doubled, at two bytes
    // a sample, is 4 MB, so this is one zone more than the cap has room for.
    const uint64_t loops = kMaxSoundFontInstrumentBytes / (uint64_t(kFrames) * 4) + 1;
    SoundFont sf;
    // The 46 frames after the sample are the spare frames a font keeps after each sample.
    sf.data.assign(kFrames + 46, 100);
    sf.instruments = { { "Big", 0 }, { "EOI", uint16_t(loops) } };
    for (uint64_t z = 0; z < loops; ++z)
    {
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        sf.generators.push_back({ sfSampleModes, 1 });
        // Zone z moves the loop start by z frames, so no two zones share a loop.
        sf.generators.push_back({ sfStartLoopAddrsOffset, uint16_t(z) });
        sf.generators.push_back(sample(0));
    }
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    sf.samples = { { "Long", 0, kFrames, 1000, kFrames - 100, 44100, 60 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    const auto bytes = sf.build();
    CMemoryInputStream s(bytes.data(), bytes.size());
    CWaveSet set;
    WaveLoadError why = WaveLoadError::none;
    // The whole instrument is refused before any data is read, so not even the zones that fit make
    // waves.
    EXPECT_FALSE(set.loadSoundFont(s, 0, &why));
    EXPECT_TRUE(set.waves.empty());
    EXPECT_EQ(why, WaveLoadError::tooLarge);
    EXPECT_TRUE(set.loadError.contains("MB")) << set.loadError;

    // The same zones over one loop share one copy and load.
    for (size_t g = 1; g < sf.generators.size(); g += 3)
        sf.generators[g].amount = 0;
    const auto shared = sf.build();
    CMemoryInputStream again(shared.data(), shared.size());
    // The same set object loads again: a load that succeeds leaves no loadError behind from the
    // refused one.
    EXPECT_TRUE(set.loadSoundFont(again, 0));
    EXPECT_EQ(set.waves.size(), loops);
    EXPECT_TRUE(set.loadError.isEmpty());
}

TEST(SoundFontReader, InstrumentsLoadFromOneReadingOfTheFile)
{
    // Three instruments: two zones, one zone with a global tune, none.
    auto sf = twoSampleFont({ { sample(0) }, { sample(1) }, { { sfCoarseTune, 12 } }, { sample(1) } });
    // Pair owns bags 0 and 1, Tuned owns bags 2 and 3 (a global coarse tune, then sample B), and
    // Empty starts and ends at 4, so it has no zones.
    sf.instruments = { { "Pair", 0 }, { "Tuned", 2 }, { "Empty", 4 }, { "EOI", 4 } };
    const auto bytes = sf.build();
    CMemoryInputStream stream(bytes.data(), bytes.size());
    SoundFontFile parsed;
    ASSERT_TRUE(parsed.read(stream));
    EXPECT_EQ(parsed.instrumentCount(), 3);
    EXPECT_EQ(parsed.instrumentNames(), (std::vector<std::string> { "Pair", "Tuned", "Empty" }));
    // Indexes -1 and 3 lie outside the three instruments; both routes must agree on every index,
    // giving noSamples for Empty and for those two, and none for Pair and Tuned.
    for (int instrument = -1; instrument <= 3; ++instrument)
    {
        SCOPED_TRACE(instrument);
        CWaveSet fromParsed;
        WaveLoadError why = WaveLoadError::damaged, whyAgain = WaveLoadError::damaged;
        // This route uses the records already parsed and reads sample data from the same stream,
        // while load below parses the bytes anew.
        EXPECT_TRUE(fromParsed.loadSoundFontInstrument(parsed, stream, instrument, &why));
        bool ok = false;
        const auto fromStream = load(bytes, instrument, &ok, &whyAgain);
        EXPECT_TRUE(ok);
        EXPECT_EQ(why, whyAgain);
        EXPECT_EQ(why, instrument == 0 || instrument == 1 ? WaveLoadError::none : WaveLoadError::noSamples);
        ASSERT_EQ(fromParsed.waves.size(), fromStream->waves.size());
        for (size_t w = 0; w < fromParsed.waves.size(); ++w)
        {
            const Wave& a = *fromParsed.waves[w];
            const Wave& b = *fromStream->waves[w];
            // Tuned's wave must carry the global coarse tune by either route.
            EXPECT_EQ(a.pitchFactor, b.pitchFactor);
            ASSERT_EQ(a.numFrames, b.numFrames);
            EXPECT_TRUE(std::equal(a.samples.get(), a.samples.get() + a.numFrames, b.samples.get()));
        }
    }
    // A file that is not one reads as nothing, and says so.
    CMemoryInputStream junk("RIFF", 4);
    EXPECT_FALSE(parsed.read(junk));
    // A failed read leaves no instrument count from the earlier successful one.
    EXPECT_EQ(parsed.instrumentCount(), 0);
}
