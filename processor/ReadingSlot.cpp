/*
 * Turns a Reading into 18 float words and back, and hands them across threads. write() runs on the
 * audio thread and stores every word between the sequence's begin and end marks. read() copies the
 * words inside sequence.read and decodes them only when a copy came through whole.
 */
#include "processor/ReadingSlot.h"

namespace Tolva
{

namespace
{
    // Flags travel as 1.0 or 0.0, and are read back as true above 0.5.
    float flag (bool b) noexcept { return b ? 1.0f : 0.0f; }
    bool flag (float w) noexcept { return w > 0.5f; }
} // namespace

ReadingSlot::Words ReadingSlot::toWords (const Reading& r) noexcept
{
    // The order must follow the Word enum, since fromWords reads each field by those indices.
    return { (float) r.kind, flag (r.finished), (float) r.pass, r.seconds, r.rms, r.peak, r.truePeak,
             r.noise, r.head, r.tail, flag (r.headSilent), flag (r.tailSilent), r.gapSilence,
             flag (r.noiseGated), (float) r.channels, flag (r.sameChannels), r.sampleRate, r.startSeconds };
}

Reading ReadingSlot::fromWords (const Words& w) noexcept
{
    Reading r;
    r.kind = (int) w[kind];
    r.finished = flag (w[finished]);
    r.pass = (int) w[pass];
    r.seconds = w[seconds];
    r.rms = w[rms];
    r.peak = w[peak];
    r.truePeak = w[truePeak];
    r.noise = w[noise];
    r.head = w[head];
    r.tail = w[tail];
    r.headSilent = flag (w[headSilent]);
    r.tailSilent = flag (w[tailSilent]);
    r.gapSilence = w[gapSilence];
    r.noiseGated = flag (w[noiseGated]);
    r.channels = (int) w[channels];
    r.sameChannels = flag (w[sameChannels]);
    r.sampleRate = w[sampleRate];
    r.startSeconds = w[startSeconds];
    return r;
}

void ReadingSlot::write (const Reading& reading) noexcept
{
    const auto w = toWords (reading);

    // Bracketing the stores lets sequence.read tell a copy that overlapped this write.
    sequence.beginWrite();

    for (int i = 0; i < wordCount; ++i)
        words[i].store (w[(size_t) i], std::memory_order_release);

    sequence.endWrite();
}

std::optional<std::uint32_t> ReadingSlot::read (Reading& reading) const noexcept
{
    Words w;

    // The lambda copies every word; sequence.read may run it more than once.
    const auto written = sequence.read ([&] {
        for (int i = 0; i < wordCount; ++i)
            w[(size_t) i] = words[i].load (std::memory_order_acquire);
    });

    // Only whole writes of our own audio thread get this far, so the integer words
    // hold exact small integers.
    if (written)
        reading = fromWords (w);

    return written;
}

} // namespace Tolva
