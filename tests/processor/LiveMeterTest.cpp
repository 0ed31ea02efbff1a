/*
 * Tests LiveMeter, which measures two channels in windows of about 50 ms. Its RMS is the mean of
 * the last eight completed windows, its hold keeps a window's peak for forty windows, and its peak
 * keeps the loudest window since resetPeaks. Readings change only when a window completes, and
 * silence reads -100 dB. Most tests prepare at 80 Hz so every window is four samples and each
 * result can be counted by hand. The last test checks that readings, and the window still being
 * filled, do not depend on how the stream is split into blocks.
 */
#include "processor/LiveMeter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace TolvaTest
{
namespace
{

    using Tolva::LiveMeter;

    // At 80 Hz a window is 4 samples, which keeps the window arithmetic visible.
    constexpr double tinyRate = 80.0;
    constexpr int tinyWindow = 4;

    // Passes the same buffer as left and right, so both channels read alike.
    void feed (LiveMeter& meter, const std::vector<float>& samples)
    {
        meter.process (samples.data(), samples.data(), (int) samples.size());
    }

    // Whole windows only, so every sample fed here completes a window and nothing stays half
    // filled.
    void feedWindows (LiveMeter& meter, float value, int windows)
    {
        feed (meter, std::vector<float> ((size_t) (windows * tinyWindow), value));
    }

    TEST (LiveMeter, WindowIsFiftyMillisecondsRoundedHalfAwayFromZeroAndNeverBelowOneSample)
    {
        // The length is rate times 0.05, rounded half away from zero and never less than 1. For
        // example, 30 Hz gives 1.5 samples, which rounds to 2. Zero, negative and NaN rates all
        // fall back to 1.
        const std::pair<double, int> cases[] = {
            { 48000.0, 2400 },
            { 44100.0, 2205 },
            { 96000.0, 4800 },
            { 30.0, 2 }, // 1.5 rounds up
            { 10.0, 1 }, // 0.5 rounds up
            { 8.0, 1 },  // 0.4 would be 0
            { 0.0, 1 },
            { -44100.0, 1 },
            { std::nan (""), 1 },
        };

        for (const auto& [rate, expected] : cases)
        {
            LiveMeter meter;
            meter.prepare (rate);
            EXPECT_EQ (meter.windowLength, expected) << "rate " << rate;
        }

        // With no prepare call, the window length is 48000 × 0.05 = 2400.
        EXPECT_EQ (LiveMeter {}.windowLength, 2400) << "a new meter assumes 48 kHz";
    }

    TEST (LiveMeter, SilenceReadsMinusOneHundredEverywhere)
    {
        LiveMeter meter;
        meter.prepare (tinyRate);
        // Fifty completed windows fill the eight-window average and outlast the forty-window hold.
        feedWindows (meter, 0.0f, 50);

        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (meter.rmsDb (c), -100.0f);
            EXPECT_EQ (meter.holdDb (c), -100.0f);
            EXPECT_EQ (meter.peakDb (c), -100.0f);
        }
    }

    TEST (LiveMeter, RmsAveragesTheLastEightWindowsAndRisesWhileTheyFill)
    {
        LiveMeter meter;
        meter.prepare (tinyRate);

        feedWindows (meter, 1.0f, 4);
        // Windows not yet filled count as zero. Four full-scale windows out of eight give a mean
        // square of (4 × 1 + 4 × 0) / 8 = 0.5, which is 10·log10(0.5), about -3.01 dB.
        EXPECT_NEAR (meter.rmsDb (0), 10.0 * std::log10 (0.5), 1e-5) << "four of eight windows filled";
        EXPECT_EQ (meter.holdDb (0), 0.0f);
        EXPECT_EQ (meter.peakDb (0), 0.0f);

        feedWindows (meter, 1.0f, 4);
        EXPECT_EQ (meter.rmsDb (0), 0.0f);

        // Eight windows of -6.02 dB push the full-scale ones out of the average.
        feedWindows (meter, 0.5f, 8);
        // Eight windows of 0.5 leave a mean square of 0.25, so the reading is 20·log10(0.5), about
        // -6.02 dB. Channel 1 is checked because feed gave it the same samples.
        EXPECT_NEAR (meter.rmsDb (1), 20.0 * std::log10 (0.5), 1e-5);
    }

    TEST (LiveMeter, AClickShowsWhenItsWindowCompletesAndIsHeldForFortyWindows)
    {
        LiveMeter meter;
        meter.prepare (tinyRate);

        // The click is sample 1 of a four-sample window, and only three samples have arrived.
        feed (meter, { 0.0f, 1.0f, 0.0f });
        EXPECT_EQ (meter.peakDb (0), -100.0f) << "the click's window is not complete yet";
        EXPECT_EQ (meter.holdDb (0), -100.0f);

        feed (meter, { 0.0f });
        EXPECT_EQ (meter.peakDb (0), 0.0f);
        EXPECT_EQ (meter.holdDb (0), 0.0f);

        // The 39 windows counted here come after the click's own window.
        feedWindows (meter, 0.0f, 39);
        EXPECT_EQ (meter.holdDb (0), 0.0f) << "39 windows after the click it is still held";

        feedWindows (meter, 0.0f, 1);
        EXPECT_EQ (meter.holdDb (0), -100.0f) << "after 40 windows the hold lets go";
        EXPECT_EQ (meter.peakDb (0), 0.0f) << "the peak since reset stays until a reset";
    }

    TEST (LiveMeter, AResetKeepsTheRunningPeakOfTheWindowBeingFilled)
    {
        LiveMeter meter;
        meter.prepare (tinyRate);
        // Two completed windows at 0.5, then a 1.0 that opens a third window still being filled.
        feedWindows (meter, 0.5f, 2);
        feed (meter, { 1.0f });

        meter.resetPeaks();
        EXPECT_EQ (meter.peakDb (0), -100.0f);
        EXPECT_NEAR (meter.holdDb (0), 20.0 * std::log10 (0.5), 1e-5) << "a reset leaves the hold";

        // These three samples complete the window that already held the 1.0, so the peak returns
        // as 0 dB.
        feed (meter, { 0.0f, 0.0f, 0.0f });
        EXPECT_EQ (meter.peakDb (0), 0.0f) << "the window that straddles the reset brings back its peak";
    }

    TEST (LiveMeter, ChannelsAreMeasuredApart)
    {
        LiveMeter meter;
        meter.prepare (tinyRate);
        // 80 samples make twenty windows.
        const std::vector<float> left (80, 0.25f), right (80, 0.0f);
        meter.process (left.data(), right.data(), (int) left.size());

        EXPECT_NEAR (meter.rmsDb (0), 20.0 * std::log10 (0.25), 1e-5);
        EXPECT_EQ (meter.rmsDb (1), -100.0f);
        EXPECT_EQ (meter.peakDb (1), -100.0f);
    }

    TEST (LiveMeter, SamplesThatAreNotFiniteOrImpossiblyLargeCountAsSilence)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float broken[] = { inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -1.1e6f };

        for (float bad : broken)
        {
            SCOPED_TRACE (bad);

            // Fifty windows of a quiet signal with one broken sample in each, and
            // the same signal with 0 in those places.
            std::vector<float> withBad (200), withZero (200);

            // The signal repeats 0, 0.125 and 0.25, so its peak is 0.25, about -12.04 dB.
            for (size_t i = 0; i < withBad.size(); ++i)
                withBad[i] = withZero[i] = 0.125f * (float) (i % 3);

            // Indices 1, 5, 9 and so on put one changed sample in each four-sample window.
            for (size_t i = 1; i < withBad.size(); i += tinyWindow)
            {
                withBad[i] = bad;
                withZero[i] = 0.0f;
            }

            LiveMeter meter, reference;
            meter.prepare (tinyRate);
            reference.prepare (tinyRate);
            feed (meter, withBad);
            feed (reference, withZero);

            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (meter.rmsDb (c), reference.rmsDb (c));
                EXPECT_EQ (meter.holdDb (c), reference.holdDb (c));
                EXPECT_EQ (meter.peakDb (c), reference.peakDb (c));
            }

            // The broken sample counts as 0, so the peak is the signal's own 0.25.
            EXPECT_NEAR (meter.peakDb (0), 20.0 * std::log10 (0.25), 1e-5);

            // The window being filled forgets the broken sample too.
            feed (meter, { bad, 0.5f });
            feed (meter, { 0.0f, 0.0f });
            EXPECT_NEAR (meter.peakDb (0), 20.0 * std::log10 (0.5), 1e-5);
            EXPECT_TRUE (std::isfinite (meter.rmsDb (0)));
        }
    }

    TEST (LiveMeter, AnyCutIntoBlocksGivesTheValuesOfOneContinuousStream)
    {
        // A fixed seed makes the stream and the block cuts the same on every run.
        juce::Random random (20240611);
        std::vector<float> left (200000), right (200000);

        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = random.nextFloat() * 2.0f - 1.0f;
            right[i] = 0.3f * left[i] + 0.1f * random.nextFloat();
        }

        LiveMeter whole;
        whole.prepare (44100.0);
        whole.process (left.data(), right.data(), (int) left.size());

        for (int trial = 0; trial < 5; ++trial)
        {
            LiveMeter cut;
            cut.prepare (44100.0);

            // Blocks of 0 to 5000 samples: empty blocks, blocks shorter than a window
            // (2205) and blocks that complete two windows at once.
            for (int done = 0; done < (int) left.size();)
            {
                // nextInt(5001) gives 0 to 5000, cut down to what remains of the stream.
                const int n = std::min (random.nextInt (5001), (int) left.size() - done);
                cut.process (left.data() + done, right.data() + done, n);
                done += n;
            }

            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (cut.rmsDb (c), whole.rmsDb (c)) << "trial " << trial;
                EXPECT_EQ (cut.holdDb (c), whole.holdDb (c)) << "trial " << trial;
                EXPECT_EQ (cut.peakDb (c), whole.peakDb (c)) << "trial " << trial;
                // The square sums are compared exactly, so accumulating them must not depend on
                // where blocks begin.
                EXPECT_EQ (cut.sumSquares[c], whole.sumSquares[c]) << "the window being filled, trial " << trial;
            }

            EXPECT_EQ (cut.windowFill, whole.windowFill);
        }
    }

} // namespace
} // namespace TolvaTest
