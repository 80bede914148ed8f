#pragma once
// Installs the PAD cache and renderer as the wave loaders' PAD provider.

// Idempotent; called by every processor constructor.
void installPadWaveRenderer();
