/*
 * Checks a true-peak meter's polyphase filter and its reading paths against plain reference
 * computations. Each frame's reading is recomputed as one tap sum per phase in 32-bit floats,
 * newest sample first, and compared bit for bit. The helpers make seeded noise and faded sines,
 * then feed them one frame at a time through the single-frame process, whose first result is that
 * frame's value. Block processing, primed slices, channel counts, non-finite input and peek are
 * each compared against that per-frame path. The comparisons include the state the paths share:
 * runningMax, ringIndex and ring.
 */
#include "core/TruePeakMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace TolvaTest
{
namespace
{

    using dacu::TruePeakMeter;

    constexpr double pi = 3.14159265358979323846;

    // Seeded mt19937 noise with zero mean and the given standard deviation, so every run sees the
    // same samples. Different seeds give each test, and each channel, its own signal.
    std::vector<float> gaussianNoise (int frames, float sigma, unsigned seed)
    {
        std::mt19937 random (seed);
        std::normal_distribution<float> noise (0.0f, sigma);
        std::vector<float> samples (static_cast<size_t> (frames));

        for (auto& s : samples)
            s = noise (random);

        return samples;
    }

    /** A sine that starts with a 20 ms raised-cosine fade-in, so its onset does not
        ring above the sine's own peak. */
    std::vector<float> fadedSine (double rate, double frequency, double phaseDegrees, double amplitude, double seconds)
    {
        // Truncates toward zero, e.g. 44100 Hz for 0.5 s gives 22050 frames.
        const auto frames = static_cast<int> (rate * seconds);
        // The fade length in frames: 960 at 48 kHz, 882 at 44.1 kHz.
        const double fade = rate * 0.02;
        std::vector<float> samples (static_cast<size_t> (frames));

        for (int n = 0; n < frames; ++n)
        {
            // The gain rises from 0 at the first frame to 0.5 halfway through the fade and 1 at
            // its end, then holds at 1.
            const double gain = n < fade ? 0.5 - 0.5 * std::cos (pi * n / fade) : 1.0;
            // The phase is converted from degrees to radians. Dividing n by rate puts the
            // frequency in Hz.
            samples[static_cast<size_t> (n)] = static_cast<float> (amplitude * gain * std::sin (2.0 * pi * frequency * n / rate + phaseDegrees * pi / 180.0));
        }

        return samples;
    }

    /** Every frame's value through the one-frame form, mono. */
    std::vector<float> frameValues (TruePeakMeter& meter, const std::vector<float>& samples, size_t from = 0, size_t to = std::numeric_limits<size_t>::max())
    {
        std::vector<float> values;

        // The default end runs to the last sample, and min clamps any end past it. A start at or
        // past the end gives an empty result. Passing 0 for the right channel with a count of 1
        // means only the left sample is read.
        for (size_t i = from; i < std::min (to, samples.size()); ++i)
            values.push_back (meter.process (samples[i], 0.0f, 1).first);

        return values;
    }

    float maxOf (const std::vector<float>& values)
    {
        // An empty range reads 0, the same value a cleared meter's runningMax holds.
        return values.empty() ? 0.0f : *std::max_element (values.begin(), values.end());
    }

    std::uint32_t bits (float value)
    {
        // Comparing raw bits makes the tests exact. It separates values one unit in the last place
        // apart, and +0 from -0, which a tolerance or == would treat as equal.
        return std::bit_cast<std::uint32_t> (value);
    }

    float decibels (float magnitude)
    {
        // A magnitude of 0 gives negative infinity; 0.5 gives about -6.02 dB and 1.41 about +2.98
        // dB.
        return 20.0f * std::log10 (magnitude);
    }

    // Each phase's taps must sum to 1, so a constant passes through every phase unchanged. The
    // largest tap magnitude bounds what a lone impulse can read, as the next test relies on.
    TEST (TruePeakMeter, EveryPhaseHasUnitGainAtDcAndTheLargestTapStaysBelowOne)
    {
        const TruePeakMeter meter;
        float largest = 0.0f;

        for (int j = 0; j < TruePeakMeter::phases; ++j)
        {
            double sum = 0.0;

            for (int k = 0; k < TruePeakMeter::length; ++k)
            {
                // taps is indexed by tap first and phase second.
                sum += meter.taps[k][j];
                largest = std::max (largest, std::abs (meter.taps[k][j]));
            }

            EXPECT_NEAR (sum, 1.0, 1.0e-6) << "phase " << j;
        }

        EXPECT_NEAR (largest, 0.9935f, 0.0005f);
        EXPECT_LT (largest, 1.0f);
    }

    TEST (TruePeakMeter, ConstantAndImpulseReadAsTheFilterPredicts)
    {
        TruePeakMeter meter;
        // 200 frames of 0.5, read from a fresh meter whose history is all zeros.
        const auto constant = frameValues (meter, std::vector<float> (200, 0.5f));

        // From the 48th frame on every sum covers only the constant; before that the
        // step from the zero history rings above it, as any band-limited step does.
        for (size_t i = 47; i < constant.size(); ++i)
            ASSERT_NEAR (constant[i], 0.5f, 1.0e-6f) << "frame " << i << " of a constant 0.5";

        // At least one frame before the history fills reads above the constant.
        EXPECT_GT (maxOf (std::vector<float> (constant.begin(), constant.begin() + 47)), 0.5f);

        // Without clear the impulse would sum against the constant still held in the history.
        meter.clear();
        std::vector<float> impulse (100, 0.0f);
        impulse[0] = 1.0f;
        // A single 1.0 meets each tap exactly once as it moves through the history. The largest
        // frame value therefore equals the largest tap magnitude checked in the first test.
        const float peak = maxOf (frameValues (meter, impulse));
        EXPECT_NEAR (peak, 0.9935f, 0.0005f) << "an impulse reads its largest tap";
        EXPECT_LT (peak, 1.0f);
    }

    // Tech 3341's true-peak signals at 48 kHz (frequency as a fraction of the rate and
    // the phase of the first sample), and the same frequencies at 44.1 kHz, where the
    // samples fall at every phase. The standard allows +0.2/-0.4 dB; an 8x filter
    // should stay within 0.1 dB.
    TEST (TruePeakMeter, SinesReadTheirTruePeakWithinATenthOfADecibel)
    {
        // rate and frequency are in Hz; amplitude is linear, so 0.5 is about -6 dB.
        struct Tone
        {
            double rate, frequency, phaseDegrees, amplitude;
        };

        const Tone tones[] = {
            { 48000.0, 12000.0, 0.0, 0.5 },   // fs/4 at 0 degrees: -6.0 dBTP
            { 48000.0, 12000.0, 45.0, 0.5 },  // fs/4 at 45 degrees: -6.0
            { 48000.0, 8000.0, 60.0, 0.5 },   // fs/6 at 60 degrees: -6.0
            { 48000.0, 6000.0, 67.5, 0.5 },   // fs/8 at 67.5 degrees: -6.0
            { 48000.0, 12000.0, 45.0, 1.41 }, // fs/4 at 45 degrees, samples near full scale: +3.0
            { 44100.0, 12000.0, 0.0, 0.5 },
            { 44100.0, 12000.0, 45.0, 0.5 },
            { 44100.0, 8000.0, 60.0, 0.5 },
            { 44100.0, 6000.0, 67.5, 0.5 },
            { 44100.0, 12000.0, 45.0, 1.41 },
            { 44100.0, 997.0, 0.0, 1.0 },
        };

        for (const auto& tone : tones)
        {
            // Half a second of each tone, so the fade ends long before the sine reaches its steady
            // peak.
            const auto sine = fadedSine (tone.rate, tone.frequency, tone.phaseDegrees, tone.amplitude, 0.5);
            // After the fade a sine's true peak is its amplitude, whatever sample phase the table
            // gives it.
            const float expected = decibels (static_cast<float> (tone.amplitude));

            TruePeakMeter mono;
            // A null right pointer with a channel count of 1 reads only the left buffer.
            mono.process (sine.data(), nullptr, 1, static_cast<int> (sine.size()));
            EXPECT_NEAR (decibels (mono.runningMax), expected, 0.1f)
                << tone.frequency << " Hz at " << tone.rate << " Hz, " << tone.phaseDegrees << " degrees, amplitude " << tone.amplitude;

            // The same sine on the right channel of stereo frames reads the same.
            const std::vector<float> quiet (sine.size(), 0.0f);
            TruePeakMeter stereo;
            // With the left channel all zero, the stereo maximum is the right channel's own
            // reading. Both channels go through the same filter, so it must match the mono reading
            // to the bit.
            stereo.process (quiet.data(), sine.data(), 2, static_cast<int> (sine.size()));
            EXPECT_EQ (bits (stereo.runningMax), bits (mono.runningMax)) << "right channel, " << tone.frequency << " Hz at " << tone.rate;
        }
    }

    TEST (TruePeakMeter, EachFrameIsTheFilterSumInTapOrderToTheBit)
    {
        // The plain definition: each phase adds its 48 products, newest sample first,
        // in 32-bit floats from 0; the meter's vector code must give the same bits.
        const auto input = gaussianNoise (3000, 0.3f, 1);
        TruePeakMeter meter;
        const auto values = frameValues (meter, input);

        for (size_t n = 0; n < input.size(); ++n)
        {
            // The frame value is the largest magnitude over all phases. Starting from 0 matches a
            // meter with no louder output.
            float loudest = 0.0f;

            for (int j = 0; j < TruePeakMeter::phases; ++j)
            {
                float sum = 0.0f;

                for (int k = 0; k < TruePeakMeter::length; ++k)
                    sum += meter.taps[k][j] * (n >= static_cast<size_t> (k) ? input[n - static_cast<size_t> (k)] : 0.0f);

                loudest = std::max (loudest, std::abs (sum));
            }

            ASSERT_EQ (bits (values[n]), bits (loudest)) << "frame " << n;
        }
    }

    TEST (TruePeakMeter, BlocksOfAnySizeGiveWhatFramesOneByOneGive)
    {
        const auto left = gaussianNoise (4000, 0.3f, 2);
        const auto right = gaussianNoise (4000, 0.2f, 3);

        TruePeakMeter byFrame;
        std::vector<float> perFrame;

        // The reference runs stereo, one frame at a time.
        for (size_t i = 0; i < left.size(); ++i)
            perFrame.push_back (byFrame.process (left[i], right[i], 2).first);

        // Block sizes cycle through each pattern: one frame, an odd size, sizes just below, at and
        // above 16 and 64, a mix of long and short, and the whole input at once.
        const std::vector<int> patterns[] = { { 1 }, { 7 }, { 15, 16, 17 }, { 63, 64, 65 }, { 100, 1, 300 }, { 4000 } };

        for (const auto& pattern : patterns)
        {
            TruePeakMeter byBlock;
            size_t done = 0;

            for (size_t p = 0; done < left.size(); ++p)
            {
                // The pattern repeats, and the last block is cut to what remains: with {7}, 4000
                // frames run as 571 blocks of 7 and then 3.
                const auto n = std::min (static_cast<size_t> (pattern[p % pattern.size()]), left.size() - done);
                const float block = byBlock.process (left.data() + done, right.data() + done, 2, static_cast<int> (n));
                // A block's return value is the largest per-frame value inside that block only,
                // not the running maximum.
                const float expected = *std::max_element (perFrame.begin() + static_cast<long> (done), perFrame.begin() + static_cast<long> (done + n));
                ASSERT_EQ (bits (block), bits (expected)) << "block at " << done << " of " << n << " frames, first size " << pattern[0];
                done += n;
            }

            // After any split the whole state must match the per-frame run: the maximum, the write
            // position and all 4 × length floats of the ring.
            EXPECT_EQ (bits (byBlock.runningMax), bits (byFrame.runningMax));
            EXPECT_EQ (byBlock.ringIndex, byFrame.ringIndex);
            EXPECT_TRUE (std::equal (&byBlock.ring[0][0], &byBlock.ring[0][0] + 4 * TruePeakMeter::length, &byFrame.ring[0][0]))
                << "the history after blocks starting with " << pattern[0] << " frames";
        }
    }

    TEST (TruePeakMeter, SlicesPrimedWithThePrecedingSamplesMatchAnUnbrokenRunToTheBit)
    {
        const auto input = gaussianNoise (20000, 0.25f, 4);
        TruePeakMeter whole;
        const auto unbroken = frameValues (whole, input);

        std::mt19937 random (5);
        // Cuts at 0, 1 and around 48 give slices with no priming, partial priming and exactly 48
        // frames of priming.
        std::vector<size_t> cuts { 0, 1, 30, 47, 48, 49 };
        // The random cuts land after frame 50, so their slices are fully primed.
        std::uniform_int_distribution<size_t> point (50, input.size() - 1);

        for (int i = 0; i < 12; ++i)
            cuts.push_back (point (random));

        cuts.push_back (input.size());
        // Sorting and removing duplicates keeps every slice non-empty. The final cut at the
        // input's size closes the last slice.
        std::sort (cuts.begin(), cuts.end());
        cuts.erase (std::unique (cuts.begin(), cuts.end()), cuts.end());

        float overall = 0.0f;

        for (size_t c = 0; c + 1 < cuts.size(); ++c)
        {
            const size_t from = cuts[c], to = cuts[c + 1];
            // Up to 48 preceding frames, fewer near the start: from 30 primes from 0, from 1000
            // primes from 952.
            const size_t primeFrom = from >= 48 ? from - 48 : 0;

            TruePeakMeter slice;
            // The priming values are thrown away; only the history they leave behind matters.
            frameValues (slice, input, primeFrom, from);
            const auto values = frameValues (slice, input, from, to);

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (bits (values[i]), bits (unbroken[from + i])) << "frame " << from + i << " in the slice from " << from;

            // The block form, primed the same way.
            TruePeakMeter block;
            // The first call only primes the meter. The second returns the largest value within
            // the slice, which must equal the per-frame slice's maximum.
            block.process (input.data() + primeFrom, nullptr, 1, static_cast<int> (from - primeFrom));
            const float blockMax = block.process (input.data() + from, nullptr, 1, static_cast<int> (to - from));
            EXPECT_EQ (bits (blockMax), bits (maxOf (values))) << "block slice from " << from;

            // The maximum over all slices must equal the unbroken run's running maximum.
            overall = std::max (overall, maxOf (values));
        }

        EXPECT_EQ (bits (overall), bits (whole.runningMax));
    }

    TEST (TruePeakMeter, ChannelCountDecidesWhatIsRead)
    {
        const auto left = gaussianNoise (500, 0.3f, 6);
        const auto right = gaussianNoise (500, 0.5f, 7);
        TruePeakMeter mono, monoWithJunk, stereo, rightOnly;

        for (size_t i = 0; i < left.size(); ++i)
        {
            const float m = mono.process (left[i], 0.0f, 1).first;
            // 1000 on the right must leave a mono reading untouched, bit for bit.
            EXPECT_EQ (bits (monoWithJunk.process (left[i], 1000.0f, 1).first), bits (m)) << "mono read the right sample at frame " << i;
            const float r = rightOnly.process (right[i], 0.0f, 1).first;
            // A stereo frame reads the larger of the two channels' mono values.
            EXPECT_EQ (bits (stereo.process (left[i], right[i], 2).first), bits (std::max (m, r))) << "frame " << i;
        }

        // No channel: nothing filtered or kept, but the position moves on.
        const float before = stereo.runningMax;
        const int index = stereo.ringIndex;
        // A channel count of 0 returns 0 as the frame value and the running maximum unchanged. The
        // write position still advances by one and wraps at length.
        const auto result = stereo.process (1.0f, 1.0f, 0);
        EXPECT_EQ (result.first, 0.0f);
        EXPECT_EQ (result.second, before);
        EXPECT_EQ (stereo.runningMax, before);
        EXPECT_EQ (stereo.ringIndex, (index + 1) % TruePeakMeter::length);
    }

    TEST (TruePeakMeter, NonFiniteAndImpossiblyLargeSamplesCountAsZero)
    {
        const float inf = std::numeric_limits<float>::infinity();
        // NaN, both infinities and finite values far too large for audio.
        const float bad[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f, -1.1e6f };

        auto clean = gaussianNoise (300, 0.3f, 8);
        // Zeroing the two samples the damaged copies replace gives the reading the meter should
        // produce when it treats bad samples as zero.
        clean[100] = 0.0f;
        clean[101] = 0.0f;
        TruePeakMeter reference;
        const auto expected = frameValues (reference, clean);

        for (const float value : bad)
        {
            auto damaged = clean;
            damaged[100] = value;
            damaged[101] = value;

            TruePeakMeter byFrame;
            const auto values = frameValues (byFrame, damaged);

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (bits (values[i]), bits (expected[i])) << "frame " << i << " after " << value;

            TruePeakMeter byBlock;
            // The same damaged buffer goes on both channels, so the stereo running maximum must
            // equal the mono reference.
            byBlock.process (damaged.data(), damaged.data(), 2, static_cast<int> (damaged.size()));
            EXPECT_EQ (bits (byBlock.runningMax), bits (reference.runningMax)) << "block with " << value;
        }
    }

    /** Bursts that drive the phase with the largest sum of tap magnitudes to its limit:
        each burst's samples carry the signs of that phase's taps, so one of its outputs
        is the amplitude times that sum. Amplitudes differ by a few units in the last
        place, so later bursts land just above and just below the peak so far: the case
        in which skipping frames that cannot raise the peak is most easily wrong. */
    std::vector<float> burstsAtTheFiltersLimit (const TruePeakMeter& meter, unsigned seed)
    {
        // Finds the phase with the largest sum of tap magnitudes; a tie keeps the earlier phase.
        int phase = 0;
        double largest = 0.0;

        for (int j = 0; j < TruePeakMeter::phases; ++j)
        {
            double sum = 0.0;

            for (int k = 0; k < TruePeakMeter::length; ++k)
                sum += std::abs (meter.taps[k][j]);

            if (sum > largest)
                largest = sum, phase = j;
        }

        std::mt19937 random (seed);
        // Up to 20 units in the last place either side of 0.25, so bursts differ by the smallest
        // steps a float allows.
        std::uniform_int_distribution<int> ulps (-20, 20);
        std::vector<float> samples;

        for (int burst = 0; burst < 200; ++burst)
        {
            float amplitude = 0.25f;

            // Each pass moves the amplitude one representable float toward 0 or 1 and steps u
            // toward 0. When u starts at 0 the amplitude stays exactly 0.25.
            for (int u = ulps (random); u != 0; u += u < 0 ? 1 : -1)
                amplitude = std::nextafter (amplitude, u < 0 ? 0.0f : 1.0f);

            // Pushing from the last tap down to tap 0 lines the newest sample up with tap 0. Every
            // product then adds with the same sign.
            for (int k = TruePeakMeter::length - 1; k >= 0; --k)
                samples.push_back (meter.taps[k][phase] < 0.0f ? -amplitude : amplitude);

            // 100 zeros between bursts flush the history, so each burst is measured alone.
            samples.insert (samples.end(), 100, 0.0f);
        }

        return samples;
    }

    TEST (TruePeakMeter, SkippingFramesBelowThePeakNeverChangesThePeak)
    {
        // Speech-like: noise whose level swells and fades, with one loud burst late on.
        auto speech = gaussianNoise (48000, 1.0f, 10);

        for (size_t i = 0; i < speech.size(); ++i)
            speech[i] *= 0.02f + 0.2f * static_cast<float> (std::abs (std::sin (static_cast<double> (i) * 0.0005)));

        // Ten frames alternating ±0.9 at frame 40000 make one loud burst late in the signal.
        for (size_t i = 40000; i < 40010; ++i)
            speech[i] = i % 2 == 0 ? 0.9f : -0.9f;

        // Used only to read taps, which every meter shares, as the clear test confirms.
        const TruePeakMeter designed;
        const std::pair<const char*, std::vector<float>> signals[] = {
            { "speech", speech },
            { "bursts at the filter's limit", burstsAtTheFiltersLimit (designed, 11) },
        };

        for (const auto& [name, input] : signals)
        {
            TruePeakMeter byFrame;
            const auto values = frameValues (byFrame, input);

            std::mt19937 random (12);
            std::uniform_int_distribution<int> sizes (1, 700);
            TruePeakMeter byBlock;

            for (size_t done = 0; done < input.size();)
            {
                const auto n = std::min (static_cast<size_t> (sizes (random)), input.size() - done);
                const float* block = input.data() + done;
                // Both calls take the running maximum so far as a floor. Each must return the
                // larger of that floor and the block's own per-frame values.
                const float expected = std::max (byBlock.runningMax, *std::max_element (values.begin() + static_cast<long> (done), values.begin() + static_cast<long> (done + n)));

                // peek comes first, and process on the same block must still give the per-frame
                // result. So peek has to leave the history as it found it.
                ASSERT_EQ (bits (byBlock.peek (block, nullptr, 1, static_cast<int> (n), byBlock.runningMax)), bits (expected)) << name << ", peek at " << done;
                ASSERT_EQ (bits (byBlock.process (block, nullptr, 1, static_cast<int> (n), byBlock.runningMax)), bits (expected)) << name << ", block at " << done;
                done += n;
            }

            // After all blocks the running maximum must equal the per-frame run's.
            EXPECT_EQ (bits (byBlock.runningMax), bits (byFrame.runningMax)) << name;
        }
    }

    TEST (TruePeakMeter, ClearForgetsTheHistoryButKeepsTheFilter)
    {
        TruePeakMeter used;
        const auto noise = gaussianNoise (1000, 0.5f, 9);
        // The same buffer on both channels fills the ring and raises the running maximum before
        // clear.
        used.process (noise.data(), noise.data(), 2, static_cast<int> (noise.size()));
        used.clear();

        const TruePeakMeter fresh;
        EXPECT_EQ (used.runningMax, 0.0f);
        EXPECT_EQ (used.ringIndex, 0);
        // clear zeroes the running maximum, the write position and every sample in the ring.
        EXPECT_TRUE (std::all_of (&used.ring[0][0], &used.ring[0][0] + 4 * TruePeakMeter::length, [] (float s) { return s == 0.0f; }));
        // The taps must be left equal to a fresh meter's, element by element.
        EXPECT_TRUE (std::equal (&used.taps[0][0], &used.taps[0][0] + TruePeakMeter::phases * TruePeakMeter::length, &fresh.taps[0][0]));
    }

} // namespace
} // namespace TolvaTest
