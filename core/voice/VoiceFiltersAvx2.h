#pragma once
// The zero-delay filter's lanes eight wide (VoiceFiltersAvx2.cpp, the one file compiled for AVX2).
// Call only when the processor reports AVX2.

#include "core/voice/VoiceFilters.h"

void runNewFilterLanesAvx2(NewFilterLanes& lanes, float* const* x, const float* const* g, int type, int count, int used);
