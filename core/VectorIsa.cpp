#include "core/VectorIsa.h"

namespace Tolva
{

VectorIsa vectorIsa() noexcept
{
    // __builtin_cpu_supports rather than target_clones: the latter's ifunc resolvers run
    // before ThreadSanitizer is ready and crash it at start-up.
    static const VectorIsa found = [] {
#if TOLVA_VECTOR_DISPATCH
        __builtin_cpu_init();

        if (__builtin_cpu_supports ("avx512f"))
            return VectorIsa::avx512;

        if (__builtin_cpu_supports ("avx2"))
            return VectorIsa::avx2;
#endif
        return VectorIsa::baseline;
    }();

    return found;
}

} // namespace Tolva
