#pragma once
// Banks "A.fxb" and "B.fxb" in a data folder's "Banks" folder, their programs named A0.., B0..
// (a processor then starts in bank A). Each program starts as Init's; shape, when given, changes
// program p of either bank before it is written.

#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

inline void writeLetterBanks(const juce::File& dataFolder, const std::function<void(CProgram&, int)>& shape = {})
{
    const auto banks = dataFolder.getChildFile("Banks");
    banks.createDirectory();
    for (const char* letter : { "A", "B" })
    {
        auto bank = std::make_unique<CProgramBank>();
        initBank(*bank);
        for (int p = 0; p < kNumPrograms; ++p)
        {
            if (shape)
                shape(bank->programs[p], p);
            writeFixedName(bank->programs[p].name, letter + std::to_string(p), false);
        }
        ASSERT_EQ(writeBankFile(banks.getChildFile(juce::String(letter) + ".fxb"), *bank), PatchFileResult::ok);
    }
}
