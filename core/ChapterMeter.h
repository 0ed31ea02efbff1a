#pragma once

#include "core/History.h"
#include "core/Reading.h"
#include "core/TruePeakMeter.h"

#include <cstdint>

namespace Tolva
{

/** Turns a stream of mono or stereo samples into everything the checks need about
    one chapter: RMS level, sample and true peak, the noise floor in the pauses, room
    tone before the first and after the last voice, dead silence inside the chapter,
    whether the two channels are identical, the level map and the overs above -3 dBFS.

    It sees every sample once, in order, with no look-ahead, from running sums, small
    rings and two 30-second stores, so a chapter of any length costs the same memory.
    A non-finite sample (NaN, infinity) counts as 0 everywhere, so one damaged sample
    cannot turn a whole chapter's reading into "silent" or "inf".

    One thread at a time: the processor's instance lives on the audio thread, a file
    measurement's on the thread that runs it. No call allocates or locks. The fields
    are public because the processor copies history and reads position and
    sampleRate, and file measurement sets truePeakGiven and givenTruePeak.

    There are no failure paths: a measurement of nothing reads as nothing measured
    (rms, peak, truePeak and noise -100, head and tail -1).
*/
struct ChapterMeter
{
    static constexpr int windowBlocks = 5;    // a noise window: five 100 ms blocks
    static constexpr int storedChunks = 1500; // 30 s of 20 ms chunks at each end
    static constexpr int truePeakBatch = 64;  // frames handed to the true-peak meter at once

    /** The state of reset (48000); also designs the true-peak filter, once. */
    ChapterMeter();

    /** Starts a new measurement at the given rate. Keeps truePeakGiven, givenTruePeak
        and the true-peak filter. */
    void reset (double newSampleRate);

    /** One sample frame; channels is 1 or 2, and with 1, right is ignored. */
    void process (float left, float right, int channels);

    /** frames sample frames, exactly as that many calls of the one-frame process
        would meter them, several times faster: use this form wherever samples come
        in blocks. With channels 1, right is not read and may be null. */
    void process (const float* left, const float* right, int channels, int frames);

    /** The reading so far, with kind none, pass 0 and startSeconds -1; changes nothing. */
    Reading read() const;

    double powerSum = 0.0;    // power of every sample since the reset
    double blockSum = 0.0;    // power sum of the 100 ms block being filled
    double cleanFloor = -1.0; // level of the quietest window of five clean blocks; -1 = none yet
    double mixedFloor = -1.0; // the same over windows of two to four clean blocks
    std::int64_t samples = 0; // divisor of the average
    int blockLength = 4800;   // samples per 100 ms block
    int blockFill = 0;
    int blocksStored = 0;    // completed blocks in the ring, at most 5
    int blockIndex = 0;      // ring slot that the next completed block takes
    int silentRun = 0;       // silent samples in a row so far, counted up to silentRunLimit
    int silentRunLimit = 96; // a run this long (about 2 ms) makes its blocks unclean
    bool currentUnclean = false;
    double blockPower[windowBlocks] {}; // mean power of the last five completed blocks
    bool blockUnclean[windowBlocks] {};

    dacu::TruePeakMeter truePeakMeter;
    bool truePeakGiven = false; // the true peak comes from outside: truePeakMeter is not run
    float givenTruePeak = 0.0f; // linear

    double sampleRate = 48000.0;
    double chunkSum = 0.0;     // power sum of the 20 ms chunk being filled
    float samplePeak = 0.0f;   // largest sample magnitude, over both channels
    std::int64_t position = 0; // index of the next sample
    int chunkLength = 960;     // samples per 20 ms chunk
    int chunkFill = 0;
    float headChunks[storedChunks] {}; // mean power of the first 1500 completed chunks
    float tailChunks[storedChunks] {}; // ring of the mean power of the last 1500
    int headCount = 0;
    int tailCount = 0;
    int tailIndex = 0;              // ring slot that the next completed chunk takes
    bool leading = true;            // no chunk with sound has completed yet
    int silentChunks = 0;           // silent chunks in a row so far
    std::int64_t gapChunks = 0;     // silent runs of 13 chunks or more after the first sound
    std::int64_t leadingChunks = 0; // the silent run before the first sound
    int channels = 0;               // as given with the latest frame
    bool channelsDiffer = false;    // some stereo frame had left != right

    History history;     // the level map and the overs
    double binSum = 0.0; // power sum of the map bin being filled
    float binPeak = 0.0f;
    std::int64_t binFill = 0;
    std::int64_t binLength = 4800; // 0.1 s, doubled at each halving of the map
    std::int64_t lastOver = -1;    // position of the latest sample above -3 dBFS; -1 = none

    // The overs stored are the loudest so far, in time order, so that on a long chapter
    // they stand for all of it. Among equally loud overs (a clipping file's all reach full
    // scale) the one whose count from 0 has more trailing zero bits wins, then the earlier,
    // so that the kept ones spread over the whole chapter. The latest over may still get
    // louder while it lasts, and earn a place then.
    float overPeak = 0.0f;                         // largest magnitude of the latest over
    std::int64_t overStart = 0;                    // position of its first sample
    int overRank = 0;                              // its tie-break rank
    bool overStored = false;                       // it is the last stored over
    int quietest = 0;                              // the stored over it must outdo, while it is not stored and the store is full
    std::uint8_t eventRank[History::maxEvents] {}; // tie-break rank of each stored over

    // Frames not yet handed to truePeakMeter, which filters several frames side by
    // side far faster than one at a time; read() takes them into account.
    float pendingLeft[truePeakBatch] {};
    float pendingRight[truePeakBatch] {};
    int pendingFrames = 0;
    int pendingChannels = 0;

private:
    template <bool stereo>
    void meterRun (const float* left, const float* right, int frames);

    template <bool stereo>
    void countOvers (const float* left, const float* right, int frames, std::int64_t at);

    void feedTruePeak (const float* left, const float* right, int channels, int frames);
    void flushTruePeak();
    void completeBlock();
    void completeBin();
    void completeChunk();
    void countOver (float magnitude, std::int64_t at);
    bool latestOutdoes (int stored) const;
    int quietestStored() const;
    void storeLatestOver();
};

} // namespace Tolva
