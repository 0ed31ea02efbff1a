// Any bytes as a file dropped on the window, under each extension the files view
// takes: the first byte chooses the extension, the rest is the file. Measuring must
// end with a reading, "Couldn't read this file." or the damaged-file text of the
// extension's format, never a fault, and a reading must hold only numbers the verdict
// can judge.

#include "Check.h"
#include "ScratchFolder.h"

#include "core/MeasureFile.h"
#include "processor/ReadingSlot.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const char* const extensions[] = { ".wav", ".aiff", ".flac", ".mp3", ".m4a", ".m4b" };

    if (size < 1)
        return 0;

    const auto file = scratchFolder().getChildFile (juce::String ("input") + extensions[data[0] % std::size (extensions)]);

    if (! file.replaceWithData (data + 1, size - 1))
        return 0;

    // One true-peak thread: the split over threads gives the same result to the bit.
    const auto result = Tolva::measureFileWith (
        1, file, [] (float) { return true; }, 0.0, -1.0);

    if (result.error.isNotEmpty())
    {
        check (result.error == "Couldn't read this file." || result.error == Tolva::damagedFileError (result.facts.format),
               "a file that can't be measured says so");
        check (result.history == nullptr, "a failed measurement has no map");
        return 0;
    }

    const auto& r = result.reading;
    check (r.kind == Tolva::Reading::complete && r.finished, "a measured file is complete");
    check (r.channels == 1 || r.channels == 2, "one or two channels");
    check (r.sampleRate > 0.0f && r.seconds > 0.0f, "a rate and a length");

    for (const auto word : Tolva::ReadingSlot::toWords (r))
        check (std::isfinite (word), "every number of a reading is finite");

    check (result.history != nullptr && result.history->binCount >= 0 && result.history->binCount <= Tolva::History::maxBins,
           "a measured file has its map");
    return 0;
}
