// Nord Lead 2 SysEx import: any bytes (raw SysEx, MIDI files, anything else) import without a
// fault, use at most one program per F0 and none for a message cut short by a status byte (F7, F0
// or any other byte of 0x80 or more), and what an import makes exports as well-formed messages
// that import to the same layer again.
#include "core/bank/ProgramBankOps.h"
#include "patches/NordLead2Sysex.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace nl2 = nord_lead2;
    size_t starts = 0;
    for (size_t i = 0; i < size; ++i)
        starts += data[i] == nl2::kSysexStart ? 1 : 0;

    const auto messages = nl2::findMessages(data, size);
    if (messages.size() > starts)
        __builtin_trap();
    for (size_t n = 0; n < messages.size(); ++n)
    {
        const auto& m = messages[n];
        if (m.count < 0 || m.count > nl2::kNumValues)
            __builtin_trap();
        // A damaged message takes no program: only the end of the data cuts the last one short.
        if (m.count < nl2::kNumValues && n + 1 != messages.size())
            __builtin_trap();
    }

    // One bank for every input: the checks below only read programs this input wrote.
    static const auto bank = [] {
        auto b = std::make_unique<CProgramBank>();
        initBank(*b);
        return b;
    }();
    const int first = size > 0 ? int(data[0]) - 64 : 0;
    const int layer = size > 1 ? data[1] : 0;
    if (nl2::importData(*bank, layer, data, size, first, "fuzz") != int(messages.size()))
        __builtin_trap();

    for (size_t n = 0; n < messages.size() && n < 4; ++n)
    {
        const CLayer& l = bank->programs[(first + int(n)) & 127].layers[layer & 3];
        const auto once = nl2::encodeProgram(l);
        const auto found = nl2::findMessages(once.data(), once.size());
        if (once.size() != size_t(nl2::kMessageSize) || found.size() != 1 || found[0].count != nl2::kNumValues)
            __builtin_trap();
        for (size_t i = nl2::kHeaderSize; i + 1 < once.size(); ++i)
            if (once[i] > 15)
                __builtin_trap();
        // Exported values are a fixed point of import and export.
        CProgram again;
        initProgram(again);
        nl2::importProgram(again, 0, found[0], "again");
        if (nl2::exportValues(again.layers[0]) != found[0].values)
            __builtin_trap();
    }
    return 0;
}
