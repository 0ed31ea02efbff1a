#include "core/ChapterMeter.h"

#include "core/CountedSample.h"
#include "core/VectorIsa.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    //==============================================================================
    // The per-frame work that needs no running state (each frame's power, its largest
    // magnitude, whether its channels differ) is done for a batch of frames at a time
    // with vector instructions; only the running sums and the silent run, which depend
    // on the frame before, go on frame by frame.

    constexpr int frameBatch = 256; // frames whose powers are worked out at once, on the stack

    /** What a batch holds besides each frame's power; non-finite samples count as 0. */
    struct BatchFacts
    {
        float loudest = 0.0f;   // the largest sample magnitude
        bool differ = false;    // some frame had left != right (stereo only)
        bool anySilent = false; // some frame's power was below silentPower
    };

    /** A machine vector of floats (one lane per frame), the same of their 32-bit
        patterns, half as many floats, and a machine vector of as many doubles:
        4 frames for the baseline, 8 for AVX2, 16 for AVX-512. */
    // (GCC drops a vector_size that depends on a template parameter, hence one
    // specialisation per width.)
    template <int lanes>
    struct Vectors;

#define TOLVA_VECTORS(lanes)                                                                 \
    template <>                                                                              \
    struct Vectors<lanes>                                                                    \
    {                                                                                        \
        using Floats = float __attribute__ ((vector_size (lanes * sizeof (float))));         \
        using Bits = std::uint32_t __attribute__ ((vector_size (lanes * sizeof (float))));   \
        using HalfFloats = float __attribute__ ((vector_size (lanes * sizeof (float) / 2))); \
        using Doubles = double __attribute__ ((vector_size (lanes * sizeof (float))));       \
    };

    TOLVA_VECTORS (4)
    TOLVA_VECTORS (8)
    TOLVA_VECTORS (16)
#undef TOLVA_VECTORS

    /** Writes each frame's power, in double from the 32-bit samples, to power: left^2
        for mono, (left^2 + right^2) * 0.5 for stereo: the very operations the one-frame
        form does, lane by lane, so every version gives the same values to the bit.
    */
    template <int lanes, bool stereo>
    [[gnu::always_inline]] inline BatchFacts powersOf (const float* left, const float* right, int frames, double* power)
    {
        using Floats = typename Vectors<lanes>::Floats;
        using Bits = typename Vectors<lanes>::Bits;
        using HalfFloats = typename Vectors<lanes>::HalfFloats;
        using Doubles = typename Vectors<lanes>::Doubles;

        // The frames of a vector of floats in two vectors of doubles.
        struct Wide
        {
            Doubles low, high;
        };

        const auto load = [] (const float* from, Floats& value, Floats& magnitude) {
            std::memcpy (&value, from, sizeof (value));
            magnitude = (Floats) ((Bits) value & 0x7fffffffu);

            // As countedSample: NaN compares false, so it goes too.
            const auto counted = magnitude <= largestSample;
            value = counted ? value : Floats {};
            magnitude = counted ? magnitude : Floats {};
        };

        const auto widen = [] (const Floats& value) {
            HalfFloats half[2];
            std::memcpy (half, &value, sizeof (value));
            return Wide { __builtin_convertvector(half[0], Doubles), __builtin_convertvector(half[1], Doubles) };
        };

        Floats loudest {};
        decltype (Floats {} != Floats {}) differ {};
        Doubles quietest = Doubles {} + silentPower; // only whether some power lies below matters
        int i = 0;

        for (; i + lanes <= frames; i += lanes)
        {
            Floats l, magnitude;
            load (left + i, l, magnitude);
            const auto wideLeft = widen (l);
            Doubles low = wideLeft.low * wideLeft.low, high = wideLeft.high * wideLeft.high;

            if constexpr (stereo)
            {
                Floats r, rightMagnitude;
                load (right + i, r, rightMagnitude);
                const auto wideRight = widen (r);
                low = (low + wideRight.low * wideRight.low) * 0.5;
                high = (high + wideRight.high * wideRight.high) * 0.5;
                magnitude = rightMagnitude > magnitude ? rightMagnitude : magnitude;
                differ |= l != r;
            }

            std::memcpy (power + i, &low, sizeof (low));
            std::memcpy (power + i + lanes / 2, &high, sizeof (high));
            quietest = low < quietest ? low : quietest;
            quietest = high < quietest ? high : quietest;
            loudest = magnitude > loudest ? magnitude : loudest;
        }

        BatchFacts facts;

        for (int lane = 0; lane < lanes; ++lane)
        {
            facts.loudest = std::max (facts.loudest, loudest[lane]);
            facts.differ = facts.differ || differ[lane] != 0;
        }

        for (int lane = 0; lane < lanes / 2; ++lane)
            facts.anySilent = facts.anySilent || quietest[lane] < silentPower;

        for (; i < frames; ++i)
        {
            const float l = countedSample (left[i]);
            const float r = stereo ? countedSample (right[i]) : 0.0f;
            power[i] = stereo ? (double (l) * l + double (r) * r) * 0.5 : double (l) * l;
            facts.loudest = std::max (facts.loudest, stereo ? std::max (std::abs (l), std::abs (r)) : std::abs (l));
            facts.differ = facts.differ || (stereo && l != r);
            facts.anySilent = facts.anySilent || power[i] < silentPower;
        }

        return facts;
    }

    using PowersOf = BatchFacts (*) (const float* left, const float* right, int frames, double* power);

    template <bool stereo>
    BatchFacts powersOfBaseline (const float* left, const float* right, int frames, double* power)
    {
        return powersOf<4, stereo> (left, right, frames, power);
    }

