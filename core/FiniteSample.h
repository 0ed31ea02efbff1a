#pragma once

#include <cmath>

namespace Tolva
{

/** A sample as the meters count it: a non-finite one (NaN or infinity, from a broken
    plug-in chain or a damaged float file) counts as 0, so one bad sample can neither
    hide the real level and peak nor poison every sum after it.
*/
inline float finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

} // namespace Tolva
