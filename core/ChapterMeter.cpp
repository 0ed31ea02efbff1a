#include "core/ChapterMeter.h"

#include "core/FiniteSample.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Tolva
{

namespace
{
    constexpr double silentPower = 1.0e-9;   // about -90 dBFS: below it a sample or chunk is silent
    constexpr float overLevel = 0.70794576f; // -3 dBFS, the peak limit
    constexpr double chunkSeconds = 0.02;
    constexpr double blockSeconds = 0.1;
    constexpr double binSecondsAtStart = 0.1;
    constexpr double overJoinSeconds = 0.5;     // overs closer than this are one over
    constexpr int blocksPerSilentRunLimit = 50; // a silent run of a fiftieth of a block (2 ms) spoils it
    constexpr int minGapChunks = 13;            // 260 ms: shorter silent runs are pauses, not dead air
    constexpr float gatedMargin = 15.0f;        // a floor this close to the average came from a gate
    constexpr double gatedSeconds = 0.5;        // ... when at least this much of the audio is silent
    constexpr float voiceBelowAverage = 30.0f;  // voice is louder than the average minus this
    constexpr float voiceAboveFloor = 10.0f;    // ... and than the floor plus this

    /** A length in samples truncated toward zero; 0 when it is not positive (a rate
        of 0 or NaN), and capped, so that no conversion overflows. */
    std::int64_t truncated (double samples)
    {
        constexpr double most = 1.0e15;
        return samples > 0.0 ? static_cast<std::int64_t> (std::min (samples, most)) : 0;
    }

    /** Samples in the given time at the given rate, rounded half away from zero, at least 1. */
    int samplesIn (double seconds, double rate)
    {
        constexpr double most = std::numeric_limits<int>::max() / 4; // leaves room for doubling
        const double rounded = std::round (rate * seconds);
        return rounded >= 2.0 ? static_cast<int> (std::min (rounded, most)) : 1;
    }

    float decibels (float magnitude)
    {
        return 20.0f * std::log10 (std::max (magnitude, 1.0e-6f));
    }
} // namespace

ChapterMeter::ChapterMeter()
{
    reset (48000.0);
}

void ChapterMeter::reset (double newSampleRate)
{
    sampleRate = newSampleRate;
    chunkLength = samplesIn (chunkSeconds, newSampleRate);
    blockLength = samplesIn (blockSeconds, newSampleRate);
    silentRunLimit = std::max (blockLength / blocksPerSilentRunLimit, 1);

    powerSum = 0.0;
    blockSum = 0.0;
    cleanFloor = -1.0;
    mixedFloor = -1.0;
    samples = 0;
    blockFill = 0;
    blocksStored = 0;
    blockIndex = 0;
    silentRun = 0;
    currentUnclean = false;
    std::fill (std::begin (blockPower), std::end (blockPower), 0.0);
    std::fill (std::begin (blockUnclean), std::end (blockUnclean), false);
    truePeakMeter.clear();

    chunkSum = 0.0;
    samplePeak = 0.0f;
    position = 0;
    chunkFill = 0;
    headCount = 0;
    tailCount = 0;
    tailIndex = 0;
    leading = true;
    silentChunks = 0;
    gapChunks = 0;
    leadingChunks = 0;
    channels = 0;
    channelsDiffer = false;

    history.binCount = 0;
    history.binSeconds = binSecondsAtStart;
    history.eventCount = 0;
    history.eventsTotal = 0;
    binSum = 0.0;
    binPeak = 0.0f;
    binFill = 0;
    binLength = samplesIn (binSecondsAtStart, newSampleRate);
    lastOver = -1;

    pendingFrames = 0;
    pendingChannels = 0;
}

void ChapterMeter::process (float left, float right, int frameChannels)
{
    process (&left, &right, frameChannels, 1);
}

void ChapterMeter::process (const float* left, const float* right, int frameChannels, int frames)
{
    if (frames < 1)
        return;

    // The true-peak meter keeps its own state, so it can take the whole block first.
    if (! truePeakGiven)
        feedTruePeak (left, right, frameChannels, frames);

    channels = frameChannels;

    for (int done = 0; done < frames;)
    {
        // Meter up to the next sample that completes a block, a map bin or a chunk,
        // then complete it. The three touch separate state, so doing their work at
        // the end of the run gives what doing it sample by sample would.
        const auto run = static_cast<int> (std::min ({ static_cast<std::int64_t> (frames - done),
                                                       static_cast<std::int64_t> (blockLength - blockFill),
                                                       static_cast<std::int64_t> (chunkLength - chunkFill),
                                                       binLength - binFill }));
        if (frameChannels >= 2)
            meterRun<true> (left + done, right + done, run);
        else
            meterRun<false> (left + done, nullptr, run);

        done += run;

        if (blockFill >= blockLength)
            completeBlock();

        if (binFill >= binLength)
            completeBin();

        if (chunkFill >= chunkLength)
            completeChunk();
    }
}

template <bool stereo>
void ChapterMeter::meterRun (const float* left, const float* right, int frames)
{
    // Locals, so the sums stay in registers; each still adds sample by sample.
    double total = powerSum, block = blockSum, chunk = chunkSum, bin = binSum;
    int run = silentRun;
    bool unclean = currentUnclean;
    bool differ = channelsDiffer;
    float loudest = 0.0f;

    for (int i = 0; i < frames; ++i)
    {
        const float l = finiteOrZero (left[i]);
        const float r = stereo ? finiteOrZero (right[i]) : 0.0f;
        const double power = stereo ? (double (l) * l + double (r) * r) * 0.5 : double (l) * l;

        total += power;
        block += power;
        chunk += power;
        bin += power;

        // Counting stops at the limit: all that matters is whether a run reached it,
        // and hours of silence on a live pass would overflow an unbounded count.
        run = power < silentPower ? std::min (run + 1, silentRunLimit) : 0;
        unclean = unclean || run >= silentRunLimit;
        differ = differ || (stereo && l != r);

        const float magnitude = stereo ? std::max (std::abs (l), std::abs (r)) : std::abs (l);
        loudest = std::max (loudest, magnitude);

        if (magnitude > overLevel)
            countOver (magnitude, position + i);
    }

    powerSum = total;
    blockSum = block;
    chunkSum = chunk;
    binSum = bin;
    silentRun = run;
    currentUnclean = unclean;
    channelsDiffer = differ;
    samplePeak = std::max (samplePeak, loudest);
    binPeak = std::max (binPeak, loudest);
    samples += frames;
    position += frames;
    blockFill += frames;
    chunkFill += frames;
    binFill += frames;
}

void ChapterMeter::feedTruePeak (const float* left, const float* right, int frameChannels, int frames)
{
    // Short calls gather in the pending frames, so the meter always gets a batch.
    if (pendingFrames > 0 && (frameChannels != pendingChannels || pendingFrames + frames > truePeakBatch))
        flushTruePeak();

    // Only the running maximum matters here, so frames that cannot raise it are skipped.
    if (frames >= truePeakBatch)
    {
        truePeakMeter.process (left, right, frameChannels, frames, truePeakMeter.runningMax);
        return;
    }

    std::copy_n (left, frames, pendingLeft + pendingFrames);

    if (frameChannels >= 2)
        std::copy_n (right, frames, pendingRight + pendingFrames);

    pendingChannels = frameChannels;
    pendingFrames += frames;

    if (pendingFrames == truePeakBatch)
        flushTruePeak();
}

void ChapterMeter::flushTruePeak()
{
    truePeakMeter.process (pendingLeft, pendingRight, pendingChannels, pendingFrames, truePeakMeter.runningMax);
    pendingFrames = 0;
}

void ChapterMeter::completeBlock()
{
    blockPower[blockIndex] = blockSum / blockLength;
    blockUnclean[blockIndex] = currentUnclean;

    // A run that has reached the limit at the boundary spoils the next block too,
    // even if it ends on that block's first sample.
    currentUnclean = silentRun >= silentRunLimit;

    blockIndex = (blockIndex + 1) % windowBlocks;
    const int storedBefore = blocksStored;
    blocksStored = std::min (storedBefore, windowBlocks - 1) + 1;
    blockSum = 0.0;
    blockFill = 0;

    if (storedBefore < windowBlocks - 1)
        return;

    // Every block from the fifth on closes a window of the last five. Its level is
    // its loudest clean block, so a word that starts inside it keeps it off the floor.
    int clean = 0;
    double level = 0.0;

    for (int i = 0; i < windowBlocks; ++i)
    {
        if (! blockUnclean[i])
        {
            ++clean;
            level = std::max (level, blockPower[i]);
        }
    }

    if (level <= silentPower || clean < 2)
        return;

    double& floor = clean == windowBlocks ? cleanFloor : mixedFloor;

    if (floor < 0.0 || floor > level)
        floor = level;
}

void ChapterMeter::completeBin()
{
    auto& map = history;

    if (map.binCount == History::maxBins)
    {
        // Halve the map instead of storing; the bin being filled keeps its sums and
        // goes on filling to the doubled length.
        for (int i = 0; i < History::maxBins / 2; ++i)
        {
            map.power[i] = (map.power[2 * i] + map.power[2 * i + 1]) * 0.5f;
            map.peak[i] = std::max (map.peak[2 * i], map.peak[2 * i + 1]);
        }

        map.binCount = History::maxBins / 2;
        map.binSeconds *= 2.0;
        binLength *= 2;
        return;
    }

    map.power[map.binCount] = static_cast<float> (binSum / static_cast<double> (binFill));
    map.peak[map.binCount] = binPeak;
    ++map.binCount;
    binSum = 0.0;
    binPeak = 0.0f;
    binFill = 0;
}

void ChapterMeter::countOver (float magnitude, std::int64_t at)
{
    auto& map = history;

    if (lastOver >= 0 && at - lastOver <= truncated (sampleRate * overJoinSeconds))
    {
        // The latest over goes on; only a stored one has a peak to raise.
        if (map.eventCount > 0 && map.eventsTotal == map.eventCount)
            map.eventPeak[map.eventCount - 1] = std::max (map.eventPeak[map.eventCount - 1], magnitude);
    }
    else
    {
        if (map.eventCount < History::maxEvents)
        {
            map.eventSeconds[map.eventCount] = static_cast<float> (static_cast<double> (at) / sampleRate);
            map.eventPeak[map.eventCount] = magnitude;
            ++map.eventCount;
        }

        ++map.eventsTotal;
    }

    lastOver = at;
}

void ChapterMeter::completeChunk()
{
    const double mean = chunkSum / chunkLength;
    const float stored = static_cast<float> (mean);
    chunkSum = 0.0;
    chunkFill = 0;

    if (headCount < storedChunks)
        headChunks[headCount++] = stored;

    tailChunks[tailIndex] = stored;
    tailIndex = (tailIndex + 1) % storedChunks;
    tailCount = std::min (tailCount + 1, storedChunks);

    if (mean < silentPower)
    {
        ++silentChunks;
        return;
    }

    if (leading)
        leadingChunks = silentChunks;
    else if (silentChunks >= minGapChunks)
        gapChunks += silentChunks;

    leading = false;
    silentChunks = 0;
}

Reading ChapterMeter::read() const
{
    Reading reading;
    reading.seconds = static_cast<float> (static_cast<double> (position) / sampleRate);

    if (samples >= 1 && powerSum > 0.0)
        reading.rms = static_cast<float> (10.0 * std::log10 (powerSum / static_cast<double> (samples)));

    // A floor from fully clean windows wins over one from partly clean windows, even
    // when that is quieter.
    const double floor = cleanFloor > 0.0 ? cleanFloor : mixedFloor;

    if (floor > 0.0)
        reading.noise = static_cast<float> (10.0 * std::log10 (floor));

    if (samplePeak > 0.0f)
    {
        const float truePeak = truePeakGiven
                                   ? givenTruePeak
                                   : truePeakMeter.peek (pendingLeft, pendingRight, pendingChannels, pendingFrames,
                                                         truePeakMeter.runningMax);

        if (truePeak > 0.0f)
            reading.truePeak = decibels (truePeak);

        reading.peak = decibels (samplePeak);
    }

    reading.gapSilence = static_cast<float> (static_cast<double> (gapChunks) * chunkSeconds);
    reading.channels = channels;
    reading.sameChannels = channels >= 2 && ! channelsDiffer;
    reading.sampleRate = static_cast<float> (sampleRate);

    if (reading.rms <= -99.0f)
        return reading;

    // Pauses of digital silence (an aggressive gate) leave only the floor of what
    // leaks through between words, close to the average: no real floor to report.
    const auto silentChunkCount = gapChunks + leadingChunks + silentChunks;

    if (reading.noise > reading.rms - gatedMargin && static_cast<double> (silentChunkCount) * chunkSeconds >= gatedSeconds)
    {
        reading.noise = -100.0f;
        reading.noiseGated = true;
    }

    // A chunk is voice when it stands out from the floor and is not far below the
    // average; with no floor the average alone decides, but never below -90 dB.
    const double threshold = std::pow (10.0, std::max (reading.rms - voiceBelowAverage, reading.noise + voiceAboveFloor) / 10.0);

    for (int i = 0, silent = 0; i < headCount; ++i)
    {
        if (static_cast<double> (headChunks[i]) > threshold)
        {
            reading.head = static_cast<float> (i * chunkSeconds);
            reading.headSilent = i > 0 && 2 * silent >= i;
            break;
        }

        if (static_cast<double> (headChunks[i]) < silentPower)
            ++silent;
    }

    if (reading.head < 0.0f && headCount >= storedChunks)
        reading.head = static_cast<float> (storedChunks * chunkSeconds);

    for (int k = 0, silent = 0; k < tailCount; ++k)
    {
        const float chunk = tailChunks[(tailIndex - 1 - k + 2 * storedChunks) % storedChunks];

        if (static_cast<double> (chunk) > threshold)
        {
            reading.tail = static_cast<float> (k * chunkSeconds + chunkFill / sampleRate);
            reading.tailSilent = k > 0 && 2 * silent >= k;
            break;
        }

        if (static_cast<double> (chunk) < silentPower)
            ++silent;
    }

    if (reading.tail < 0.0f && tailCount >= storedChunks)
        reading.tail = static_cast<float> (storedChunks * chunkSeconds);

    return reading;
}

} // namespace Tolva
