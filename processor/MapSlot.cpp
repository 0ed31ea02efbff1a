/*
 * Publishes a level map from the audio thread and copies it back on the message thread. write
 * stores the counts first, then only that many bins and overs, all between the sequence counter's
 * begin and end. read copies the same fields inside sequence.read, which returns the counter of
 * the write it copied, or nothing when every try overlapped a write.
 */
#include "processor/MapSlot.h"

#include <algorithm>

namespace Tolva
{

namespace
{
    constexpr auto release = std::memory_order_release;
    constexpr auto acquire = std::memory_order_acquire;
} // namespace

void MapSlot::write (const History& map, int passNumber) noexcept
{
    // An out-of-range count is clamped before any store, so a loop never runs past the arrays: a
    // binCount of -3 publishes 0 bins, and one above maxBins publishes maxBins.
    const int bins = std::clamp (map.binCount, 0, History::maxBins);
    const int events = std::clamp (map.eventCount, 0, History::maxEvents);

    // Every store, counts and values alike, falls between beginWrite and endWrite, so a read
    // overlapping any of them can tell and discard its copy.
    sequence.beginWrite();

    binCount.store (bins, release);
    eventCount.store (events, release);
    eventsTotal.store (map.eventsTotal, release);
    binSeconds.store (map.binSeconds, release);
    pass.store (passNumber, release);

    for (int i = 0; i < bins; ++i)
    {
        power[i].store (map.power[i], release);
        peak[i].store (map.peak[i], release);
    }

    for (int i = 0; i < events; ++i)
    {
        eventSeconds[i].store (map.eventSeconds[i], release);
        eventPeak[i].store (map.eventPeak[i], release);
    }

    sequence.endWrite();
}

std::optional<std::uint32_t> MapSlot::read (History& map, int& passNumber) const noexcept
{
    return sequence.read ([&] {
        // Clamped before use: a count from a write that is being overtaken is
        // thrown away with the copy, but must not reach past the arrays first.
        map.binCount = std::clamp (binCount.load (acquire), 0, History::maxBins);
        map.eventCount = std::clamp (eventCount.load (acquire), 0, History::maxEvents);
        map.eventsTotal = eventsTotal.load (acquire);
        map.binSeconds = binSeconds.load (acquire);
        // The pass number is copied in the same try as the map, so the number returned always
        // belongs to the map returned.
        passNumber = pass.load (acquire);

        for (int i = 0; i < map.binCount; ++i)
        {
            map.power[i] = power[i].load (acquire);
            map.peak[i] = peak[i].load (acquire);
        }

        for (int i = 0; i < map.eventCount; ++i)
        {
            map.eventSeconds[i] = eventSeconds[i].load (acquire);
            map.eventPeak[i] = eventPeak[i].load (acquire);
        }
    });
}

} // namespace Tolva
