// The .fxp/.fxb codec: exact header bytes, detection by size, the older bank layout and rejected
// files.

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"
#include "patches/ProgramFiles.h"
#include "support/RandomBytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Copies the block's bytes into a vector so that tests can compare slices of an encoded file with
// ==.
Bytes toBytes(const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*>(block.getData());
    return Bytes(p, p + block.getSize());
}

// Builds a zero-filled header of `size` bytes with big-endian fields: the magic at 0, the fx kind
// at 8, a 1 at 12, the id at 16, a 1 at 20, the program count at 24 and the chunk size in the last
// four bytes. Bytes 4 to 7 stay zero. For a 60-byte program header the chunk size lands at 56, and
// for a 160-byte bank header it lands at 156.
Bytes header(const char* fx, uint32_t numPrograms, uint32_t chunk, size_t size, const char* id = "HQVx")
{
    Bytes h(size, 0);
    // Writes the most significant byte first, so 4016 (0x00000FB0) becomes 00 00 0F B0.
    auto put = [&h](size_t at, uint32_t v) {
        h[at] = uint8_t(v >> 24); h[at + 1] = uint8_t(v >> 16); h[at + 2] = uint8_t(v >> 8); h[at + 3] = uint8_t(v);
    };
    std::memcpy(h.data(), "CcnK", 4);
    std::memcpy(h.data() + 8, fx, 4);
    put(12, 1);
    std::memcpy(h.data() + 16, id, 4);
    put(20, 1);
    put(24, numPrograms);
    put(size - 4, chunk);
    return h;
}

// A file image: header bytes, then body bytes, cut or padded to size.
Bytes fileImage(Bytes head, const Bytes& body, size_t size)
{
    // If the header plus body is shorter than `size`, resize pads it with 0xEE rather than 0, so
    // the padding can be told apart from zeroed fields. If it is longer, resize cuts it.
    head.insert(head.end(), body.begin(), body.end());
    head.resize(size, 0xEE);
    return head;
}
} // namespace

// The exported program file is checked byte for byte against a header built independently by
// header(), and the exported bank file is checked the same way.
TEST(ProgramFiles, ExportsHaveTheExactHeaders)
{
    CProgram program;
    // Fills the program with random bytes, so that any byte the encoder reorders or drops shows up
    // in the memcmp below.
    std::memcpy(&program, randomProgramBytes(1).data(), sizeof program);
    const auto fxp = toBytes(encodeProgramFile(program));
    // 4076 is the 60-byte header plus the 4016-byte program chunk.
    ASSERT_EQ(fxp.size(), 4076u);
    const Bytes expectedFxp = header("FPCh", 1, 4016, 60);
    EXPECT_TRUE(Bytes(fxp.begin(), fxp.begin() + 60) == expectedFxp);
    EXPECT_EQ(std::memcmp(fxp.data() + 60, &program, sizeof program), 0);
    // The header comparison already covers bytes 4 to 7; this line restates that the byte-size
    // field is left at 0.
    EXPECT_EQ(fxp[4], 0) << "byte size written as 0";
    // Bytes 28 to 55 are the name field of the program header, and all of them must be zero.
    EXPECT_TRUE(std::all_of(fxp.begin() + 28, fxp.begin() + 56, [](uint8_t b) { return b == 0; })) << "no name";

    auto bank = std::make_unique<CProgramBank>();
    std::memcpy(bank.get(), randomBankBytes(2).data(), sizeof(CProgramBank));
    const auto fxb = toBytes(encodeBankFile(*bank));
    // 515228 is the 160-byte header plus the 515068-byte bank chunk.
    ASSERT_EQ(fxb.size(), 515228u);
    const Bytes expectedFxb = header("FBCh", 128, 515068, 160);
    EXPECT_TRUE(Bytes(fxb.begin(), fxb.begin() + 160) == expectedFxb);
    EXPECT_EQ(std::memcmp(fxb.data() + 160, bank.get(), sizeof(CProgramBank)), 0);
    // The chunk size 515068 is 0x0007DBFC, written most significant byte first at 156 to 159.
    EXPECT_EQ(fxb[156], 0x00); EXPECT_EQ(fxb[157], 0x07); EXPECT_EQ(fxb[158], 0xDB); EXPECT_EQ(fxb[159], 0xFC);
}

