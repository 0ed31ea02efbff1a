// Any bytes as a host hands back plugin state: the reader must refuse or accept them
// without a fault, and whatever it accepts must come back the same through the
// writer, so a project saved again after a hostile state is read keeps what was shown.

#include "Check.h"

#include "processor/ReadingSlot.h"
#include "processor/SavedState.h"

#include <cstdint>
#include <cstring>

namespace
{
using Tolva::History;
using Tolva::Pass;
using Tolva::ReadingSlot;

template <typename Value>
bool sameBits (const Value* a, const Value* b, int count)
{
    return count <= 0 || std::memcmp (a, b, sizeof (Value) * (std::size_t) count) == 0;
}

bool sameMap (const History& a, const History& b)
{
    return a.binCount == b.binCount && a.eventCount == b.eventCount && a.eventsTotal == b.eventsTotal
           && sameBits (&a.binSeconds, &b.binSeconds, 1)
           && sameBits (a.power, b.power, a.binCount) && sameBits (a.peak, b.peak, a.binCount)
           && sameBits (a.eventSeconds, b.eventSeconds, a.eventCount) && sameBits (a.eventPeak, b.eventPeak, a.eventCount);
}

bool samePass (const Pass& a, const Pass& b)
{
    const auto wordsA = ReadingSlot::toWords (a.reading);
    const auto wordsB = ReadingSlot::toWords (b.reading);

    return sameBits (wordsA.data(), wordsB.data(), (int) wordsA.size()) && a.finishedAt == b.finishedAt
           && (a.map == nullptr) == (b.map == nullptr) && (a.map == nullptr || sameMap (*a.map, *b.map));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) Tolva::SavedState::maxBytes + 1)
        return 0;

    const auto pass = Tolva::SavedState::read (data, (int) size);

    if (! pass)
        return 0;

    const auto block = Tolva::SavedState::write (*pass);
    const auto again = Tolva::SavedState::read (block.getData(), (int) block.getSize());

    check (again.has_value(), "a state written from what was read is read");
    check (samePass (*pass, *again), "what was read comes back the same through the writer");
    return 0;
}
