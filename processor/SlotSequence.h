#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace Tolva
{

/** The sequence counter of a slot that one thread writes and one other thread
    copies, neither of them ever waiting for the other.

    The writer makes the counter odd, stores the slot's fields and makes it even
    again, two higher than before, every store with release order. The reader loads
    with acquire order: a copy is whole when the counter was even before it and
    unchanged after it; a reader that sees a field of a newer write also sees that
    write's odd counter, so it never keeps a torn copy. Every field of a slot is an
    atomic, so overlapping a write costs a retry, never a data race.

    The counter is unsigned: it wraps after 2^31 writes and stays correct, since a
    reader only compares it for equality.
*/
struct SlotSequence
{
    /** Copies a reader tries before it gives up and leaves the slot for its next
        poll: a writer that never finishes (stopped mid-write) cannot hang it. */
    static constexpr int maxTries = 50;

    std::atomic<std::uint32_t> seq { 0 }; // written by the slot's writer, read by its reader

    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

    /** [writer] Before the first field store. */
    void beginWrite() noexcept
    {
        seq.store (seq.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    /** [writer] After the last field store. */
    void endWrite() noexcept
    {
        seq.store (seq.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    /** [reader] The counter now; even when no write is under way. */
    std::uint32_t current() const noexcept
    {
        return seq.load (std::memory_order_acquire);
    }

    /** [reader] Runs copy until it has copied one whole write, at most maxTries
        times. Gives the counter of the write copied, or nothing when every try
        overlapped a write (what copy wrote is then to be thrown away). */
    template <typename Copy>
    std::optional<std::uint32_t> read (Copy&& copy) const
    {
        for (int attempt = 0; attempt < maxTries; ++attempt)
        {
            const auto before = current();

            if ((before & 1u) != 0)
                continue;

            copy();

            if (current() == before)
                return before;
        }

        return std::nullopt;
    }
};

} // namespace Tolva
