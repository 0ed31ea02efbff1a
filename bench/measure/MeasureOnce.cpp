// Measures one file in a process of its own and prints the reading and the process's
// peak resident memory: the benchmark's figure for what one measurement costs in memory.
#include "core/MeasureFile.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto result = Tolva::measureFile (
        file, [] (float) { return true; }, 0.0, -1.0);

    if (result.error.isNotEmpty())
    {
        std::fprintf (stderr, "%s: %s\n", argv[1], result.error.toRawUTF8());
        return 1;
    }

    const auto& r = result.reading;
    std::printf ("%s: %.3f s, RMS %.2f dB, peak %.2f dB, true peak %.2f dB, noise %.2f dB\n",
                 result.facts.summary().toRawUTF8(), r.seconds, r.rms, r.peak, r.truePeak, r.noise);

    // The kernel's high-water mark of this process's resident memory.
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    std::printf ("peak_rss_kb: %s\n", status.fromFirstOccurrenceOf ("VmHWM:", false, false).trim().upToFirstOccurrenceOf (" ", false, false).toRawUTF8());
    return 0;
}
