#pragma once

#include "core/FileResult.h"

#include <functional>

namespace Tolva
{

/** Measures a file, or the part from..to seconds of it when 0 <= from < to. The calling
    thread decodes, slab after slab; a pool of the call's own meters each slab and computes
    its true peak, split over several threads, while the next slab is decoded.

    progress must not be empty. It is called on the calling thread after every slab of
    262,144 samples with the fraction done (1 after the last); returning false cancels,
    and the result is then all-default (no facts, no error, no map), with nothing left running.

    Failures leave the facts known so far and no reading or map:
    - "Couldn't read this file." when no decoder opens it, its rate or length is unusable,
      or a read fails part-way;
    - "Too short to measure: pick at least a second." when the part, clamped to the file,
      is shorter than a second (partFrom and partTo then stay -1).
*/
FileResult measureFile (const juce::File& file, const std::function<bool (float)>& progress, double from, double to);

/** measureFile with a given number of true-peak threads instead of the machine's share;
    for tests and benchmarks. The result is the same, to the bit, for any number.
*/
FileResult measureFileWith (int peakThreads, const juce::File& file, const std::function<bool (float)>& progress, double from, double to);

/** True-peak threads per measurement: half the logical processors, at least 1, at most 8. */
int peakThreadsFor (int logicalProcessors);

} // namespace Tolva
