#pragma once

namespace Tolva
{

/** The widest vector instructions this machine runs, among those the core's hot loops
    are built for. Each such loop is compiled once per kind and does the same arithmetic
    in the same order in every version, so the choice changes the speed, never a result.
*/
enum class VectorIsa
{
    baseline, // what every x86-64 (or other) processor runs
    avx2,
    avx512
};

/** Found once, on first use, from any thread. */
VectorIsa vectorIsa() noexcept;

} // namespace Tolva

// Marks a function to be compiled for one of the kinds above (x86-64 with GCC or Clang;
// elsewhere only the baseline versions exist).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TOLVA_VECTOR_DISPATCH 1
#define TOLVA_TARGET_AVX2 [[gnu::target ("avx2")]]
#define TOLVA_TARGET_AVX512 [[gnu::target ("avx512f")]]
#else
#define TOLVA_VECTOR_DISPATCH 0
#endif
