#pragma once
// The per-layer effects owned by the processor, and the master DC blocker.

#include "core/fx/CFxChorus.h"
#include "core/fx/CFxLimiter.h"
#include "core/fx/CFxModChorus.h"
#include "core/fx/DcBlocker.h"
#include "core/fx/Phaser.h"
#include "core/fx/SoftFilter.h"
