#include "core/TruePeakMeter.h"

#include "core/CountedSample.h"
#include "core/VectorIsa.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The filter runs in versions for AVX-512 and AVX2 machines and a baseline version,
// chosen once, on first use. All do the same 32-bit multiplies and adds in the same
// order (the core is built without floating-point contraction, so no fused
// multiply-add slips in), so every machine reads the same true peak to the bit.

namespace dacu
{

namespace
{
    using Tolva::countedSample;

    constexpr int history = TruePeakMeter::length - 1; // samples before a frame that its sums read
    constexpr int framesPerLine = 128;                 // frames filtered per pass over a stack buffer
    constexpr int maxLanes = 16;                       // the widest vector below

    // Machine vectors of floats, one lane per frame.
    using Float4 = float __attribute__ ((vector_size (4 * sizeof (float))));
    using Float8 = float __attribute__ ((vector_size (8 * sizeof (float))));
    using Float16 = float __attribute__ ((vector_size (16 * sizeof (float))));

    /** The largest magnitude among the eight outputs of each of frames frames.

        line holds the samples oldest first; frame f's newest sample is line[f + 47],
        and at least lanes - 1 readable samples follow the last frame's.

        Each vector holds one phase of several consecutive frames, so for each tap k
        the eight phase sums of all those frames advance together: eight independent
        chains of adds for the processor to overlap, the taps broadcast straight from
        memory and the samples one plain load. Each phase sums its 48 products in
        order k = 0..47 from 0, whatever the vector width or the slicing, so the
        values are the same on every machine and for every way of cutting a stream.
    */
    template <typename Vector>
    [[gnu::always_inline]] inline float largestMagnitude (const float* samples, int count)
    {
        constexpr int lanes = sizeof (Vector) / sizeof (float);
        Vector largest {};

        // Whole vectors, so up to lanes - 1 samples past count are read too: that can
        // only make the result larger.
        for (int i = 0; i < count; i += lanes)
        {
            Vector v;
            std::memcpy (&v, samples + i, sizeof (v));
            v = v < 0.0f ? -v : v;
            largest = v > largest ? v : largest;
        }

        float each[lanes];
        std::memcpy (each, &largest, sizeof (each));
        return *std::max_element (each, each + lanes);
    }

    /** Like loudestWith below, but starting from floor: groups of frames whose outputs
        cannot rise above the loudest value so far are not filtered at all. No output
        exceeds reach times the largest magnitude among the 48 samples it reads, and in
        speech most of a chapter lies well below its peaks, so most groups are skipped.
        Returns the larger of floor and the loudest output, to the bit. */
    template <typename Vector>
    [[gnu::always_inline]] inline float loudestWith (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach)
    {
        constexpr int lanes = sizeof (Vector) / sizeof (float);
        float loudest = floor;

        for (int f = 0; f < frames; f += lanes)
        {
            if (largestMagnitude<Vector> (line + f, history + lanes) * reach <= loudest)
                continue;

            Vector sums[TruePeakMeter::phases] {};

            // Two taps a turn halve the loop's own instructions, which otherwise
            // compete with the arithmetic for the front end.
#pragma GCC unroll 2
            for (int k = 0; k < TruePeakMeter::length; ++k)
            {
                Vector samples;
                std::memcpy (&samples, line + f + history - k, sizeof (samples));

                for (int j = 0; j < TruePeakMeter::phases; ++j)
                    sums[j] += samples * taps[k][j];
            }

            Vector magnitudes {};

            for (const Vector& sum : sums)
            {
                const Vector magnitude = sum < 0.0f ? -sum : sum;
                magnitudes = magnitude > magnitudes ? magnitude : magnitudes;
            }

            // Lanes past the last frame hold frames that do not exist.
            float perFrame[lanes];
            std::memcpy (perFrame, &magnitudes, sizeof (perFrame));
            loudest = std::max (loudest, *std::max_element (perFrame, perFrame + std::min (lanes, frames - f)));
        }

        return loudest;
    }

    /** The largest magnitude among the eight outputs of the one frame whose newest
        sample is newest[0]: the same sums, the eight phases of the frame advancing
        together in two 4-lane vectors, read straight from the ring. */
    float loudestOfFrame (const float (*taps)[TruePeakMeter::phases], const float* newest)
    {
        Float4 low {}, high {};

        for (int k = 0; k < TruePeakMeter::length; ++k)
        {
            Float4 lowTaps, highTaps;
            std::memcpy (&lowTaps, taps[k], sizeof (lowTaps));
            std::memcpy (&highTaps, taps[k] + 4, sizeof (highTaps));
            low += lowTaps * newest[-k];
            high += highTaps * newest[-k];
        }

        low = low < 0.0f ? -low : low;
        high = high < 0.0f ? -high : high;
        const Float4 larger = low > high ? low : high;
        return std::max (std::max (larger[0], larger[1]), std::max (larger[2], larger[3]));
    }

    using Filter = float (*) (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach);

    float loudestOfBaseline (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach)
    {
        return loudestWith<Float4> (taps, line, frames, floor, reach);
    }

#if TOLVA_VECTOR_DISPATCH
    TOLVA_TARGET_AVX2 float loudestOfAvx2 (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach)
    {
        return loudestWith<Float8> (taps, line, frames, floor, reach);
    }

