#pragma once
// Program (.fxp) and bank (.fxb) files: the VST 2 preset formats with an opaque chunk. A program
// file holds one CProgram after a 60-byte header, a bank file the whole CProgramBank after a
// 160-byte header. Header fields are 32-bit big-endian. Readers tell the two apart by size alone,
// and accept the older bank layout with 492-byte layers. Nothing here knows the processor.

#include "core/bank/ProgramBank.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

enum class PatchFileResult
{
    ok,
    cannotOpen,      // missing, unreadable or a folder
    tooShort,        // shorter than the layout its size selects
    notAPatchFile,   // no "CcnK" at the start
    foreignPlugin,   // a patch file of another plug-in
    badSlot,         // program slot or layer out of range
    noActiveBank,    // no bank listed, or the current bank's file is gone
    cannotWrite
};

// Big-endian 32-bit fields as they lie in the file.
using BigEndian32 = uint8_t[4];

// The first 28 bytes, the same in both headers.
struct PatchHeaderStart
{
    char chunkMagic[4];    // "CcnK"
    BigEndian32 byteSize;  // written as 0
    char fxMagic[4];       // "FPCh" or "FBCh"
    BigEndian32 version;   // 1
    char pluginId[4];      // "HQVx"
    BigEndian32 pluginVersion;
    BigEndian32 numPrograms;
};

struct ProgramFileHeader
{
    PatchHeaderStart start;
    char programName[28];  // empty: the name is inside the chunk
    BigEndian32 chunkSize;
};

struct BankFileHeader
{
    PatchHeaderStart start;
    uint8_t reserved[128];
    BigEndian32 chunkSize;
};

static_assert(sizeof(PatchHeaderStart) == 28 && offsetof(PatchHeaderStart, pluginId) == 16);
static_assert(sizeof(ProgramFileHeader) == 60 && offsetof(ProgramFileHeader, chunkSize) == 56);
static_assert(sizeof(BankFileHeader) == 160 && offsetof(BankFileHeader, chunkSize) == 156);

namespace patch_file
{
constexpr size_t kProgramHeaderSize = sizeof(ProgramFileHeader);
constexpr size_t kBankHeaderSize = sizeof(BankFileHeader);
constexpr size_t kProgramFileSize = kProgramHeaderSize + sizeof(CProgram);
constexpr size_t kBankFileSize = kBankHeaderSize + sizeof(CProgramBank);
// From this size on a file is read with the bank header, whatever its format magic says.
constexpr size_t kBankSizedFile = kBankHeaderSize + sizeof(CProgram);

// The older bank layout: 128 programs of a name and four 492-byte layers, then 20 bytes of globals.
constexpr size_t kOldLayerSize = 492;
constexpr size_t kOldProgramSize = kNameLength + kNumLayers * kOldLayerSize;
constexpr size_t kOldGlobalsSize = 20;
constexpr size_t kOldBankFileSize = kBankHeaderSize + kNumPrograms * kOldProgramSize + kOldGlobalsSize;

static_assert(kProgramFileSize == 4076 && kBankFileSize == 515228 && kBankSizedFile == 4176);
static_assert(kOldProgramSize == 2000 && kOldBankFileSize == 160 + 256020);
} // namespace patch_file

// "QHVx", "HQVx" and "HQVd".
bool isAcceptedPatchId(const char id[4]);

// The complete file images as written.
juce::MemoryBlock encodeProgramFile(const CProgram& program);
juce::MemoryBlock encodeBankFile(const CProgramBank& bank);

// A program from a file image: a program file, or the first program of a bank file (converted when
// the bank has the older layout). program is written only on ok.
PatchFileResult decodeProgramFile(const void* data, size_t size, CProgram& program);

// A bank from a file image of either layout. On ok, bank is the file's bank on an initialised
// image, with the wheels centred; otherwise it is untouched.
PatchFileResult decodeBankFile(const void* data, size_t size, CProgramBank& bank);

// The same from files; a program read takes at most the bytes a program can come from.
PatchFileResult readProgramFile(const juce::File& file, CProgram& program);
PatchFileResult readBankFile(const juce::File& file, CProgramBank& bank);
// As readBankFile, but a file of the current layout is read straight into bank, without an image
// of the file in between (half a megabyte fewer to allocate and copy). On any result but ok, bank
// may hold part of the file: for a bank nothing else reads yet.
PatchFileResult readBankFileInPlace(const juce::File& file, CProgramBank& bank);

// Replace the file through a temporary, never rewriting it in place.
PatchFileResult writeProgramFile(const juce::File& file, const CProgram& program);
PatchFileResult writeBankFile(const juce::File& file, const CProgramBank& bank);
