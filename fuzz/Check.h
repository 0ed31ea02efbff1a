#pragma once

#include <cstdio>
#include <cstdlib>

/** Stops the run, as a crash the fuzzer keeps the input of, when a promise of the code
    under test is broken: a wrong result is a finding just as a fault is. */
inline void check (bool promiseKept, const char* promise)
{
    if (promiseKept)
        return;

    std::fprintf (stderr, "Broken promise: %s\n", promise);
    std::abort();
}
