/*
 * Sets up and clears the six sections of the oversampled waveshaper path.
 */
#include "core/voice/Waveshaper.h"

DistortionFilters::DistortionFilters()
{
    // Elliptic half-band design, three sections used once up and once down.
    static constexpr float coefficients[3][5] = {
        { 0.881616f, -0.2624156f, 0.1012333f, 0.1783329f, 0.1012333f },
        { 0.6595781f, -0.5497822f, 0.317151f, 0.2559021f, 0.317151f },
        { 0.5081884f, -0.8553894f, 0.5782369f, 0.1907272f, 0.5782369f },
    };
    // Sections i and i + 3 share coefficients: one three-section design serves both the up and
    // down paths, each with its own state.
    for (int i = 0; i < 6; ++i)
    {
        const float* c = coefficients[i % 3];
        sections[i].setCoefficients(c[0], c[1], c[2], c[3], c[4]);
    }
}

void DistortionFilters::reset()
{
    for (auto& s : sections)
        s.reset();
}
