// Any bytes as the FLAC frame finder sees a mapped file: it must end, read nothing
// outside the bytes, and answer with a sample count or "can't tell".

#include "Check.h"

#include "core/Flac.h"

#include <cstdint>
#include <cstring>

namespace
{
/** The stream's length in samples, as the stream information block right after
    "fLaC" gives it; -1 when the bytes don't start that way. */
juce::int64 promisedSamples (const std::uint8_t* data, std::size_t size)
{
    if (size < 42 || std::memcmp (data, "fLaC", 4) != 0 || (data[4] & 0x7f) != 0)
        return -1;

    const auto* info = data + 8;
    return (juce::int64) (info[13] & 0x0f) << 32 | (juce::int64) info[14] << 24 | (juce::int64) info[15] << 16
           | (juce::int64) info[16] << 8 | (juce::int64) info[17];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto held = Tolva::Flac::wholeSamples (data, size);
    check (held >= -1, "a count of samples, or -1");

    const auto promised = promisedSamples (data, size);
    check (promised < 0 || held <= promised, "never more samples than the stream promises");
    return 0;
}
