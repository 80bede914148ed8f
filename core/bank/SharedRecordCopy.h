#pragma once
// Whole records copied into or out of the live bank while a host may store single parameters into
// it: setParameter takes no lock (a host may call it from its audio thread), so it can meet a state
// capture or restore, a program chunk or a unison record that holds the render lock. The fields a
// host writes (morph pairs, parameter bytes, the wheels) are copied with relaxed atomic accesses of
// the width setParameter uses, everything else plainly; the bytes that arrive are the same as a
// memcpy's.

#include "core/bank/ProgramBank.h"

struct LayerField;

// One field of the layer field table, copied as copySharedLayer copies it.
void copySharedField(CLayer& to, const CLayer& from, const LayerField& field);
void copySharedLayer(CLayer& to, const CLayer& from);
void copySharedProgram(CProgram& to, const CProgram& from);
void copySharedBank(CProgramBank& to, const CProgramBank& from);
