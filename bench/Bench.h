#pragma once

#include <functional>
#include <string>
#include <vector>

/** The benchmark program's registry. Each source file of bench/ registers its
    figures at start-up:

        const bool registered = TolvaBench::add ({ { "group.thing.ms" }, [] (auto& report) { ... } });

    or, for a per-frame timing, with TolvaBench::addPerFrame. main() runs every
    benchmark that has a figure selected by the command line and prints the selected
    figures, one line each: "name: value unit".
*/
namespace TolvaBench
{

/** Reports one figure: its name, its value and its unit. */
using Report = std::function<void (const std::string& name, double value, const std::string& unit)>;

struct Benchmark
{
    std::vector<std::string> names; // every figure that run reports
    std::function<void (const Report&)> run;
};

/** Registers a benchmark; returns true, for use in a static initialiser. */
bool add (Benchmark benchmark);

/** Registers the two figures of a per-frame timing: name + ".ns_per_frame" (ns) and
    name + ".realtime" (how many times faster than real time at sampleRate, on one
    core). processFrames (frames) must process that many frames of audio; its best of
    several runs counts.
*/
bool addPerFrame (const std::string& name, double sampleRate, std::function<void (int frames)> processFrames);

/** Keeps a computed value alive so the compiler cannot drop the work behind it. */
void keep (double value);

} // namespace TolvaBench
