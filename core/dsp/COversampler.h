#pragma once
// Master and layer output resampler for the render qualities.

class COversampler
{
};
