#include "patches/ProgramFiles.h"

#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"
#include "core/bank/RecordRepair.h"
#include "core/util/StdFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr char kChunkMagic[4] = { 'C', 'c', 'n', 'K' };
constexpr char kWrittenId[4] = { 'H', 'Q', 'V', 'x' };

void putBigEndian(BigEndian32& field, uint32_t v)
{
    field[0] = uint8_t(v >> 24);
    field[1] = uint8_t(v >> 16);
    field[2] = uint8_t(v >> 8);
    field[3] = uint8_t(v);
}

void fillHeaderStart(PatchHeaderStart& h, const char (&fxMagic)[5], uint32_t numPrograms)
{
    std::memcpy(h.chunkMagic, kChunkMagic, 4);
    std::memcpy(h.fxMagic, fxMagic, 4);
    putBigEndian(h.version, 1);
    std::memcpy(h.pluginId, kWrittenId, 4);
    putBigEndian(h.pluginVersion, 1);
    putBigEndian(h.numPrograms, numPrograms);
}

// Magic and plug-in id sit at the same offsets in both headers.
PatchFileResult checkHeader(const uint8_t* header)
{
    if (std::memcmp(header, kChunkMagic, 4) != 0)
        return PatchFileResult::notAPatchFile;
    if (!isAcceptedPatchId(reinterpret_cast<const char*>(header) + offsetof(PatchHeaderStart, pluginId)))
        return PatchFileResult::foreignPlugin;
    return PatchFileResult::ok;
}

// One program of the older layout: the name, then the first 492 bytes of each layer; the bytes
// beyond keep the defaults of target, and the layers get the classic filter of those banks.
void convertOldProgram(const uint8_t* from, CProgram& target)
{
    static const LayerField* filterModel = findLayerField("Filter_Model");
    std::memcpy(target.name, from, kNameLength);
    from += kNameLength;
    for (auto& layer : target.layers)
    {
        std::memcpy(&layer, from, patch_file::kOldLayerSize);
        *fieldBytes(layer, *filterModel) = 0;
        from += patch_file::kOldLayerSize;
    }
}

void centreWheels(CProgramBank& bank)
{
    bank.globals.pitchBend = 0.5f;
    bank.globals.modWheel = 0.0f;
    std::memset(bank.globals.reserved0, 0, sizeof bank.globals.reserved0);
}