TEST(ProgramFiles, ProgramsAreFoundBySize)
{
    // The same random body follows every header. Images longer than the header plus this body are
    // padded with 0xEE.
    const Bytes body = randomProgramBytes(3, 6000);
    // size, header used, expected result
    struct Case { size_t size; const char* fx; size_t headerSize; PatchFileResult result; };
    // 4076 (60 + 4016) is the smallest program file, so 4075 is too short. From 4176 (160 + 4016)
    // on, the decoder reads past a 160-byte header and ignores the magic. For example, a 4176-byte
    // image marked FPCh still yields the body that follows byte 160.
    const Case cases[] = {
        { 4075, "FPCh", 60, PatchFileResult::tooShort },
        { 4076, "FPCh", 60, PatchFileResult::ok },
        { 4100, "FPCh", 60, PatchFileResult::ok },
        { 4175, "FPCh", 60, PatchFileResult::ok },
        { 4176, "FPCh", 160, PatchFileResult::ok },   // read with the bank header whatever its magic says
        { 5000, "FBCh", 160, PatchFileResult::ok },
        { 515228, "FBCh", 160, PatchFileResult::ok },
        { 0, "FPCh", 60, PatchFileResult::tooShort },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Each image, even one with a bank header, declares one program and a 4016-byte chunk. The
        // bank-headed cases still decode ok, so detection in these cases goes by file size.
        const auto image = fileImage(header(c.fx, 1, 4016, c.headerSize), body, c.size);
        CProgram program;
        // The 0x55 fill shows whether a rejected decode wrote anything. Only the first name byte
        // is checked on failure.
        std::memset(&program, 0x55, sizeof program);
        EXPECT_EQ(decodeProgramFile(image.data(), image.size(), program), c.result);
        if (c.result == PatchFileResult::ok)
            EXPECT_EQ(std::memcmp(&program, body.data(), sizeof program), 0);
        else
            EXPECT_EQ(program.name[0], 0x55) << "untouched";
    }
}

// The plug-in id at byte 16 is matched exactly, case included. The three accepted ids work for
// both program and bank files.
TEST(ProgramFiles, OnlyOurIdsAreAccepted)
{
    const Bytes body = randomProgramBytes(4);
    struct Case { const char* id; PatchFileResult result; };
    const Case cases[] = { { "HQVx", PatchFileResult::ok }, { "QHVx", PatchFileResult::ok }, { "HQVd", PatchFileResult::ok },
                           { "hqvx", PatchFileResult::foreignPlugin }, { "XXXX", PatchFileResult::foreignPlugin } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        CProgram program;
        const auto fxp = fileImage(header("FPCh", 1, 4016, 60, c.id), body, 4076);
        EXPECT_EQ(decodeProgramFile(fxp.data(), fxp.size(), program), c.result);
        auto bank = std::make_unique<CProgramBank>();
        const auto fxb = fileImage(header("FBCh", 128, 515068, 160, c.id), randomBankBytes(5), 515228);
        EXPECT_EQ(decodeBankFile(fxb.data(), fxb.size(), *bank), c.result);
    }
    // Replacing the CcnK magic with RIFF gives notAPatchFile even though the id is valid, so the
    // magic is judged on its own.
    auto notPatch = fileImage(header("FPCh", 1, 4016, 60), body, 4076);
    std::memcpy(notPatch.data(), "RIFF", 4);
    CProgram program;
    EXPECT_EQ(decodeProgramFile(notPatch.data(), notPatch.size(), program), PatchFileResult::notAPatchFile);
}

