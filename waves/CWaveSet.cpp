#include "waves/CWaveSet.h"

Wave& CWaveSet::add(std::unique_ptr<Wave> wave)
{
    waves.push_back(std::move(wave));
    return *waves.back();
}

void CWaveSet::setSampleRate(float outputRate)
{
    for (auto& wave : waves)
        wave->updateIncrement(outputRate);
}

WaveLoadNote CWaveSet::loadNote() const
{
    for (const auto& w : waves)
        if (w->loadNote != WaveLoadNote::none)
            return w->loadNote;
    return WaveLoadNote::none;
}
