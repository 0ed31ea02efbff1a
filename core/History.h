#pragma once

namespace Tolva
{

/** The level map of a whole measurement and the moments it went over -3 dBFS.

    Called History, not LevelMap: the processor, its saved state and the editor know it by this name.

    Bin i covers i * binSeconds to (i + 1) * binSeconds; the unfinished last bin is
    not in the map. When a 1025th bin is due the map halves itself, so a map that has
    been halved spans the whole measurement with 512 to 1024 bins.

    Up to 64 overs are stored, in time order; when there have been more, the loudest
    are kept (spread over the whole measurement where they are equally loud), so that
    the markers stand for all of it, while eventsTotal counts every one.

    Once a History has been handed to anyone else it is held by a shared pointer and
    never changed again, so any thread may read it without a lock.
*/
struct History
{
    static constexpr int maxBins = 1024;
    static constexpr int maxEvents = 64;

    float power[maxBins] {}; // mean of the per-sample power over each bin (linear)
    float peak[maxBins] {};  // largest sample magnitude in each bin (linear)
    int binCount = 0;        // entries at and after binCount are meaningless
    double binSeconds = 0.1; // 0.1 s doubled at each halving

    float eventSeconds[maxEvents] {}; // start of each stored over, from the start of the audio
    float eventPeak[maxEvents] {};    // largest magnitude of each stored over (linear)
    int eventCount = 0;               // overs stored
    int eventsTotal = 0;              // overs counted, stored or not
};

} // namespace Tolva
