#pragma once
// The 15-bit random numbers (0..32767) that randomise, LFO steps, dither and PAD phases draw.
// One process-wide generator, seeded from the clock by the first processor; tests pass their own
// source. A plain linear congruence: no lock, the same numbers on every platform for a seed.

#include <atomic>
#include <cstdint>

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual int next15() = 0;  // 0..32767
};

class Lcg15 final : public RandomSource
{
public:
    explicit Lcg15(uint32_t seed = 1) : state(seed) {}
    void seed(uint32_t s) { state.store(s, std::memory_order_relaxed); }
    int next15() override { return draw(); }
    // Non-virtual form for the audio thread. Concurrent callers may draw the same number, which is
    // harmless for noise; the state itself never tears.
    int draw()
    {
        const uint32_t s = step(state.load(std::memory_order_relaxed));
        state.store(s, std::memory_order_relaxed);
        return output(s);
    }
    static constexpr uint32_t step(uint32_t s) { return s * 214013u + 2531011u; }
    static constexpr int output(uint32_t s) { return int((s >> 16) & 0x7FFFu); }
    uint32_t currentState() const { return state.load(std::memory_order_relaxed); }

    // count draws at once: the state after them is an affine function of the state before, found
    // in log2(count) steps and then applied to any number of states with one multiply and add.
    struct Jump
    {
        uint32_t multiplier = 1, increment = 0;
        explicit Jump(uint64_t count)
        {
            uint32_t m = step(1u) - step(0u), c = step(0u);
            for (; count != 0; count >>= 1)
            {
                if (count & 1u)
                {
                    multiplier *= m;
                    increment = increment * m + c;
                }
                c *= m + 1u;
                m *= m;
            }
        }
        uint32_t operator()(uint32_t s) const { return s * multiplier + increment; }
    };

    // The state after count draws from s: work that draws for several consumers at once can give
    // each its own generator and still hand out the same numbers.
    static uint32_t advance(uint32_t s, uint64_t count) { return Jump(count)(s); }

private:
    std::atomic<uint32_t> state;
};

// The same sequence as Lcg15 in a plain value, for one consumer's tight loop.
struct LocalLcg15
{
    uint32_t state = 1;
    int draw()
    {
        state = Lcg15::step(state);
        return Lcg15::output(state);
    }
};

Lcg15& processRandom();