// Reads at most limit bytes of the file; empty when it does not open.
bool readFilePrefix(const juce::File& file, size_t limit, std::vector<uint8_t>& bytes, size_t& fileSize)
{
    if (file.isDirectory())
        return false;
    StdFilePtr f(openStdFile(file.getFullPathName(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(f.get());
    if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return false;
    fileSize = size_t(end);
    bytes.resize(std::min(fileSize, limit));
    return std::fread(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

PatchFileResult writeWhole(const juce::File& file, const juce::MemoryBlock& bytes)
{
    return replaceFileAtomically(file, bytes.getData(), bytes.getSize()) ? PatchFileResult::ok
                                                                         : PatchFileResult::cannotWrite;
}
} // namespace

bool isAcceptedPatchId(const char id[4])
{
    for (const char* accepted : { "QHVx", "HQVx", "HQVd" })
        if (std::memcmp(id, accepted, 4) == 0)
            return true;
    return false;
}

juce::MemoryBlock encodeProgramFile(const CProgram& program)
{
    ProgramFileHeader header {};
    fillHeaderStart(header.start, "FPCh", 1);
    putBigEndian(header.chunkSize, uint32_t(sizeof(CProgram)));
    juce::MemoryBlock file(&header, sizeof header);
    file.append(&program, sizeof program);
    return file;
}

juce::MemoryBlock encodeBankFile(const CProgramBank& bank)
{
    BankFileHeader header {};
    fillHeaderStart(header.start, "FBCh", kNumPrograms);
    putBigEndian(header.chunkSize, uint32_t(sizeof(CProgramBank)));
    juce::MemoryBlock file(&header, sizeof header);
    file.append(&bank, sizeof bank);
    return file;
}

namespace
{
// The layout is chosen by the whole file's size; bytes holds at least what that layout needs
// from the start of the file (a program file whole, the first 4,176 bytes of a bank file).
PatchFileResult decodeProgramPrefix(const uint8_t* bytes, size_t fileSize, CProgram& program)
{
    using namespace patch_file;
    if (bytes == nullptr || fileSize < kProgramFileSize)
        return PatchFileResult::tooShort;
    if (const auto header = checkHeader(bytes); header != PatchFileResult::ok)
        return header;
    if (fileSize == kOldBankFileSize)
    {
        // initProgram leaves some bytes as they are; they start at zero.
        std::memset(&program, 0, sizeof program);
        initProgram(program);
        convertOldProgram(bytes + kBankHeaderSize, program);
    }
    else
    {
        const size_t headerSize = fileSize < kBankSizedFile ? kProgramHeaderSize : kBankHeaderSize;
        std::memcpy(&program, bytes + headerSize, sizeof(CProgram));
    }
    repairProgram(program);
    return PatchFileResult::ok;
}

// As above: a bank file needs its first 515,228 bytes, an older one all of them.
PatchFileResult decodeBankPrefix(const uint8_t* bytes, size_t fileSize, CProgramBank& bank)
{
    using namespace patch_file;
    const bool oldLayout = fileSize == kOldBankFileSize;
    if (bytes == nullptr || (!oldLayout && fileSize < kBankFileSize))
        return PatchFileResult::tooShort;
    if (const auto header = checkHeader(bytes); header != PatchFileResult::ok)
        return header;

    const uint8_t* body = bytes + kBankHeaderSize;
    if (oldLayout)
    {
        // initBank leaves some bytes as they are; they start at zero.
        std::memset(&bank, 0, sizeof bank);
        initBank(bank);
        for (auto& program : bank.programs)
        {
            convertOldProgram(body, program);
            body += kOldProgramSize;
        }
        std::memcpy(&bank.globals, body, kOldGlobalsSize);
    }
    else
    {
        std::memcpy(&bank, body, sizeof(CProgramBank));
    }
    centreWheels(bank);
    repairBank(bank);
    return PatchFileResult::ok;
}
} // namespace

PatchFileResult decodeProgramFile(const void* data, size_t size, CProgram& program)
{
    return decodeProgramPrefix(static_cast<const uint8_t*>(data), size, program);
}

PatchFileResult decodeBankFile(const void* data, size_t size, CProgramBank& bank)
{
    return decodeBankPrefix(static_cast<const uint8_t*>(data), size, bank);
}

namespace
{
// Reads what the layout needs from the start of the file and decodes it by the file's size.
template <typename Record>
PatchFileResult readRecordFile(const juce::File& file, size_t bytesNeeded, Record& record,
                               PatchFileResult (*decode)(const uint8_t*, size_t, Record&))
{
    std::vector<uint8_t> bytes;
    size_t size = 0;
    if (!readFilePrefix(file, bytesNeeded, bytes, size))
        return PatchFileResult::cannotOpen;
    return decode(bytes.data(), size, record);
}
} // namespace

PatchFileResult readProgramFile(const juce::File& file, CProgram& program)
{
    return readRecordFile(file, patch_file::kBankSizedFile, program, decodeProgramPrefix);
}

PatchFileResult readBankFile(const juce::File& file, CProgramBank& bank)
{
    return readRecordFile(file, patch_file::kBankFileSize, bank, decodeBankPrefix);
}

PatchFileResult readBankFileInPlace(const juce::File& file, CProgramBank& bank)
{
    using namespace patch_file;
    if (file.isDirectory())
        return PatchFileResult::cannotOpen;
    StdFilePtr f(openStdFile(file.getFullPathName(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0)
        return PatchFileResult::cannotOpen;
    const long end = std::ftell(f.get());
    if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return PatchFileResult::cannotOpen;
    const auto fileSize = size_t(end);
    // The older layout is converted from a whole image, as readBankFile does.
    if (fileSize == kOldBankFileSize || fileSize < kBankFileSize)
    {
        f.reset();
        return readBankFile(file, bank);
    }
    uint8_t header[kBankHeaderSize];
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header)
        return PatchFileResult::cannotOpen;
    if (const auto result = checkHeader(header); result != PatchFileResult::ok)
        return result;
    if (std::fread(&bank, 1, sizeof(CProgramBank), f.get()) != sizeof(CProgramBank))
        return PatchFileResult::cannotOpen;
    centreWheels(bank);
    repairBank(bank);
    return PatchFileResult::ok;
}

PatchFileResult writeProgramFile(const juce::File& file, const CProgram& program)
{
    return writeWhole(file, encodeProgramFile(program));
}

PatchFileResult writeBankFile(const juce::File& file, const CProgramBank& bank)
{
    return writeWhole(file, encodeBankFile(bank));
}