// A bank read puts pitch bend at 0.5, the mod wheel at 0 and reserved0 at zero, whatever the file
// holds. Every other byte comes through as written.
TEST(ProgramFiles, BankReadsCentreTheWheels)
{
    auto source = std::make_unique<CProgramBank>();
    std::memcpy(source.get(), randomBankBytes(6).data(), sizeof(CProgramBank));
    const auto fxb = toBytes(encodeBankFile(*source));
    auto bank = std::make_unique<CProgramBank>();
    ASSERT_EQ(decodeBankFile(fxb.data(), fxb.size(), *bank), PatchFileResult::ok);
    EXPECT_EQ(bank->globals.pitchBend, 0.5f);
    EXPECT_EQ(bank->globals.modWheel, 0.0f);
    EXPECT_TRUE(std::all_of(std::begin(bank->globals.reserved0), std::end(bank->globals.reserved0),
                            [](uint8_t b) { return b == 0; }));
    // Everything else as in the file.
    EXPECT_EQ(std::memcmp(bank.get(), source.get(), offsetof(CProgramBank, globals) + 4), 0);
    // Compares the globals from editLayer on, 1020 - 16 bytes, so only the fields reset above are
    // left out of the byte comparison.
    EXPECT_EQ(std::memcmp(&bank->globals.editLayer, &source->globals.editLayer, 1020 - 16), 0);
}

// Each failing case must leave every byte of the 0x77-filled bank as it was, so a decode has to
// validate before it writes.
TEST(ProgramFiles, TruncatedOrForeignBanksAreRejectedWithoutTouchingTheBank)
{
    auto good = std::make_unique<CProgramBank>();
    initBank(*good);
    const auto fxb = toBytes(encodeBankFile(*good));
    struct Case { Bytes image; PatchFileResult result; };
    // A well-formed bank whose id is ABCD instead of an accepted one.
    const Bytes foreign = fileImage(header("FBCh", 128, 515068, 160, "ABCD"), Bytes(fxb.begin() + 160, fxb.end()),
                                    fxb.size());
    Bytes noMagic = fxb;
    noMagic[0] = 'X';
    // One byte short, header only, a 100000-byte cut and an empty image are all tooShort. A wrong
    // id gives foreignPlugin, and a wrong magic gives notAPatchFile.
    const Case cases[] = {
        { Bytes(fxb.begin(), fxb.end() - 1), PatchFileResult::tooShort },
        { Bytes(fxb.begin(), fxb.begin() + 160), PatchFileResult::tooShort },
        { Bytes(fxb.begin(), fxb.begin() + 100000), PatchFileResult::tooShort },
        { Bytes(), PatchFileResult::tooShort },
        { foreign, PatchFileResult::foreignPlugin },
        { noMagic, PatchFileResult::notAPatchFile },
    };
    for (const auto& c : cases)
    {
        auto bank = std::make_unique<CProgramBank>();
        std::memset(bank.get(), 0x77, sizeof(CProgramBank));
        EXPECT_EQ(decodeBankFile(c.image.data(), c.image.size(), *bank), c.result) << c.image.size();
        const auto* b = reinterpret_cast<const uint8_t*>(bank.get());
        EXPECT_TRUE(std::all_of(b, b + sizeof(CProgramBank), [](uint8_t x) { return x == 0x77; }));
    }
}

