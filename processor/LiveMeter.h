#pragma once

namespace Tolva
{

/** The plugin's output meter: what passes through, measured in 50 ms windows,
    whether or not a pass is running.

    For each of two channels it gives the RMS level of the last 400 ms, the highest
    window peak of the last 2 s and the highest window peak since the last reset, in
    dB, with -100 for silence. Only completed windows count, so a transient shows
    when its window completes, not in the block that carried it. Windows run across
    block boundaries: any cut of a stream into blocks gives the values of the whole
    stream fed at once. A sample that is not finite counts as 0.

    [audio thread only] The processor publishes the values to the editor itself.
*/
struct LiveMeter
{
    static constexpr int rmsWindows = 8;   // 8 x 50 ms: the RMS of the last 400 ms
    static constexpr int holdWindows = 40; // 40 x 50 ms: the peak hold of the last 2 s
    static constexpr double windowSeconds = 0.05;

    double meanSquare[2][rmsWindows] {}; // ring of the last completed windows
    float blockPeak[2][holdWindows] {};  // ring of the last completed windows' peaks
    double sumSquares[2] {};             // of the window being filled
    float currentPeak[2] {};             // of the window being filled
    float peakSinceReset[2] {};          // over the windows completed since the reset
    int windowLength = 2400;             // samples: 50 ms at 48 kHz, never below 1
    int windowFill = 0;                  // samples in the window being filled
    int rmsIndex = 0;                    // slot of meanSquare the next window fills
    int peakIndex = 0;                   // slot of blockPeak the next window fills

    /** Clears everything and sets 50 ms windows at this rate (at least one sample,
        also for a rate that is zero, negative or not a number). */
    void prepare (double sampleRate) noexcept;

    /** Measures n samples of each channel. For a mono signal pass the same pointer
        twice, which gives two identical channels of values. */
    void process (const float* left, const float* right, int n) noexcept;

    /** Forgets the peaks since the reset. The window being filled keeps its running
        peak, so it can bring back a peak from just before the reset. */
    void resetPeaks() noexcept;

    float rmsDb (int channel) const noexcept;  // 10 log10 of the mean of the 8 windows
    float holdDb (int channel) const noexcept; // the largest of the 40 window peaks
    float peakDb (int channel) const noexcept; // the peak since the reset

private:
    void completeWindow() noexcept;
};

} // namespace Tolva
