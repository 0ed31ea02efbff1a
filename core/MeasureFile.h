#pragma once

#include "core/FileResult.h"

#include <functional>

namespace Tolva
{

/** Measures a file, or the part from..to seconds of it when 0 <= from < to. Decoders on
    threads shared by all measurements decode the file slab after slab (any file but an AAC or
    one only JUCE's MP3 reader opens in several stretches side by side, to the same samples
    as one decode); a pool
    of the call's own meters each slab and computes its true peak, split over several
    threads, while the next slabs are decoded.

    progress must not be empty. It is called on the calling thread after every slab of
    262,144 samples with the fraction done (1 after the last); returning false cancels,
    and the result is then all-default (no facts, no error, no map), with nothing left running.

    Failures leave the facts known so far and no reading or map:
    - damagedFileError (the format), such as "This WAV file is damaged or cut short.", for
      a file of a format read here, by its extension, that its decoder opened (its rate or
      length is then unusable, or a read fails part-way: a file cut inside its audio is
      not measured as far as it goes, as its length and room tone at the end would be
      judged wrong; an MP3's frames decode each on their own, so one cut short is measured
      as far as its frames go, as players play it), or that no decoder opens although its
      first bytes are that format's;
    - "Couldn't read this file." when no decoder opens it and nothing says it is of a
      format read here (another kind of file, or one given the wrong extension);
    - "Too short to measure: pick at least a second." when the part, clamped to the file,
      is shorter than a second (partFrom and partTo then stay -1).
*/
FileResult measureFile (const juce::File& file, const std::function<bool (float)>& progress, double from, double to);

/** The error of a damaged file of a format read here: "This " + its name + " file is
    damaged or cut short."; "Couldn't read this file." for any other format. */
juce::String damagedFileError (int format);

/** Whether an error of measureFile is one of damagedFileError's texts: the file is of a
    format read here, so a list of the formats read would tell its owner nothing. */
bool isDamagedFileError (const juce::String& error);

/** measureFile with a given number of true-peak threads and decoders of the file instead of
    the machine's share; for tests and benchmarks. The result is the same, to the bit, for
    any number.
*/
FileResult measureFileWith (int peakThreads, const juce::File& file, const std::function<bool (float)>& progress, double from, double to);

/** True-peak threads per measurement, and readers of a file that can be decoded by several:
    half the logical processors, at least 1, at most 8. */
int peakThreadsFor (int logicalProcessors);

/** Threads decoding files, shared by all measurements running at once: the logical
    processors less one (for the host), at least 1. */
int decodeThreadsFor (int logicalProcessors);

} // namespace Tolva
