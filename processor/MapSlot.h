#pragma once

#include "core/History.h"
#include "processor/SlotSequence.h"

namespace Tolva
{

/** A level map handed from the audio thread to the message thread under a sequence
    counter (see SlotSequence), with the number of the pass it belongs to.

    Only the values in use are written and copied (the first binCount bins and the
    first eventCount overs), so a short map costs little even when it is published on
    every block; the values beyond the counts keep older content and are never read.
*/
struct MapSlot
{
    SlotSequence sequence;

    // All written by the audio thread and read by the message thread.
    std::atomic<float> power[History::maxBins] {};
    std::atomic<float> peak[History::maxBins] {};
    std::atomic<float> eventSeconds[History::maxEvents] {};
    std::atomic<float> eventPeak[History::maxEvents] {};
    std::atomic<int> binCount { 0 };
    std::atomic<int> eventCount { 0 };
    std::atomic<int> eventsTotal { 0 };
    std::atomic<int> pass { 0 };
    std::atomic<double> binSeconds { 0.1 };

    static_assert (std::atomic<float>::is_always_lock_free);
    static_assert (std::atomic<int>::is_always_lock_free);
    static_assert (std::atomic<double>::is_always_lock_free);

    /** [audio thread] Publishes a map as the map of pass `passNumber`. Never waits. */
    void write (const History& map, int passNumber) noexcept;

    /** [message thread] Copies the newest map into `map`, which must be a fresh
        History, and its pass number into `passNumber`, and gives the counter of the
        write copied; nothing when every try overlapped a write (then `map` holds
        a torn copy that must be dropped). */
    std::optional<std::uint32_t> read (History& map, int& passNumber) const noexcept;
};

} // namespace Tolva
