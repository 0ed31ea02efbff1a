#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace Tolva
{

/** Rounds to the nearest 0.1, halves away from zero, in single precision.

    Every level check and every level text goes through this, so what the user reads
    is what was judged. The precision is part of the rule: -23.05f is stored as
    -23.04999..., yet its tenfold in float is exactly -230.5 and so rounds to -23.1;
    in double it would round to -23.0 and the screen would disagree with the check.
*/
inline float round1 (float x) noexcept
{
    return std::round (x * 10.0f) / 10.0f;
}

/** The number-to-text helpers with which the verdict, the views and the report write
    levels, times and counts, so that every screen spells a number the same way.

    Every minus sign written here is U+2212, never the ASCII hyphen. All are pure and
    safe on any thread.
*/
namespace Words
{
    /** The minus sign U+2212, for a text that writes a number of its own. */
    juce::String minus();

    /** A limit in whole decibels, as the rules state it: "−23 dB". The digits are
        |x| rounded half to even; the sign follows x itself, so -0.0 has none. */
    juce::String rule (float x);

    /** A measured level: round1 of x with an explicit sign and one decimal, "+3.3 dB",
        "−20.0 dB"; a value that rounds to zero has no sign: "0.0 dB". */
    juce::String db (float x);

    /** round1 of |x| with one decimal and no sign or unit: the number part of db. */
    juce::String tenths (float x);

    /** A position or duration: "m:ss" under an hour, "h:mm:ss" from one whole hour on;
        the fraction of a second is dropped. Anything not a position (negative, NaN)
        reads "0:00" rather than overflowing. */
    juce::String clock (float seconds);

    /** "No", "One" ... "Ten" (capitalised: a count always opens a sentence), then digits. */
    juce::String count (int n);

    /** A sample rate (hz > 0) in kHz, exactly, with as few decimals as that takes: "48 kHz",
        "44.1 kHz", "22.05 kHz", "44.056 kHz". Two whole rates never read the same, and only
        44 100 Hz reads "44.1 kHz". A rate with a fraction of a hertz gets four decimals
        ("44.1005 kHz"). */
    juce::String kHz (float hz);
} // namespace Words

} // namespace Tolva
