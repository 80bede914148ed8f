#pragma once
// The processor's effect-bypass bits (fxBypass): a set bit silences that effect of every layer.
// The layer's own switches for chorus, phaser and unison are the Misc_Unison bits.

#include <cstdint>

namespace fx_bypass
{
constexpr uint8_t kChorus = 1;
constexpr uint8_t kDelay = 2;
constexpr uint8_t kGate = 4;
constexpr uint8_t kAutoPan = 8;
constexpr uint8_t kPhaser = 16;
} // namespace fx_bypass

namespace misc_unison
{
constexpr uint8_t kChorus = 1;
constexpr uint8_t kPhaser = 2;
constexpr uint8_t kUnison = 4;
} // namespace misc_unison