    TOLVA_TARGET_AVX512 float loudestOfAvx512 (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach)
    {
        return loudestWith<Float16> (taps, line, frames, floor, reach);
    }
#endif

    /** The larger of floor and the largest magnitude among the eight outputs of each
        of frames frames of line, by the widest version this machine runs. */
    float loudestOf (const float (*taps)[TruePeakMeter::phases], const float* line, int frames, float floor, float reach)
    {
        static const Filter filter = []() -> Filter {
#if TOLVA_VECTOR_DISPATCH
            switch (Tolva::vectorIsa())
            {
                case Tolva::VectorIsa::avx512:
                    return loudestOfAvx512;
                case Tolva::VectorIsa::avx2:
                    return loudestOfAvx2;
                case Tolva::VectorIsa::baseline:
                    break;
            }
#endif
            return loudestOfBaseline;
        }();

        return filter (taps, line, frames, floor, reach);
    }
} // namespace

TruePeakMeter::TruePeakMeter()
{
    // A windowed sinc of 384 points at 8x, centred between points 191 and 192, with
    // a symmetric four-term Blackman-Harris window (denominator 383).
    constexpr int points = phases * length;
    constexpr double pi = 3.14159265358979323846;
    float prototype[points];

    for (int k = 0; k < points; ++k)
    {
        const double x = (k - 191.5) * 0.125;
        const double sinc = std::abs (x) < 1.0e-9 ? 1.0 : std::sin (pi * x) / (pi * x);
        const double a = 2.0 * pi * k / (points - 1);
        const double window = 0.35875 - 0.48829 * std::cos (a) + 0.14128 * std::cos (2.0 * a) - 0.01168 * std::cos (3.0 * a);
        prototype[k] = static_cast<float> (sinc * window);
    }

    for (int k = 0; k < points; ++k)
        taps[k >> 3][k & 7] = prototype[k];

    // Unit gain at DC in every phase, so a constant input reads as itself.
    for (int j = 0; j < phases; ++j)
    {
        float sum = 0.0f;

        for (int k = 0; k < length; ++k)
            sum += taps[k][j];

        for (int k = 0; k < length; ++k)
            taps[k][j] /= sum;
    }

    // The largest sum of tap magnitudes of any phase, made larger by far more than
    // the rounding of 48 float products and sums can add (about 3e-6).
    double largestSum = 0.0;

    for (int j = 0; j < phases; ++j)
    {
        double sum = 0.0;

        for (int k = 0; k < length; ++k)
            sum += std::abs ((double) taps[k][j]);

        largestSum = std::max (largestSum, sum);
    }

    reach = static_cast<float> (largestSum * (1.0 + 1.0e-5));

    clear();
}

void TruePeakMeter::clear()
{
    std::fill (&ring[0][0], &ring[0][0] + maxChannels * 2 * length, 0.0f);
    ringIndex = 0;
    runningMax = 0.0f;
}

void TruePeakMeter::remember (int channel, float sample)
{
    ring[channel][ringIndex] = sample;
    ring[channel][ringIndex + length] = sample;
}

std::pair<float, float> TruePeakMeter::process (float left, float right, int channels)
{
    float loudest = 0.0f;

    for (int c = 0; c < std::min (channels, maxChannels); ++c)
    {
        remember (c, countedSample (c == 0 ? left : right));
        loudest = std::max (loudest, loudestOfFrame (taps, ring[c] + ringIndex + length));
    }

    ringIndex = (ringIndex + 1) % length;
    runningMax = std::max (runningMax, loudest);
    return { loudest, runningMax };
}

float TruePeakMeter::peek (const float* left, const float* right, int channels, int frames, float floor) const
{
    float loudest = std::max (floor, 0.0f);

    if (frames < 1)
        return loudest;

    for (int c = 0; c < std::min (channels, maxChannels); ++c)
    {
        const float* input = c == 0 ? left : right;

        // The newest 47 samples of the history (before the next sample is written, the
        // last 48 lie at slots ringIndex to ringIndex + 47), then the input, in one
        // unbroken line, with zeros after it for the lanes of a last, partly filled
        // vector.
        alignas (64) float line[history + framesPerLine + maxLanes];
        std::copy_n (ring[c] + ringIndex + 1, history, line);

        for (int done = 0; done < frames;)
        {
            const int n = std::min (framesPerLine, frames - done);

            for (int i = 0; i < n; ++i)
                line[history + i] = countedSample (input[done + i]);

            std::fill_n (line + history + n, maxLanes, 0.0f);
            loudest = loudestOf (taps, line, n, loudest, reach);
            std::copy (line + n, line + n + history, line);
            done += n;
        }
    }

    return loudest;
}

float TruePeakMeter::process (const float* left, const float* right, int channels, int frames, float floor)
{
    if (frames < 1)
        return std::max (floor, 0.0f);

    const float loudest = peek (left, right, channels, frames, floor);
    const int start = ringIndex;

    for (int c = 0; c < std::min (channels, maxChannels); ++c)
    {
        const float* input = c == 0 ? left : right;

        // Only the last 48 frames survive in the history.
        for (int i = std::max (0, frames - length); i < frames; ++i)
        {
            ringIndex = (start + i) % length;
            remember (c, countedSample (input[i]));
        }
    }

    ringIndex = (start + frames) % length;
    runningMax = std::max (runningMax, loudest);
    return loudest;
}

} // namespace dacu
