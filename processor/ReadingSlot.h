#pragma once

#include "core/Reading.h"
#include "processor/SlotSequence.h"

#include <array>

namespace Tolva
{

/** A Reading handed from the audio thread to the message thread, as 18 float words
    under a sequence counter (see SlotSequence). Integers are stored as exact float
    values, flags as 1 or 0.

    Only the newest write is kept: a write that the reader has not taken yet is
    overwritten by the next one.
*/
struct ReadingSlot
{
    /** The words, in the order of the Reading's fields. */
    enum Word
    {
        kind,
        finished,
        pass,
        seconds,
        rms,
        peak,
        truePeak,
        noise,
        head,
        tail,
        headSilent,
        tailSilent,
        gapSilence,
        noiseGated,
        channels,
        sameChannels,
        sampleRate,
        startSeconds,
        wordCount
    };

    using Words = std::array<float, wordCount>;

    /** A reading as words. */
    static Words toWords (const Reading& reading) noexcept;

    /** The reading that words hold: kind, pass and channels truncated toward zero,
        flags true above 0.5. The three integer words must lie within int's range. */
    static Reading fromWords (const Words& words) noexcept;

    SlotSequence sequence;
    std::atomic<float> words[wordCount] {}; // written by the audio thread, read by the message thread

    static_assert (std::atomic<float>::is_always_lock_free);

    /** [audio thread] Publishes a reading. Never waits. */
    void write (const Reading& reading) noexcept;

    /** [message thread] Copies the newest reading into `reading` and gives the
        counter of its write; nothing, and `reading` untouched, when every try
        overlapped a write. Before the first write the reading has kind none. */
    std::optional<std::uint32_t> read (Reading& reading) const noexcept;
};

} // namespace Tolva
