#pragma once
// A voice driven without the processor: layer A of a default program, the built-in tables generated
// into the process image, flat modulation buffers and an open gate.

#include "support/ToneMeasure.h"
#include "core/bank/ProgramBankOps.h"
#include "core/engine/EngineData.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/util/Random15.h"
#include "core/voice/CVoice.h"

#include <cmath>
#include <vector>

inline void generateTablesOnce()
{
    static const bool done = [] {
        generateBuiltInWavetables();
        return true;
    }();
    (void) done;
}

struct VoiceRig
{
    explicit VoiceRig(float rate = 44100.0f) : sampleRate(rate)
    {
        generateTablesOnce();
        processRandom().seed(1);
        initProgram(program);
        voice.pitchBend = &pitchBend;
        voice.modWheel = &modWheel;
    }

    CLayer& layer() { return program.layers[0]; }

    void noteOn(int note, int velocity = 100)
    {
        voice.noteOn({ uint8_t(note), uint8_t(velocity), 0, &layer(), false, false, sampleRate, 0, 0.0f, 0.0f, -1, true });
    }

    // Renders n samples in blocks of blockSize with constant modulation values.
    std::vector<float> render(int n, int blockSize = 256, float lfo1 = 0.0f, float lfo2 = 0.0f, float seq = 0.0f)
    {
        std::vector<float> out(size_t(n), 0.0f);
        std::vector<float> l1(size_t(blockSize), lfo1), l2(size_t(blockSize), lfo2), sq(size_t(blockSize), seq),
            gate(size_t(blockSize), 1.0f);
        for (int done = 0; done < n; done += blockSize)
        {
            const int count = std::min(blockSize, n - done);
            voice.render(out.data() + done, count, sampleRate, l1.data(), l2.data(), gate.data(),
                         44100.0f / sampleRate, sq.data(), waveSet, 0.0f);
        }
        return out;
    }

    float sampleRate;
    CProgram program {};
    float pitchBend = 0.5f;
    float modWheel = 0.0f;
    const VoiceWaveSet* waveSet = nullptr;
    CVoice voice;
};

