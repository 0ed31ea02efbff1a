#include "processor/LiveMeter.h"

#include "core/CountedSample.h"

#include <algorithm>
#include <cmath>

namespace Tolva
{

namespace
{
    constexpr float silenceDb = -100.0f;
    constexpr float smallestPeak = 1.0e-6f; // -120 dBFS: keeps log10 finite

    float peakToDb (float peak) noexcept
    {
        return peak > 0.0f ? 20.0f * std::log10 (std::max (smallestPeak, peak)) : silenceDb;
    }
} // namespace

void LiveMeter::prepare (double sampleRate) noexcept
{
    *this = LiveMeter {};
    const double samples = std::round (windowSeconds * sampleRate); // halves away from zero
    windowLength = samples >= 1.0 ? (int) std::min (samples, 1.0e9) : 1;
}

void LiveMeter::process (const float* left, const float* right, int n) noexcept
{
    const float* const sources[2] { left, right };

    for (int done = 0; done < n;)
    {
        const int run = std::min (n - done, windowLength - windowFill);

        // One channel at a time over the samples up to the window's end: the same
        // additions in the same order as sample by sample, in a loop with no branch.
        for (int c = 0; c < 2; ++c)
        {
            const float* x = sources[c] + done;
            double sum = sumSquares[c];
            float peak = currentPeak[c];

            for (int i = 0; i < run; ++i)
            {
                const float sample = countedSample (x[i]);
                const double v = sample;
                sum += v * v;
                peak = std::max (peak, std::abs (sample));
            }

            sumSquares[c] = sum;
            currentPeak[c] = peak;
        }

        done += run;
        windowFill += run;

        if (windowFill >= windowLength)
            completeWindow();
    }
}

void LiveMeter::completeWindow() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        meanSquare[c][rmsIndex] = sumSquares[c] / windowLength;
        blockPeak[c][peakIndex] = currentPeak[c];
        peakSinceReset[c] = std::max (peakSinceReset[c], currentPeak[c]);
        sumSquares[c] = 0.0;
        currentPeak[c] = 0.0f;
    }

    rmsIndex = (rmsIndex + 1) % rmsWindows;
    peakIndex = (peakIndex + 1) % holdWindows;
    windowFill = 0;
}

void LiveMeter::resetPeaks() noexcept
{
    peakSinceReset[0] = 0.0f;
    peakSinceReset[1] = 0.0f;
}

float LiveMeter::rmsDb (int channel) const noexcept
{
    double sum = 0.0;

    for (double m : meanSquare[channel])
        sum += m;

    // Always over all eight windows, so the level rises as they fill after a clear.
    return sum > 0.0 ? (float) (10.0 * std::log10 (sum / rmsWindows)) : silenceDb;
}

float LiveMeter::holdDb (int channel) const noexcept
{
    float largest = 0.0f;

    for (float p : blockPeak[channel])
        largest = std::max (largest, p);

    return peakToDb (largest);
}

float LiveMeter::peakDb (int channel) const noexcept
{
    return peakToDb (peakSinceReset[channel]);
}

} // namespace Tolva
