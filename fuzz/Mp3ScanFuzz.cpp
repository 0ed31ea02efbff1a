// Any bytes as the MP3 frame scan sees a mapped file: the scan must end, read nothing
// outside the bytes, and give a result that file measurement can use as it stands.

#include "Check.h"

#include "core/Mp3.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    for (std::size_t p = 0; p + 4 <= size; ++p)
    {
        const auto h = Tolva::Mp3::readHeader (data + p);
        check (! h.valid || (h.kbps > 0 && h.sampleRate > 0 && h.frameBytes > 4), "a valid header moves the scan forward");
    }

    const auto scan = Tolva::Mp3::scan (data, size);

    check (scan.frames >= 0 && scan.minKbps >= 0 && scan.minKbps <= scan.maxKbps, "bit rates are ordered");
    check (scan.frames > 0 || (scan.minKbps == 0 && scan.maxKbps == 0 && scan.mpeg1), "no frame gives the empty scan's rates");
    check (std::isfinite (scan.duration) && (scan.duration > 0.0) == (scan.frames > 0), "frames last a finite time");
    return 0;
}
