/*
 * Checks only that the bank record keeps its size of 515068 bytes.
 */
#include "core/bank/LayerFields.h"
#include "core/bank/ProgramBankOps.h"

#include <gtest/gtest.h>

TEST(ProgramBank, Placeholder) { EXPECT_EQ(sizeof(CProgramBank), 515068u); }
