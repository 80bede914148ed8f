// Nord Lead 2 SysEx import: any bytes (raw SysEx, MIDI files, anything else) import without a
// fault and use at most one program per F0. What an import makes exports as well-formed messages
// that import to the same layer again; real-time bytes put anywhere inside such a message change
// nothing, and the message cut short anywhere (by the end of the data or a status byte) is none.
#include "core/bank/ProgramBankOps.h"
#include "patches/NordLead2Sysex.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace nl2 = nord_lead2;
    size_t starts = 0;
    for (size_t i = 0; i < size; ++i)
        starts += data[i] == nl2::kSysexStart ? 1 : 0;

    const auto messages = nl2::findMessages(data, size);
    if (messages.size() > starts)
        __builtin_trap();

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
        if (once.size() != size_t(nl2::kMessageSize) || found.size() != 1)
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

        // Real-time bytes (the input's own bytes made F8..FF) between any bytes of the message.
        std::vector<uint8_t> interleaved(once.begin(), once.begin() + 1);
        for (size_t i = 1; i < once.size(); ++i)
        {
            const uint8_t pick = data[(n * 131 + i) % size];
            if ((pick & 7) == 0)
                interleaved.push_back(uint8_t(0xF8 | pick));
            interleaved.push_back(once[i]);
        }
        const auto through = nl2::findMessages(interleaved.data(), interleaved.size());
        if (through.size() != 1 || through[0].values != found[0].values)
            __builtin_trap();
        // Cut anywhere: by the end of the data (its F7 missing at least), or by a status byte in
        // the place of any byte between the F0 and the F7.
        const size_t kept = 1 + data[(n * 7) % size] % (once.size() - 1);
        if (!nl2::findMessages(once.data(), kept).empty())
            __builtin_trap();
        auto broken = once;
        broken[1 + data[(n * 11) % size] % (once.size() - 2)] = uint8_t(0x80 | (data[(n * 13) % size] % 0x78));
        if (!nl2::findMessages(broken.data(), broken.size()).empty())
            __builtin_trap();
    }
    return 0;
}
