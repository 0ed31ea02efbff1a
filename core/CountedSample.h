#pragma once

#include <cmath>

namespace Tolva
{

/** The largest sample magnitude the meters count: 2^20, +120 dB over full scale, far
    beyond any real signal (a float file's overs reach tens of dB at most), and small
    enough that no square, sum or filter output of such samples leaves the float range. */
inline constexpr float largestSample = 1048576.0f;

/** A sample as the meters count it: NaN, an infinity or a value beyond largestSample
    (from a broken plug-in chain or a damaged float file) counts as 0, so one bad sample
    can neither hide the real level and peak nor poison every sum and reading after it.
*/
inline float countedSample (float sample) noexcept
{
    return std::abs (sample) <= largestSample ? sample : 0.0f; // NaN compares false
}

} // namespace Tolva