#if TOLVA_VECTOR_DISPATCH
    template <bool stereo>
    TOLVA_TARGET_AVX2 BatchFacts powersOfAvx2 (const float* left, const float* right, int frames, double* power)
    {
        return powersOf<8, stereo> (left, right, frames, power);
    }

    template <bool stereo>
    TOLVA_TARGET_AVX512 BatchFacts powersOfAvx512 (const float* left, const float* right, int frames, double* power)
    {
        return powersOf<16, stereo> (left, right, frames, power);
    }
#endif

    /** The widest version of powersOf this machine runs. */
    template <bool stereo>
    PowersOf powersOfHere()
    {
        static const PowersOf chosen = []() -> PowersOf {
#if TOLVA_VECTOR_DISPATCH
            switch (vectorIsa())
            {
                case VectorIsa::avx512:
                    return powersOfAvx512<stereo>;
                case VectorIsa::avx2:
                    return powersOfAvx2<stereo>;
                case VectorIsa::baseline:
                    break;
            }
#endif
            return powersOfBaseline<stereo>;
        }();

        return chosen;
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
    overPeak = 0.0f;
    overStart = 0;
    overRank = 0;
    overStored = false;
    quietest = 0;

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
    static const PowersOf powers = powersOfHere<stereo>();

    // Locals, so the sums stay in registers.
    double total = powerSum, block = blockSum, chunk = chunkSum, bin = binSum;
    int run = silentRun;
    bool unclean = currentUnclean;
    bool differ = channelsDiffer;
    float loudest = 0.0f;
    alignas (64) double power[frameBatch];

    for (int done = 0; done < frames;)
    {
        const int n = std::min (frameBatch, frames - done);
        const auto facts = powers (left + done, stereo ? right + done : nullptr, n, power);

        // Each sum adds the powers one at a time, in the order of the samples, so the
        // sums do not depend on how the stream is cut into blocks.
        if (facts.anySilent)
        {
            for (int i = 0; i < n; ++i)
            {
                const double p = power[i];
                total += p;
                block += p;
                chunk += p;
                bin += p;

                // Branch-free, with a short chain from one frame's run to the next.
                run = (run + 1) & -static_cast<int> (p < silentPower);
                unclean = unclean | (run >= silentRunLimit);
            }

            // Counting stops at the limit: all that matters is whether a run reached it,
            // and hours of silence on a live pass would overflow an unbounded count.
            run = std::min (run, silentRunLimit);
        }
        else
        {
            // Most batches of speech: the sums alone, and no silent run goes on past it.
            for (int i = 0; i < n; ++i)
            {
                const double p = power[i];
                total += p;
                block += p;
                chunk += p;
                bin += p;
            }

            run = 0;
        }

        if (facts.loudest > overLevel)
            countOvers<stereo> (left + done, stereo ? right + done : nullptr, n, position + done);

        loudest = std::max (loudest, facts.loudest);
        differ = differ || facts.differ;
        done += n;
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

template <bool stereo>
void ChapterMeter::countOvers (const float* left, const float* right, int frames, std::int64_t at)
{
    for (int i = 0; i < frames; ++i)
    {
        const float l = std::abs (countedSample (left[i]));
        const float magnitude = stereo ? std::max (l, std::abs (countedSample (right[i]))) : l;

        if (magnitude > overLevel)
            countOver (magnitude, at + i);
    }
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
        // The latest over goes on, and may now earn the place it lacked.
        if (magnitude > overPeak)
        {
            overPeak = magnitude;

            if (overStored)
                map.eventPeak[map.eventCount - 1] = magnitude;
            else if (latestOutdoes (quietest))
                storeLatestOver();
        }
    }
    else
    {
        // Counted from 0, so the first over of all outranks every other of its loudness.
        overRank = std::countr_zero (static_cast<std::uint32_t> (map.eventsTotal));
        overPeak = magnitude;
        overStart = at;
        overStored = false;
        ++map.eventsTotal;

        // A full store is searched once per over, and overs are at least half a second apart.
        if (map.eventCount < History::maxEvents)
            storeLatestOver();
        else if (latestOutdoes (quietest = quietestStored()))
            storeLatestOver();
    }

    lastOver = at;
}

bool ChapterMeter::latestOutdoes (int stored) const
{
    // A stored over is earlier, so it keeps its place on a full tie.
    const float peak = history.eventPeak[stored];
    return overPeak > peak || (overPeak == peak && overRank > eventRank[stored]);
}

int ChapterMeter::quietestStored() const
{
    int found = 0;

    for (int i = 1; i < history.eventCount; ++i)
    {
        const float peak = history.eventPeak[i], least = history.eventPeak[found];

        // On a tie the later one goes first.
        if (peak < least || (peak == least && eventRank[i] <= eventRank[found]))
            found = i;
    }

    return found;
}

void ChapterMeter::storeLatestOver()
{
    auto& map = history;

    // The latest over is the last in time, so the store stays in time order.
    if (map.eventCount == History::maxEvents)
    {
        const auto after = static_cast<std::ptrdiff_t> (quietest) + 1;
        std::copy (map.eventSeconds + after, map.eventSeconds + map.eventCount, map.eventSeconds + quietest);
        std::copy (map.eventPeak + after, map.eventPeak + map.eventCount, map.eventPeak + quietest);
        std::copy (eventRank + after, eventRank + map.eventCount, eventRank + quietest);
        --map.eventCount;
    }

    map.eventSeconds[map.eventCount] = static_cast<float> (static_cast<double> (overStart) / sampleRate);
    map.eventPeak[map.eventCount] = overPeak;
    eventRank[map.eventCount] = static_cast<std::uint8_t> (overRank);
    ++map.eventCount;
    overStored = true;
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
