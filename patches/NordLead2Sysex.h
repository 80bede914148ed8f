#pragma once
// Nord Lead 2 program dumps as SysEx: one hardware program maps onto one layer. A message is
// F0 33 <device> 04 <type> <program>, 66 values as 132 nibble bytes (low nibble first), F7.
// This file holds the bytes and the value mapping only; which layer of which program is read or
// written is the caller's business. Nothing here knows the processor.

#include "core/bank/ProgramBank.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nord_lead2
{
constexpr int kNumValues = 66;
constexpr int kHeaderSize = 6;
constexpr int kMessageSize = kHeaderSize + 2 * kNumValues + 1;
constexpr int kBankPrograms = 109;
constexpr uint8_t kSysexStart = 0xF0, kSysexEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x33, kDevice = 0x0F, kModel = 0x04;
constexpr uint8_t kSingleProgramType = 0, kBankProgramType = 2;
// Program names taken from file names are cut to this many bytes.
constexpr size_t kNameBytes = 16;
static_assert(kMessageSize == 139);

using Values = std::array<uint8_t, kNumValues>;

// The 66 value bytes of a layer, in message order, limited to what the hardware accepts.
Values exportValues(const CLayer& layer);

// Converts the first `count` value bytes into the layer's fields (the rest stay as they are).
void importValues(CLayer& layer, const uint8_t* values, int count);

// After an import: the delay reproduces the hardware's echo arpeggio (or gets fixed settings when
// there is none) and the layer uses the new filter.
void applyImportSettings(CLayer& layer);

// Appends one complete message.
void appendMessage(std::vector<uint8_t>& out, uint8_t type, uint8_t program, const CLayer& layer);

// A single-program dump (type 0, program 0) of one layer.
std::vector<uint8_t> encodeProgram(const CLayer& layer);
// A bank dump: message i (type 2, program i) holds layer `layer` of program (first + i) & 127.
std::vector<uint8_t> encodeBank(const CProgramBank& bank, int first, int layer);

// A whole program message found in outside data.
struct Message
{
    uint8_t type = 0;
    uint8_t program = 0;
    Values values {};
};

// Every whole program message in the data, in order: raw SysEx (".syx") or SysEx events of a
// Standard MIDI File, where a length follows the F0. Only an F0 followed by 33 <device> 04 starts a
// message; any other F0 is passed over. Real-time bytes (F8..FF) inside a message are left out. A
// message's data ends at its first other status byte: its F7, the next F0 or any other. One that
// ends before its 66 values, or that the end of the data cuts short, is damaged and left out, so it
// takes no program and the next message is read whole. Nibble bytes from 16 to 127 are tolerated.
std::vector<Message> findMessages(const uint8_t* data, size_t size);

// The name programs imported from a file get: the file name up to its first dot, at most 16 bytes,
// never ending inside a UTF-8 character.
std::string programNameForFile(const juce::File& file);

// Imports one message into a program: the name, the four layers re-initialised with their on
// bytes kept, then the values into layer `layer`.
void importProgram(CProgram& program, int layer, const Message& message, const std::string& name);

// Imports message n into program (first + n) & 127, for every message.
void importMessages(CProgramBank& bank, int layer, const std::vector<Message>& messages, int first,
                    const std::string& name);
// The same for every message found in the data. Returns how many.
int importData(CProgramBank& bank, int layer, const uint8_t* data, size_t size, int first,
               const std::string& name);
} // namespace nord_lead2
