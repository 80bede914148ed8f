#pragma once
// Initialise, randomise, clear and reset operations on the bank records. All work in place and
// never fail.

#include "core/bank/ProgramBank.h"
#include "core/util/Random15.h"

void initLayer(CLayer& layer);
void initProgram(CProgram& program);
void initBank(CProgramBank& bank);

void randomizeLayer(CLayer& layer, RandomSource& random = processRandom());
void randomizeLayerMorph(CLayer& layer, RandomSource& random = processRandom());
void randomizeProgram(CProgram& program, RandomSource& random = processRandom());

void copyLayerMorph(CLayer& to, const CLayer& from);
void clearLayerMorph(CLayer& layer);
void clearProgramMorph(CProgram& program);
void clearLayerAftertouch(CLayer& layer);
void clearProgramAftertouch(CProgram& program);

void resetLayerDelay(CLayer& layer);
void resetLayerGate(CLayer& layer);
void resetLayerMod(CLayer& layer);
void resetLayerEffects(CLayer& layer);
