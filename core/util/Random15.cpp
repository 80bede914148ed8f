/*
 * Function-local static: one generator for the process, built on first call with seed 1.
 */
#include "core/util/Random15.h"

Lcg15& processRandom()
{
    static Lcg15 generator;
    return generator;
}
