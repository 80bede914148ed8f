#pragma once
// The per-layer wave loader: selects a wave bank and wave and swaps a new set in.

class CWaveLoader
{
};