// A bank in the older, smaller layout is converted. Each old layer is copied to the start of the
// new layer, the rest of the new layer takes the defaults, the filter model is set to 0, and the
// old globals are kept apart from the reset wheels.
TEST(ProgramFiles, OldLayoutBanksAreConverted)
{
    using namespace patch_file;
    // Every old program byte marks where it came from: program p, byte i -> (p + i) & 0xFF, with the
    // names replaced by text.
    Bytes body(kNumPrograms * kOldProgramSize + kOldGlobalsSize);
    // Each old program byte i of program p holds (p + i) & 0xFF, so a misplaced copy shows up as a
    // wrong value. The name bytes are then replaced with "old p".
    for (size_t p = 0; p < kNumPrograms; ++p)
    {
        uint8_t* program = body.data() + p * kOldProgramSize;
        for (size_t i = 0; i < kOldProgramSize; ++i)
            program[i] = uint8_t(p + i);
        std::memset(program, 0, kNameLength);
        std::snprintf(reinterpret_cast<char*>(program), kNameLength, "old %zu", p);
    }
    // Old globals byte i holds 0xA0 + i. The first four bytes are then overwritten with the master
    // volume.
    for (size_t i = 0; i < kOldGlobalsSize; ++i)
        body[kNumPrograms * kOldProgramSize + i] = uint8_t(0xA0 + i);
    const float volume = 0.625f;   // a master volume in range passes unchanged
    std::memcpy(body.data() + kNumPrograms * kOldProgramSize, &volume, sizeof volume);
    // The header declares a 256020-byte chunk, and the image is exactly kOldBankFileSize bytes
    // long.
    const auto file = fileImage(header("FBCh", 128, 256020, 160), body, kOldBankFileSize);

    auto bank = std::make_unique<CProgramBank>();
    // The 0x33 fill exposes any byte of the bank that the conversion leaves unwritten.
    std::memset(bank.get(), 0x33, sizeof(CProgramBank));
    ASSERT_EQ(decodeBankFile(file.data(), file.size(), *bank), PatchFileResult::ok);

    // A zeroed layer passed through initLayer gives the bytes that the new part of each converted
    // layer must match.
    CLayer defaults;
    std::memset(&defaults, 0, sizeof defaults);
    initLayer(defaults);
    const auto* filterModel = findLayerField("Filter_Model");
    // The first, second and last programs are checked.
    for (size_t p : { size_t(0), size_t(1), size_t(127) })
    {
        const auto& program = bank->programs[p];
        EXPECT_EQ(juce::String(program.name), "old " + juce::String(int(p)));
        for (size_t l = 0; l < kNumLayers; ++l)
        {
            const auto* layer = reinterpret_cast<const uint8_t*>(&program.layers[l]);
            // In the old layout each program is its name followed by its layers, so old layer l
            // starts at kNameLength + l * kOldLayerSize within the program.
            const uint8_t* old = body.data() + p * kOldProgramSize + kNameLength + l * kOldLayerSize;
            EXPECT_EQ(std::memcmp(layer, old, kOldLayerSize), 0) << p << " " << l;
            // The filter model must be 0 whatever the defaults hold. The default comparison below
            // skips this offset for that reason.
            EXPECT_EQ(layer[filterModel->offset], 0) << "the classic filter";
            const auto* d = reinterpret_cast<const uint8_t*>(&defaults);
            for (size_t i = kOldLayerSize; i < sizeof(CLayer); ++i)
            {
                if (i != filterModel->offset)
                {
                    // ASSERT stops at the first wrong byte, so a bad conversion does not flood the
                    // output with one failure per byte.
                    ASSERT_EQ(layer[i], d[i]) << "default beyond the old layer, byte " << i;
                }
            }
        }
    }
    EXPECT_EQ(std::memcmp(&bank->globals, body.data() + kNumPrograms * kOldProgramSize, 4), 0) << "master volume";
    EXPECT_EQ(bank->globals.pitchBend, 0.5f);
    EXPECT_EQ(bank->globals.modWheel, 0.0f);
    // editLayer, classicChorus and reserved1[0] take old globals bytes 16, 17 and 18 (0xA0 + 16 =
    // 0xB0, and so on), so the old bytes after the volume and wheels carry over in place.
    EXPECT_EQ(bank->globals.editLayer, 0xB0);
    EXPECT_EQ(bank->globals.classicChorus, 0xB1);
    EXPECT_EQ(bank->globals.reserved1[0], 0xB2);
    EXPECT_EQ(bank->globals.reserved1[2], 0) << "beyond the 20 old bytes: initialised";

    // The first program of an old bank read as a program file is converted the same way.
    CProgram first;
    // The whole old bank file, read as a program file, gives program 0 after the same conversion.
    ASSERT_EQ(decodeProgramFile(file.data(), file.size(), first), PatchFileResult::ok);
    EXPECT_EQ(std::memcmp(&first, &bank->programs[0], sizeof first), 0);
}

