/*
 * Tests Tolva::ChapterMeter by building stereo signals piece by piece with Signal and feeding them
 * in blocks or frame by frame. Each test compares the Reading from read() and the History map with
 * closed-form values, with a reference meter fed one frame at a time, or with sox's stats. meterAt
 * resets a meter to a rate and chooses whether it runs its own true-peak filter; tests that only
 * check levels turn that filter off to stay fast. The cases cover the empty state, levels, overs,
 * map halving, the noise floor and its gating, gap silence, head and tail, bad samples, block-size
 * independence, reset and a given true peak.
 */
#include "Fixtures.h"
#include "core/ChapterMeter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace TolvaTest
{
namespace
{

    using Tolva::ChapterMeter;
    using Tolva::History;
    using Tolva::Reading;

    constexpr double pi = 3.14159265358979323846;
    constexpr int rate = 48000;
    constexpr int chunk = 960;  // 20 ms at 48 kHz
    constexpr int block = 4800; // 100 ms
    // 10^(-3/20): the threshold that a sample's magnitude must exceed to start an over.
    constexpr float minus3dB = 0.70794576f;

    float amplitudeOf (double decibels)
    {
        return static_cast<float> (std::pow (10.0, decibels / 20.0));
    }

    /** The level a constant of this amplitude reads, as the meter computes it. */
    double decibelsOfPower (float amplitude)
    {
        // For a constant, this equals 20·log10|a|. Expected floors go from decibels to a float
        // amplitude and back through it, so they carry the same float rounding as the meter:
        // amplitudeOf (-20) gives 0.1, which reads about -20.
        return 10.0 * std::log10 (double (amplitude) * amplitude);
    }

    /** A test signal built piece by piece; both channels the same unless set apart. */
    struct Signal
    {
        std::vector<float> left, right;

        int size() const { return static_cast<int> (left.size()); }

        // Appends the same value to both channels; each builder returns *this so that pieces
        // chain.
        Signal& level (int frames, float amplitude)
        {
            left.insert (left.end(), static_cast<size_t> (frames), amplitude);
            right.insert (right.end(), static_cast<size_t> (frames), amplitude);
            return *this;
        }

        Signal& zeros (int frames) { return level (frames, 0.0f); }

        // n restarts at zero in each call, so every sine piece starts at zero phase.
        Signal& sine (int frames, double frequency, float amplitude)
        {
            for (int n = 0; n < frames; ++n)
            {
                const auto s = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * n / rate));
                left.push_back (s);
                right.push_back (s);
            }

            return *this;
        }

        // Left and right take alternate draws from one generator, so the channels differ; the seed
        // makes the noise repeatable.
        Signal& noise (int frames, float sigma, unsigned seed)
        {
            std::mt19937 random (seed);
            std::normal_distribution<float> gauss (0.0f, sigma);

            for (int n = 0; n < frames; ++n)
            {
                left.push_back (gauss (random));
                right.push_back (gauss (random));
            }

            return *this;
        }
    };

    /** A meter reset to the rate; without its own true peak, it skips the true-peak
        filter, the costly part, for cases that do not look at the true peak. */
    std::unique_ptr<ChapterMeter> meterAt (double sampleRate = rate, bool ownTruePeak = true)
    {
        // truePeakGiven set means the meter takes its true peak from outside and skips its own
        // filter.
        auto meter = std::make_unique<ChapterMeter>();
        meter->reset (sampleRate);
        meter->truePeakGiven = ! ownTruePeak;
        return meter;
    }

    // Feeds blocks of up to 4096 frames, the last one shorter. For 48000 frames, that is eleven
    // full blocks and one of 2944.
    void feed (ChapterMeter& meter, const Signal& signal, int channels = 2, int blockFrames = 4096)
    {
        for (int done = 0; done < signal.size(); done += blockFrames)
            meter.process (signal.left.data() + done, signal.right.data() + done, channels, std::min (blockFrames, signal.size() - done));
    }

    Reading measure (const Signal& signal, int channels = 2)
    {
        auto meter = meterAt();
        feed (*meter, signal, channels);
        return meter->read();
    }

    Reading measureLevels (const Signal& signal)
    {
        auto meter = meterAt (rate, false);
        feed (*meter, signal);
        return meter->read();
    }

    /** Speech-like stereo: bursts of noise with pauses of quiet noise and of zeros,
        overs here and there, left and right different. */
    Signal speechLike (int seconds, unsigned seed)
    {
        // The loop stops once the length reaches the target, so the result can run past it by up
        // to a whole round.
        Signal s;
        std::mt19937 random (seed);
        // Every loud or quiet piece and every pause lasts from 20 to 600 ms.
        std::uniform_int_distribution<int> length (chunk, 30 * chunk);

        while (s.size() < seconds * rate)
        {
            // seed++ gives each noise piece its own seed, so no two pieces repeat each other.
            s.noise (length (random), 0.1f, seed++);
            s.noise (length (random), 0.001f, seed++);

            if (random() % 3 == 0)
                s.zeros (length (random));

            // Three samples at 0.9 lie above -3 dBFS, so about one round in four adds an over.
            if (random() % 4 == 0)
                s.level (3, 0.9f);
        }

        return s;
    }

    TEST (ChapterMeter, ReadsNothingMeasuredBeforeAnySampleAndForOnlyZeros)
    {
        const auto fresh = meterAt()->read();
        const auto zeros = measure (Signal().zeros (rate));

        // A fresh meter and one fed a second of zeros must both give the -100 dB and -1 sentinels,
        // and differ only in seconds.
        for (const auto& [reading, seconds] : { std::pair { fresh, 0.0f }, std::pair { zeros, 1.0f } })
        {
            EXPECT_EQ (reading.kind, Reading::none);
            EXPECT_EQ (reading.seconds, seconds);
            EXPECT_EQ (reading.rms, -100.0f);
            EXPECT_EQ (reading.peak, -100.0f);
            EXPECT_EQ (reading.truePeak, -100.0f);
            EXPECT_EQ (reading.noise, -100.0f);
            EXPECT_EQ (reading.head, -1.0f) << "no room-tone search without sound";
            EXPECT_EQ (reading.tail, -1.0f);
            EXPECT_EQ (reading.startSeconds, -1.0f);
            EXPECT_FALSE (reading.noiseGated);
        }

        EXPECT_EQ (zeros.channels, 2);
        EXPECT_TRUE (zeros.sameChannels);
        EXPECT_EQ (zeros.sampleRate, 48000.0f);
    }

    TEST (ChapterMeter, SinesAndConstantsReadTheirClosedFormLevels)
    {
        struct Case
        {
            const char* name;
            Signal signal;
            double rms, peak, truePeak; // dB; NaN where it does not apply
        };

        const double none = std::numeric_limits<double>::quiet_NaN();
        // A full-scale sine's RMS is 20·log10(1/√2) ≈ -3.0103 dB. At amplitude 0.1, the peak is
        // -20 and the RMS -23.0103. A constant 0.5 gives 20·log10 0.5 ≈ -6.0206 for both. The
        // constant's true peak is left unchecked (NaN).
        const Case cases[] = {
            { "full-scale 997 Hz sine", Signal().sine (2 * rate, 997.0, 1.0f), -3.0103, 0.0, 0.0 },
            { "997 Hz sine at -20 dB", Signal().sine (rate, 997.0, 0.1f), -23.0103, -20.0, -20.0 },
            { "constant 0.5", Signal().level (rate, 0.5f), -6.0206, -6.0206, none },
        };

        for (const auto& c : cases)
        {
            const auto reading = measure (c.signal);
            EXPECT_NEAR (reading.rms, c.rms, 0.01) << c.name;
            EXPECT_NEAR (reading.peak, c.peak, 0.01) << c.name;

            if (! std::isnan (c.truePeak))
            {
                EXPECT_NEAR (reading.truePeak, c.truePeak, 0.1) << c.name;
            }

            EXPECT_NEAR (reading.seconds, c.signal.size() / 48000.0, 1.0e-6) << c.name;
            EXPECT_EQ (reading.channels, 2) << c.name;
            EXPECT_TRUE (reading.sameChannels) << c.name;
        }
    }

    TEST (ChapterMeter, MonoFeedingNeverReadsTheRightSample)
    {
        auto signal = speechLike (3, 1);
        auto silentRight = signal;
        std::fill (silentRight.right.begin(), silentRight.right.end(), 0.0f);
        auto junkRight = signal;
        // With one channel, the right samples must never be read: silent, original or NaN, the
        // right side must give the same reading and map.
        std::fill (junkRight.right.begin(), junkRight.right.end(), std::numeric_limits<float>::quiet_NaN());

        auto reference = meterAt();
        feed (*reference, silentRight, 1);
        const auto expected = reference->read();

        EXPECT_EQ (expected.channels, 1);
        EXPECT_FALSE (expected.sameChannels);

        for (const auto* variant : { &signal, &junkRight })
        {
            auto meter = meterAt();
            feed (*meter, *variant, 1);
            expectSameReading (meter->read(), expected, "mono with something on the right");
            expectSameMap (meter->history, reference->history, "mono with something on the right");
        }

        // The one-frame form, with junk on the right.
        auto meter = meterAt();

        // The per-frame overload with a huge right sample must also match, so both forms ignore
        // the right channel in mono.
        for (int i = 0; i < signal.size(); ++i)
            meter->process (signal.left[static_cast<size_t> (i)], 1.0e30f, 1);

        expectSameReading (meter->read(), expected, "mono, one frame at a time");
    }

    TEST (ChapterMeter, OversAboveMinusThreeDecibelsAreJoinedWithinHalfASecond)
    {
        struct Case
        {
            const char* name;
            std::vector<std::pair<int, float>> spikes; // position, magnitude
            int stored, total;
            std::vector<float> seconds, peaks;
        };

        // The smallest float above the threshold: it shows that the comparison is strictly
        // greater.
        const float justOver = std::nextafter (minus3dB, 1.0f);
        // At 48 kHz, half a second is 24000 samples: spikes 24000 apart join into one over, and
        // 24001 apart make two. An over's time is its first sample and its peak is its largest
        // magnitude. In a chain of spikes, each one within half a second of the last, the spikes
        // stay one over even though the chain is longer than that.
        const Case cases[] = {
            { "exactly -3 dBFS is not an over", { { 1000, minus3dB } }, 0, 0, {}, {} },
            { "the next float up is", { { 1000, justOver } }, 1, 1, { 1000 / 48000.0f }, { justOver } },
            { "24000 samples apart: one over", { { 1000, 0.8f }, { 25000, 0.9f } }, 1, 1, { 1000 / 48000.0f }, { 0.9f } },
            { "24001 samples apart: two", { { 1000, 0.8f }, { 25001, 0.9f } }, 2, 2, { 1000 / 48000.0f, 25001 / 48000.0f }, { 0.8f, 0.9f } },
            { "a chain of samples each within half a second is one over",
              { { 1000, 0.8f }, { 20000, 0.75f }, { 40000, 0.95f }, { 60000, 0.8f } },
              1,
              1,
              { 1000 / 48000.0f },
              { 0.95f } },
            { "a negative sample counts by its magnitude", { { 500, -0.99f } }, 1, 1, { 500 / 48000.0f }, { 0.99f } },
        };

        for (const auto& c : cases)
        {
            Signal signal;
            signal.zeros (100000);

            for (const auto& [at, magnitude] : c.spikes)
            {
                signal.left[static_cast<size_t> (at)] = magnitude;
                // The right channel carries 0.1, below the threshold, so each over comes from the
                // left sample alone.
                signal.right[static_cast<size_t> (at)] = 0.1f;
            }

            auto meter = meterAt (rate, false);
            feed (*meter, signal);
            const auto& map = meter->history;
            EXPECT_EQ (map.eventCount, c.stored) << c.name;
            EXPECT_EQ (map.eventsTotal, c.total) << c.name;

            // Bounded by both counts, so a wrong count fails on the counts and does not index past
            // either array.
            for (int i = 0; i < std::min (map.eventCount, static_cast<int> (c.seconds.size())); ++i)
            {
                EXPECT_EQ (map.eventSeconds[i], c.seconds[static_cast<size_t> (i)]) << c.name << ", over " << i;
                EXPECT_EQ (map.eventPeak[i], c.peaks[static_cast<size_t> (i)]) << c.name << ", over " << i;
            }
        }
    }

    TEST (ChapterMeter, BeyondSixtyFourOversTheLoudestAreStoredInTimeOrder)
    {
        // 24001 samples is just over half a second, so every spike is its own over.
        constexpr int apart = 24001;
        Signal signal;
        signal.zeros (66 * apart);

        // The peaks rise from 0.75 by 0.001 each, so the first over is the quietest of the 64 that
        // fit.
        for (int i = 0; i < 65; ++i)
            signal.left[static_cast<size_t> (i * apart)] = 0.75f + 0.001f * i;

        // The 65th over starts quieter than every stored one, then grows louder than the
        // quietest, the first: that one gives up its place.
        signal.left[static_cast<size_t> (64 * apart)] = 0.71f;
        signal.left[static_cast<size_t> (64 * apart + 100)] = 1.0f;

        // Expected: the 64 stored overs are the original overs 1 to 64. Stored k holds over k + 1,
        // and the last one has peak 1.0.
        auto meter = meterAt (rate, false);
        feed (*meter, signal);
        const auto& map = meter->history;

        EXPECT_EQ (map.eventCount, 64);
        EXPECT_EQ (map.eventsTotal, 65);

        for (int k = 0; k < 63; ++k)
        {
            EXPECT_EQ (map.eventSeconds[k], static_cast<float> ((k + 1.0) * apart / rate)) << "over " << k;
            EXPECT_EQ (map.eventPeak[k], 0.75f + 0.001f * (k + 1)) << "over " << k;
        }

        EXPECT_EQ (map.eventSeconds[63], static_cast<float> (64.0 * apart / rate));
        EXPECT_EQ (map.eventPeak[63], 1.0f);
    }

    TEST (ChapterMeter, TheStoredOversOfALongChapterSpanAllOfIt)
    {
        // 720 overs a second apart, at 100 Hz so that the fixture stays small, each
        // starting just over -3 dBFS and reaching its peak 0.2 s later.
        constexpr int slowRate = 100, every = 100, overs = 720;
        // 720 overs 100 samples apart at 100 Hz make a chapter of 720 s. startOf puts each over
        // half a second into its own second.
        constexpr double span = overs * every / double (slowRate);
        const auto startOf = [] (int i) { return i * every + every / 2; };
        const auto secondsOf = [&] (int i) { return static_cast<float> (startOf (i) / double (slowRate)); };

        // Loudness in a scrambled order (269 is prime to 720: every rank once), or all at
        // full scale, as in a file that clips.
        const auto scrambled = [] (int i) { return 0.72f + 0.0003f * static_cast<float> ((i * 269) % overs); };
        const auto clipped = [] (int) { return 1.0f; };

        // With the scrambled peaks, the stored overs must be exactly the 64 loudest. With all
        // peaks at 1.0, there is no loudness to choose by, so only the time coverage says
        // anything.
        for (const auto& [name, peakOf] : { std::pair<const char*, std::function<float (int)>> { "scrambled", scrambled }, { "clipped", clipped } })
        {
            Signal signal;
            signal.zeros (overs * every);

            for (int i = 0; i < overs; ++i)
            {
                // 0.71 on the left starts the over just above the threshold; 20 samples later (0.2
                // s) the right reaches the full peak, which joins the same over.
                signal.left[static_cast<size_t> (startOf (i))] = 0.71f;
                signal.right[static_cast<size_t> (startOf (i) + 20)] = -peakOf (i);
            }

            auto meter = meterAt (slowRate, false);
            feed (*meter, signal);
            const auto& map = meter->history;

            EXPECT_EQ (map.eventsTotal, overs) << name;
            // ASSERT, not EXPECT, because the loops below index the stored arrays up to
            // eventCount.
            ASSERT_EQ (map.eventCount, History::maxEvents) << name;

            // The stored overs are in time order, cover the chapter with no long hole,
            // and none left out is louder than one stored (scrambled, so they are exactly
            // the 64 loudest).
            float quietestStored = 2.0f, gap = map.eventSeconds[0];

            for (int k = 0; k < map.eventCount; ++k)
            {
                if (k > 0)
                {
                    EXPECT_LT (map.eventSeconds[k - 1], map.eventSeconds[k]) << name << ", over " << k;
                    gap = std::max (gap, map.eventSeconds[k] - map.eventSeconds[k - 1]);
                }

                quietestStored = std::min (quietestStored, map.eventPeak[k]);
            }

            // The largest gap counts the stretch before the first stored over and the one after
            // the last, as well as the gaps between them. It must stay at or under 720 / 16 = 45
            // s.
            gap = std::max (gap, static_cast<float> (span) - map.eventSeconds[map.eventCount - 1]);
            EXPECT_LE (gap, span / 16) << name << ": the markers leave a long stretch bare";

            int louder = 0;

            // Every over found among the stored ones must have its own peak; any over left out
            // must not be louder than the quietest one kept.
            for (int i = 0; i < overs; ++i)
            {
                const auto* end = map.eventSeconds + map.eventCount;
                const auto* stored = std::find (map.eventSeconds, end, secondsOf (i));

                if (stored != end)
                    EXPECT_EQ (map.eventPeak[stored - map.eventSeconds], peakOf (i)) << name << ", over " << i;
                else if (peakOf (i) > quietestStored)
                    ++louder;
            }

            EXPECT_EQ (louder, 0) << name << ": overs louder than a stored one were left out";
        }
    }

    TEST (ChapterMeter, TheMapHalvesWhenThe1025thBinIsDue)
    {
        // The bin levels cycle from 0.01 to 0.07, so merged pairs differ and a wrong pairing
        // shows.
        const auto levelOfBin = [] (int bin) { return 0.01f * static_cast<float> (1 + bin % 7); };

        Signal signal;

        // 1025 bins of 100 ms each: the map holds 1024, so the one that comes due halves the map
        // to 512 bins of 0.2 s.
        for (int bin = 0; bin < 1025; ++bin)
            signal.level (block, levelOfBin (bin));

        auto meter = meterAt (rate, false);
        feed (*meter, signal);
        const auto& map = meter->history;

        ASSERT_EQ (map.binCount, 512);
        EXPECT_EQ (map.binSeconds, 0.2);

        for (int i = 0; i < 512; ++i)
        {
            const float a = levelOfBin (2 * i), b = levelOfBin (2 * i + 1);
            // A merged bin's power is the mean of its two halves, and its peak is the larger of
            // the two.
            EXPECT_FLOAT_EQ (map.power[i], (a * a + b * b) * 0.5f) << "bin " << i;
            EXPECT_EQ (map.peak[i], std::max (a, b)) << "bin " << i;
        }

        // The bin that was due keeps filling up to 0.2 s.
        feed (*meter, Signal().level (block - 1, 0.5f));
        // The bin that was due already holds 4800 frames at its own level. With 0.2 s bins it
        // needs 9600 frames, so 4799 more leave it open and one more closes it as bin 513.
        EXPECT_EQ (map.binCount, 512);
        feed (*meter, Signal().level (1, 0.5f));
        ASSERT_EQ (map.binCount, 513);
        const float due = levelOfBin (1024);
        // Half of the closed bin is at the due level and half at 0.5, so its power is (due² +
        // 0.25) / 2.
        EXPECT_FLOAT_EQ (map.power[512], (due * due + 0.25f) * 0.5f);
        EXPECT_EQ (map.peak[512], 0.5f);
    }

    TEST (ChapterMeter, RunsOfSilentSamplesSpoilTheBlocksTheyTouch)
    {
        // Quiet blocks (-70 dB) then loud ones (-40 dB). A quiet window of five clean
        // blocks gives a -70 floor; when silent runs spoil every quiet window, the floor
        // comes from the loud clean windows, which beat the quieter partly clean ones.
        struct Case
        {
            const char* name;
            int quietBlocks, runStart, runLength;
            double floor;
        };

        // At 48 kHz, the silent-run limit is 96 samples (2 ms, as 88 is at 44.1 kHz).
        const double quiet = -70.0, loud = -40.0;
        // In the last two cases, block 1 ends at 2·block. A run over its last 96 samples reaches
        // the limit exactly at the boundary and so also spoils block 2. No window of five quiet
        // blocks is then left whole (blocks 3 to 6 are only four). Starting the run one sample
        // earlier spoils block 1 only, which leaves blocks 2 to 6 clean.
        const Case cases[] = {
            { "95 silent samples leave a block clean", 5, 2 * block + 1000, 95, quiet },
            { "96 make it unclean", 5, 2 * block + 1000, 96, loud },
            { "a run that reaches 96 at a block's end spoils the next block too", 7, 2 * block - 96, 96, loud },
            { "a run that ends a sample before the boundary does not", 7, 2 * block - 97, 96, quiet },
        };

        for (const auto& c : cases)
        {
            Signal signal;
            signal.level (c.quietBlocks * block, amplitudeOf (quiet)).level (10 * block, amplitudeOf (loud));
            std::fill_n (signal.left.begin() + c.runStart, c.runLength, 0.0f);
            std::fill_n (signal.right.begin() + c.runStart, c.runLength, 0.0f);

            const auto reading = measureLevels (signal);
            // floor is the expected decibel level; decibelsOfPower of its float amplitude gives
            // the exact value the meter should read.
            EXPECT_NEAR (reading.noise, decibelsOfPower (amplitudeOf (c.floor)), 1.0e-4) << c.name;
            EXPECT_FALSE (reading.noiseGated) << c.name;
        }
    }

    TEST (ChapterMeter, TheFloorIsTheQuietestWindowMeasuredByItsLoudestCleanBlock)
    {
        // Runs of 100 ms blocks at a constant level; a spoiled block carries 200 zeros.
        struct Run
        {
            int blocks;
            double decibels;
            bool everySecondSpoiled = false;
        };

        struct Case
        {
            const char* name;
            std::vector<Run> runs;
            double floor;
        };

        // In the first case, the five quiet blocks form the only all-quiet window, and its loudest
        // block is -60. In the second, every window is only partly clean. In the third, the -45
        // windows are fully clean, so they win over the -70 windows, which are only half clean.
        const Case cases[] = {
            { "loudest block of the quietest clean window",
              { { 5, -30 }, { 1, -60 }, { 1, -62 }, { 1, -61 }, { 1, -63 }, { 1, -60.5 }, { 5, -30 } },
              -60.0 },
            { "only partly clean windows: they supply the floor", { { 16, -50, true } }, -50.0 },
            { "a clean window beats a quieter partly clean one", { { 6, -45 }, { 12, -70, true } }, -45.0 },
        };

        for (const auto& c : cases)
        {
            Signal signal;

            for (const auto& run : c.runs)
            {
                for (int i = 0; i < run.blocks; ++i)
                {
                    signal.level (block, amplitudeOf (run.decibels));

                    // Zeros are placed 1000 to 800 samples before the end of the block just
                    // appended: 200 zeros, well over the 96-sample limit.
                    if (run.everySecondSpoiled && i % 2 == 1)
                    {
                        std::fill_n (signal.left.end() - 1000, 200, 0.0f);
                        std::fill_n (signal.right.end() - 1000, 200, 0.0f);
                    }
                }
            }

            EXPECT_NEAR (measureLevels (signal).noise, decibelsOfPower (amplitudeOf (c.floor)), 1.0e-4) << c.name;
        }
    }

    TEST (ChapterMeter, PausesOfDigitalSilenceFromAGateGiveNoFloor)
    {
        // Voice at a steady -20 dB: its own clean windows give a floor within 15 dB of
        // the average, so silent chunks adding up to half a second mean a gate.
        struct Case
        {
            const char* name;
            int leadingChunks, gapChunks, trailingChunks;
            bool gated;
        };

        // Each chunk is 20 ms, so 25 silent chunks are half a second. The third case adds 6 + 13 +
        // 6 = 25 chunks from three separate runs.
        const Case cases[] = {
            { "0.48 s of silent chunks: the floor stands", 0, 24, 0, false },
            { "0.5 s: gated", 0, 25, 0, true },
            { "leading, gap and trailing runs add up", 6, 13, 6, true },
            { "short gaps do not count", 0, 12, 0, false },
        };

        const float voice = amplitudeOf (-20.0);

        for (const auto& c : cases)
        {
            Signal signal;
            signal.zeros (c.leadingChunks * chunk).level (100 * chunk, voice).zeros (c.gapChunks * chunk);
            signal.level (100 * chunk, voice).zeros (c.trailingChunks * chunk);

            const auto reading = measureLevels (signal);
            EXPECT_EQ (reading.noiseGated, c.gated) << c.name;
            // When the floor is gated, the meter reports -100 dB. Otherwise, the floor is the
            // voice's own level.
            EXPECT_NEAR (reading.noise, c.gated ? -100.0 : decibelsOfPower (voice), 1.0e-4) << c.name;
        }
    }

    TEST (ChapterMeter, GapSilenceCountsRunsOfThirteenChunksInsideTheAudio)
    {
        struct Case
        {
            const char* name;
            int leadingChunks, gapChunks, secondGapChunks, trailingChunks;
            float gapSilence;
        };

        // A silent gap counts only when it has 13 or more whole silent chunks between voice: 13 ×
        // 0.02 = 0.26 s, and 13 + 20 = 33 chunks give 0.66 s.
        const Case cases[] = {
            { "12 silent chunks between words: nothing", 0, 12, 0, 0, 0.0f },
            { "13 chunks: 0.26 s", 0, 13, 0, 0, 0.26f },
            { "two gaps add up", 0, 13, 20, 0, 0.66f },
            { "the leading and the trailing runs never count", 40, 0, 0, 40, 0.0f },
        };

        const float voice = amplitudeOf (-20.0);

        for (const auto& c : cases)
        {
            Signal signal;
            signal.zeros (c.leadingChunks * chunk).level (50 * chunk, voice).zeros (c.gapChunks * chunk);
            signal.level (50 * chunk, voice).zeros (c.secondGapChunks * chunk).level (50 * chunk, voice);
            signal.zeros (c.trailingChunks * chunk);

            EXPECT_NEAR (measureLevels (signal).gapSilence, c.gapSilence, 1.0e-6) << c.name;
        }

        // 13 chunks of zeros that straddle chunk boundaries leave only 12 whole silent chunks.
        Signal straddling;
        straddling.level (50 * chunk + chunk / 2, voice).zeros (13 * chunk).level (50 * chunk, voice);
        // The zeros start half a chunk in, so they cover 12 whole chunks and two halves, which is
        // below the 13 a gap needs.
        EXPECT_EQ (measureLevels (straddling).gapSilence, 0.0f) << "a run of 13 chunks' length across boundaries";
    }

    TEST (ChapterMeter, HeadAndTailFindTheFirstAndTheLastVoice)
    {
        struct Case
        {
            const char* name;
            Signal signal;
            float head, tail;
            bool headSilent, tailSilent;
        };

        // Voice at 0.1 and room tone at 0.001: 40 dB apart, so the meter can tell the room tone
        // from the voice.
        const float voice = amplitudeOf (-20.0), room = amplitudeOf (-60.0);

        // Words of 0.3 s between pauses of room tone long enough for a floor, starting
        // and ending with a word.
        Signal speech;

        for (int word = 0; word < 20; ++word)
            speech.level (3 * block, voice).level (6 * block, room);

        speech.level (3 * block + 100, voice);

        // A head counts as silent when at least half of it is zeros: 1 s of zeros plus 1 s of room
        // tone is silent, but a chunk fewer zeros is not. Steady room tone for 1500 chunks (30 s)
        // gives head and tail both 30. At 1499 chunks, neither is measured (-1).
        const Case cases[] = {
            { "10 s of digital silence, then voice", Signal().zeros (10 * rate).level (5 * rate, voice), 10.0f, 0.0f, true, false },
            { "10 s of room tone, then voice", Signal().level (10 * rate, room).level (5 * rate, voice), 10.0f, 0.0f, false, false },
            { "a head of half zeros is silent", Signal().zeros (rate).level (rate, room).level (5 * rate, voice), 2.0f, 0.0f, true, false },
            { "a head of a chunk less than half is not", Signal().zeros (rate - chunk).level (rate + chunk, room).level (5 * rate, voice), 2.0f, 0.0f, false, false },
            { "voice from start to end", speech, 0.0f, 100.0f / rate, false, false },
            { "3 s of room tone and a part chunk after the voice", Signal().level (5 * rate, voice).level (3 * rate + 10, room), 0.0f, 3.0f + 10.0f / rate, false, false },
            { "3 s of zeros after the voice", Signal().level (5 * rate, voice).zeros (3 * rate), 0.0f, 3.0f, false, true },
            { "room tone, voice, zeros", Signal().level (2 * rate, room).level (rate, voice).zeros (4 * rate), 2.0f, 4.0f, false, true },
            { "steady room tone for 30 s: no voice in either 30 s", Signal().level (30 * rate, room), 30.0f, 30.0f, false, false },
            { "the same for 29.98 s: not measured", Signal().level (1499 * chunk, room), -1.0f, -1.0f, false, false },
        };

        for (const auto& c : cases)
        {
            const auto reading = measureLevels (c.signal);
            EXPECT_NEAR (reading.head, c.head, 1.0e-5) << c.name;
            EXPECT_NEAR (reading.tail, c.tail, 1.0e-5) << c.name;
            EXPECT_EQ (reading.headSilent, c.headSilent) << c.name;
            EXPECT_EQ (reading.tailSilent, c.tailSilent) << c.name;
        }
    }

    TEST (ChapterMeter, NonFiniteAndImpossiblyLargeSamplesCountAsZeroEverywhere)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const auto clean = speechLike (2, 2);
        std::mt19937 random (3);
        // 200 random positions to damage, shared by the clean reference and every damaged copy.
        std::uniform_int_distribution<size_t> place (0, clean.left.size() - 1);
        std::vector<size_t> places;

        for (int i = 0; i < 200; ++i)
            places.push_back (place (random));

        auto zeroed = clean;

        for (const auto at : places)
            zeroed.left[at] = zeroed.right[at] = 0.0f;

        // A stretch of nothing but bad samples too, long enough to be silence.
        std::fill_n (zeroed.left.begin() + rate, chunk * 20, 0.0f);
        std::fill_n (zeroed.right.begin() + rate, chunk * 20, 0.0f);

        auto reference = meterAt();
        feed (*reference, zeroed);
        const auto expected = reference->read();

        // NaN, both infinities, 3e38 and -1.1e6 must all read exactly as a zero at the same place.
        for (const float bad : { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f, -1.1e6f })
        {
            auto damaged = clean;

            for (const auto at : places)
            {
                damaged.left[at] = bad;
                // On the right, only even positions get the bad value; the rest get 0, which
                // matches the zeroed reference either way.
                damaged.right[at] = at % 2 == 0 ? bad : 0.0f;
            }

            // 20 chunks (0.4 s) of bad samples from the one-second mark, matching the zeros in the
            // reference.
            std::fill_n (damaged.left.begin() + rate, chunk * 20, bad);
            std::fill_n (damaged.right.begin() + rate, chunk * 20, bad);

            auto meter = meterAt();
            feed (*meter, damaged);
            const auto reading = meter->read();
            const std::string context = "with " + std::to_string (bad);
            expectSameReading (reading, expected, context);
            expectSameMap (meter->history, reference->history, context);

            // No reading may carry a NaN or an infinity from the bad samples.
            for (const float value : { reading.rms, reading.peak, reading.truePeak, reading.noise, reading.head, reading.tail })
                EXPECT_TRUE (std::isfinite (value)) << context;
        }
    }

    TEST (ChapterMeter, BlocksOfAnySizeMeterExactlyAsSamplesOneByOne)
    {
        const auto signal = speechLike (2, 4);

        // Readings between blocks too: they must not depend on how far the true-peak
        // meter has caught up. Blocks are cut at these points.
        std::vector<int> readAt;

        // Read points every 7919 samples from the first frame, plus one at the end. The reference
        // reads at each of them after feeding frame by frame.
        for (int at = 1; at < signal.size(); at += 7919)
            readAt.push_back (at);

        readAt.push_back (signal.size());

        // The block sizes cycle through each pattern, and every block is cut short at a read
        // point.
        const std::vector<int> patterns[] = { { 1 }, { 7, 15, 16, 17 }, { 511 }, { 4800 }, { 100000 } };

        for (const int channels : { 1, 2 })
        {
            auto reference = meterAt();
            std::vector<Reading> expected;
            std::vector<History> expectedMaps;

            for (int i = 0, next = 0; i < signal.size(); ++i)
            {
                reference->process (signal.left[static_cast<size_t> (i)], signal.right[static_cast<size_t> (i)], channels);

                if (i + 1 == readAt[static_cast<size_t> (next)])
                {
                    expected.push_back (reference->read());
                    expectedMaps.push_back (reference->history);
                    ++next;
                }
            }

            for (const auto& pattern : patterns)
            {
                auto meter = meterAt();
                int done = 0;
                size_t p = 0;

                for (size_t r = 0; r < readAt.size(); ++r)
                {
                    // p carries on across read points, so the pattern keeps cycling and does not
                    // restart after each read.
                    for (; done < readAt[r]; ++p)
                    {
                        const int n = std::min (pattern[p % pattern.size()], readAt[r] - done);
                        meter->process (signal.left.data() + done, signal.right.data() + done, channels, n);
                        done += n;
                    }

                    const auto context = std::to_string (channels) + " channels, blocks from " + std::to_string (pattern[0]) + ", at " + std::to_string (done);
                    expectSameReading (meter->read(), expected[r], context);
                    expectSameMap (meter->history, expectedMaps[r], context);
                }
            }
        }
    }

    TEST (ChapterMeter, RandomCutsOfALongChapterMeterExactlyAsSamplesOneByOne)
    {
        // Long enough to fill the head and tail stores and to halve the map; the true peak
        // is left out, as its own tests cover its cuts and it would make this one slow.
        const auto signal = speechLike (110, 11);
        // 110 s is long enough to fill the 30 s head and tail stores and to pass the 102.4 s (1024
        // bins of 0.1 s) at which the map halves. Checkpoints fall at 10, 20, … 100 s and at the
        // signal's end.
        const int checkpoints = 11; // readings and maps compared every 10 s

        const auto pointAt = [&] (int k) { return k == checkpoints - 1 ? signal.size() : (k + 1) * 10 * rate; };

        for (const int channels : { 1, 2 })
        {
            auto reference = meterAt (rate, false);
            std::vector<Reading> expected;
            std::vector<std::unique_ptr<History>> expectedMaps;

            for (int i = 0, k = 0; i < signal.size(); ++i)
            {
                reference->process (signal.left[static_cast<size_t> (i)], signal.right[static_cast<size_t> (i)], channels);

                if (i + 1 == pointAt (k))
                {
                    expected.push_back (reference->read());
                    expectedMaps.push_back (std::make_unique<History> (reference->history));
                    ++k;
                }
            }

            for (const unsigned seed : { 1u, 2u, 3u })
            {
                // Mostly host-sized blocks, with runs of tiny ones and the odd very long one.
                std::mt19937 random (seed);
                std::uniform_int_distribution<int> tiny (1, 17), hostSized (1, 4096), long_ (1, 100000);
                std::uniform_int_distribution<int> kind (0, 9);
                auto meter = meterAt (rate, false);
                int done = 0;

                for (int k = 0; k < checkpoints; ++k)
                {
                    while (done < pointAt (k))
                    {
                        // Three in ten blocks are 1 to 17 frames, six in ten are up to 4096, and
                        // one in ten is up to 100000. Each block is cut at the next checkpoint.
                        const int pick = kind (random);
                        const int wanted = pick < 3 ? tiny (random) : pick < 9 ? hostSized (random)
                                                                               : long_ (random);
                        const int n = std::min (wanted, pointAt (k) - done);
                        meter->process (signal.left.data() + done, signal.right.data() + done, channels, n);
                        done += n;
                    }

                    const auto context = std::to_string (channels) + " channels, cuts from seed " + std::to_string (seed) + ", at " + std::to_string (done);
                    expectSameReading (meter->read(), expected[static_cast<size_t> (k)], context);
                    expectSameMap (meter->history, *expectedMaps[static_cast<size_t> (k)], context);
                }

                EXPECT_EQ (meter->history.binSeconds, 0.2) << "the map has halved";
                EXPECT_GT (meter->read().gapSilence, 0.0f) << "the signal has silent pauses";
                EXPECT_GT (meter->history.eventsTotal, 0) << "and overs";
            }
        }
    }

    TEST (ChapterMeter, EveryReadingHasTheTruePeakOfEveryFrameSoFar)
    {
        // Frame by frame, with the channel count changing now and then, against a
        // true-peak meter fed the same frames one at a time.
        const auto signal = speechLike (1, 7);
        auto meter = meterAt();
        dacu::TruePeakMeter own;

        for (int i = 0; i < 3000; ++i)
        {
            // The channel count switches in stretches of 37 frames: every third stretch is mono.
            const int channels = (i / 37) % 3 == 0 ? 1 : 2;
            // Scaling by 8 pushes the speech-like noise above full scale, so the true peak goes
            // over 0 dBFS.
            const float left = signal.left[static_cast<size_t> (i)] * 8.0f, right = signal.right[static_cast<size_t> (i)] * 8.0f;
            meter->process (left, right, channels);
            own.process (left, right, channels);

            // Zero reads -100. Anything else is clamped at 1e-6 before the log, so it reads no
            // lower than -120 dB. The comparison is exact, frame after frame.
            const float expected = own.runningMax > 0.0f ? 20.0f * std::log10 (std::max (own.runningMax, 1.0e-6f)) : -100.0f;
            ASSERT_EQ (meter->read().truePeak, expected) << "after frame " << i;
        }
    }

    TEST (ChapterMeter, ResetStartsAfreshAtTheNewRate)
    {
        auto meter = meterAt();
        // At 44.1 kHz: chunks of 882 (20 ms), blocks and bins of 4410 (100 ms), and a silent-run
        // limit of 88.
        meter->reset (44100.0);
        EXPECT_EQ (meter->chunkLength, 882);
        EXPECT_EQ (meter->blockLength, 4410);
        EXPECT_EQ (meter->silentRunLimit, 88);
        EXPECT_EQ (meter->binLength, 4410);

        // One frame short of ten bins closes nine; the tenth closes on the next frame.
        feed (*meter, Signal().level (10 * 4410 - 1, 0.3f));
        EXPECT_EQ (meter->history.binCount, 9);
        feed (*meter, Signal().level (1, 0.3f));
        EXPECT_EQ (meter->history.binCount, 10);

        // Whatever came before, a reset meter reads like a new one: full head and tail
        // stores, a halved map, overs, frames still waiting for the true-peak meter.
        // The long part runs without the true-peak filter, to keep the test quick.
        const auto signal = speechLike (2, 5);
        // The 35 s of speech-like signal fill the head and tail stores and halve the map without
        // running the true-peak filter. Then 1 s with the filter and five frames at ±0.99 add
        // overs and frames still waiting for that filter.
        meter->truePeakGiven = true;
        feed (*meter, speechLike (35, 6));
        meter->truePeakGiven = false;
        feed (*meter, speechLike (1, 7));

        for (int i = 0; i < 5; ++i)
            meter->process (0.99f, -0.99f, 2);

        meter->truePeakGiven = true;
        // After a reset to 48 kHz, the meter must read like a meter that was only constructed and
        // then fed the same signal.
        meter->reset (48000.0);
        EXPECT_TRUE (meter->truePeakGiven) << "reset keeps the given true peak switch";
        meter->truePeakGiven = false;
        feed (*meter, signal);

        auto fresh = std::make_unique<ChapterMeter>();
        feed (*fresh, signal);
        expectSameReading (meter->read(), fresh->read(), "after a reset");
        expectSameMap (meter->history, fresh->history, "after a reset");
    }

    TEST (ChapterMeter, AGivenTruePeakIsReportedAndTheOwnMeterRests)
    {
        struct Case
        {
            const char* name;
            Signal signal;
            float given, truePeak;
        };

        // Expected true peaks are 20·log10 of the given value: 0.5 gives -6.0206. A given 0 reads
        // -100, as does an all-zero signal whatever is given. A given 1e-9 is clamped to 1e-6,
        // which reads -120.
        const Case cases[] = {
            { "given 0.5", Signal().sine (rate, 440.0, 0.25f), 0.5f, -6.0206f },
            { "given nothing", Signal().sine (rate, 440.0, 0.25f), 0.0f, -100.0f },
            { "given, but every sample zero", Signal().zeros (rate), 0.5f, -100.0f },
            { "given below the clamp", Signal().sine (rate, 440.0, 0.25f), 1.0e-9f, -120.0f },
        };

        for (const auto& c : cases)
        {
            auto meter = meterAt();
            meter->truePeakGiven = true;
            feed (*meter, c.signal);
            // The given value is set after feeding, so the reading takes whatever is given at the
            // time of read().
            meter->givenTruePeak = c.given;
            EXPECT_NEAR (meter->read().truePeak, c.truePeak, 1.0e-4) << c.name;
            // The meter's own true-peak filter must not have run at all.
            EXPECT_EQ (meter->truePeakMeter.runningMax, 0.0f) << c.name;
        }
    }

    TEST (ChapterMeter, SilentRunCountStopsAtTheLimit)
    {
        auto meter = meterAt (rate, false);
        // Ten seconds of zeros run far past the limit, so the count must stop at the limit.
        feed (*meter, Signal().zeros (10 * rate));
        EXPECT_EQ (meter->silentRun, meter->silentRunLimit);

        // One nonzero sample sets the count back to zero.
        feed (*meter, Signal().level (1, 0.5f));
        EXPECT_EQ (meter->silentRun, 0);
    }

    /** Runs sox with the arguments; returns what it wrote to its error stream (where
        stats go), or fails the test. */
    juce::String sox (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        juce::StringArray command { "sox" };
        command.addArray (arguments);

        // Both output streams are captured, because sox writes its stats to the error stream.
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << "could not start sox";
            return {};
        }

        const auto output = process.readAllProcessOutput();
        // Waits up to 60 s; the exit code must be 0, and the failure message shows the command and
        // its output.
        process.waitForProcessToFinish (60000);
        EXPECT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ") << "\n"
                                              << output;
        return output;
    }

    /** The first number ("Overall") on the sox stats line that starts with label. */
    double soxStat (const juce::String& stats, const juce::String& label)
    {
        // Takes the first word after the label on the first line that starts with it; that is the
        // overall column of sox stats.
        for (const auto& line : juce::StringArray::fromLines (stats))
            if (line.startsWith (label))
                return line.fromFirstOccurrenceOf (label, false, false).trim().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();

        ADD_FAILURE() << "no \"" << label << "\" in sox stats:\n"
                      << stats;
        return 0.0;
    }

    TEST (ChapterMeter, ReadingOfASpeechLikeFileAgreesWithSox)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tolva-chapter", "");
        ASSERT_TRUE (folder.createDirectory());
        const auto path = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

        const auto synth = [&] (const char* name, const juce::StringArray& effects) {
            // Every file is stereo, 48 kHz, 32-bit float, made by sox in repeatable mode (-R) so
            // that reruns give the same audio.
            juce::StringArray arguments { "-R", "-n", "-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point", path (name).toRawUTF8(), "synth" };
            arguments.addArray (effects);
            sox (arguments);
        };

        // Two-tone "syllables" with tremolo, and pauses of white noise at -50 dB.
        synth ("a.wav", { "1.3", "sine", "180", "sine", "240", "tremolo", "5", "70", "gain", "-9" });
        synth ("b.wav", { "1.7", "sine", "300", "sine", "210", "tremolo", "3", "80", "gain", "-4" });
        synth ("pause.wav", { "1.1", "whitenoise", "gain", "-50" });
        // Joins syllable, pause, syllable, pause, syllable: 1.3 + 1.1 + 1.7 + 1.1 + 1.3 = 6.5 s of
        // audio.
        sox ({ path ("a.wav"), path ("pause.wav"), path ("b.wav"), path ("pause.wav"), path ("a.wav"), path ("speech.wav") });
        // Writes raw interleaved floats, split below into left and right by even and odd index.
        sox ({ path ("speech.wav"), "-t", "f32", path ("speech.f32") });

        const auto stats = sox ({ path ("speech.wav"), "-n", "stats" });
        const auto pauseStats = sox ({ path ("pause.wav"), "-n", "stats" });

        juce::MemoryBlock raw;
        ASSERT_TRUE (folder.getChildFile ("speech.f32").loadFileAsData (raw));
        const auto* samples = static_cast<const float*> (raw.getData());
        const auto frames = static_cast<int> (raw.getSize() / (2 * sizeof (float)));
        // The joined file lasts 6.5 s, so fewer than 5 s of frames means the conversion went
        // wrong.
        ASSERT_GT (frames, 5 * rate);

        Signal signal;

        for (int i = 0; i < frames; ++i)
        {
            signal.left.push_back (samples[2 * i]);
            signal.right.push_back (samples[2 * i + 1]);
        }

        const auto reading = measure (signal);
        EXPECT_NEAR (reading.rms, soxStat (stats, "RMS lev dB"), 0.01);
        EXPECT_NEAR (reading.peak, soxStat (stats, "Pk lev dB"), 0.01);
        // The floor should come from the pauses, so it is compared with the pause file's own RMS,
        // within 0.3 dB.
        EXPECT_NEAR (reading.noise, soxStat (pauseStats, "RMS lev dB"), 0.3) << "the floor is the pauses' noise";
        EXPECT_FALSE (reading.sameChannels);
        EXPECT_NEAR (reading.seconds, frames / 48000.0, 1.0e-6);

        folder.deleteRecursively();
    }

} // namespace
} // namespace TolvaTest