// Writes a bank and a program to disk and reads them back, reads a bank file as a program file,
// and covers the open and write failures.
TEST(ProgramFiles, FilesRoundTripAndReadOnlyWhatTheyNeed)
{
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("files");
    ASSERT_TRUE(folder.createDirectory());
    auto bank = std::make_unique<CProgramBank>();
    std::memcpy(bank.get(), randomBankBytes(8).data(), sizeof(CProgramBank));
    // These fields are set to the values a bank read imposes, so the read-back bank can be
    // compared byte for byte.
    bank->globals.pitchBend = 0.5f;
    bank->globals.modWheel = 0.0f;
    std::memset(bank->globals.reserved0, 0, 4);

    const auto fxb = folder.getChildFile("x.fxb");
    ASSERT_EQ(writeBankFile(fxb, *bank), PatchFileResult::ok);
    auto back = std::make_unique<CProgramBank>();
    ASSERT_EQ(readBankFile(fxb, *back), PatchFileResult::ok);
    EXPECT_EQ(std::memcmp(back.get(), bank.get(), sizeof(CProgramBank)), 0);

    CProgram first;
    ASSERT_EQ(readProgramFile(fxb, first), PatchFileResult::ok) << "a bank file gives its first program";
    EXPECT_EQ(std::memcmp(&first, &bank->programs[0], sizeof first), 0);

    const auto fxp = folder.getChildFile("x.fxp");
    ASSERT_EQ(writeProgramFile(fxp, bank->programs[9]), PatchFileResult::ok);
    // A program file written to disk has the same 4076 bytes as the encoded image.
    EXPECT_EQ(fxp.getSize(), 4076);
    CProgram program;
    ASSERT_EQ(readProgramFile(fxp, program), PatchFileResult::ok);
    EXPECT_EQ(std::memcmp(&program, &bank->programs[9], sizeof program), 0);

    // A missing file and a directory both give cannotOpen.
    EXPECT_EQ(readProgramFile(folder.getChildFile("missing.fxp"), program), PatchFileResult::cannotOpen);
    EXPECT_EQ(readProgramFile(folder, program), PatchFileResult::cannotOpen);
    EXPECT_EQ(readBankFile(folder, *back), PatchFileResult::cannotOpen);
    // Writing into a folder that does not exist gives cannotWrite.
    EXPECT_EQ(writeProgramFile(folder.getChildFile("no/such/folder.fxp"), program), PatchFileResult::cannotWrite);
}

// The in-place bank read (a new processor's first bank) gives what the read through a file image
// gives, for every kind of file.
TEST(ProgramFiles, ReadingABankInPlaceGivesWhatReadingThroughAnImageGives)
{
    using namespace patch_file;
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("banks");
    ASSERT_TRUE(folder.createDirectory());
    auto source = std::make_unique<CProgramBank>();
    std::memcpy(source.get(), randomBankBytes(11).data(), sizeof(CProgramBank));   // repaired on reading
    const auto fxb = toBytes(encodeBankFile(*source));
    Bytes longer = fxb;
    longer.resize(fxb.size() + 3000, 0x5A);
    Bytes noMagic = fxb;
    noMagic[0] = 'X';
    const Bytes foreign = fileImage(header("FBCh", 128, 515068, 160, "ABCD"), Bytes(fxb.begin() + 160, fxb.end()),
                                    fxb.size());
    // An old-layout image of kOldBankFileSize bytes whose body is all 0x21.
    const Bytes old = fileImage(header("FBCh", 128, 256020, 160), Bytes(kOldBankFileSize - 160, 0x21), kOldBankFileSize);
    const std::pair<const char*, Bytes> files[] = {
        { "exact", fxb },
        { "longer", longer },
        { "old layout", old },
        { "one byte short", Bytes(fxb.begin(), fxb.end() - 1) },
        { "header only", Bytes(fxb.begin(), fxb.begin() + 160) },
        { "empty", Bytes() },
        { "foreign", foreign },
        { "no magic", noMagic },
    };
    for (const auto& [name, bytes] : files)
    {
        const auto file = folder.getChildFile(juce::String(name) + ".fxb");
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        auto throughImage = std::make_unique<CProgramBank>();
        auto inPlace = std::make_unique<CProgramBank>();
        // The read through a memory image is the reference. The in-place read must return the same
        // status, and on ok it must produce the same bytes. On failure the bank contents are not
        // compared.
        const auto expected = readBankFile(file, *throughImage);
        ASSERT_EQ(readBankFileInPlace(file, *inPlace), expected) << name;
        if (expected == PatchFileResult::ok)
        {
            EXPECT_EQ(std::memcmp(inPlace.get(), throughImage.get(), sizeof(CProgramBank)), 0) << name;
        }
    }
    auto bank = std::make_unique<CProgramBank>();
    // A missing file and a directory both give cannotOpen for the in-place read as well.
    EXPECT_EQ(readBankFileInPlace(folder.getChildFile("missing.fxb"), *bank), PatchFileResult::cannotOpen);
    EXPECT_EQ(readBankFileInPlace(folder, *bank), PatchFileResult::cannotOpen);
}
