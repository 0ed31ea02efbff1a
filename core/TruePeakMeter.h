#pragma once

#include <utility>

namespace dacu
{

/** Estimates the peak of the continuous signal between samples by 8x oversampling.

    In the toolkit's namespace, though built with the core: the maker's plugins share it by this name.

    For every input frame a polyphase windowed-sinc filter gives eight values per
    channel, one eighth of a sample apart, and the meter keeps the largest magnitude.
    Values are linear (1.0 = full scale); converting to dB is the caller's business.

    Each output depends only on the last 48 input samples of its channel, and each of
    the eight sums adds its 48 products in the same order every time. So a fresh
    meter that first processes the 48 samples before a slice of a stream (ignoring
    what they return) and then the slice gives, to the bit, what one meter running
    over the whole stream gives for that slice. File measurement slices files that way
    over several threads.

    A non-finite input sample (NaN or infinity, from a broken plug-in chain or a
    damaged float file) counts as 0, so one bad sample cannot hide the real peak.

    Not thread-safe: one thread uses an instance at a time. No call allocates.
*/
class TruePeakMeter
{
public:
    static constexpr int phases = 8;      // 8x oversampling: outputs per input frame
    static constexpr int length = 48;     // taps per phase, of a 384-point prototype
    static constexpr int maxChannels = 2; // left and right

    /** Designs the filter (384 sines and cosines), then clears. */
    TruePeakMeter();

    /** Forgets all input: the history reads as zeros and runningMax is 0. The filter stays. */
    void clear();

    /** Pushes one frame. channels is 0, 1 or 2: with 1 only left is read; with 0
        nothing is filtered or stored, but the history position still moves on.

        Returns the largest interpolated magnitude of this frame (0 with no channel)
        and runningMax after it.
    */
    std::pair<float, float> process (float left, float right, int channels);

    /** Pushes frames frames of left (and, with channels 2, right), exactly as that
        many calls of the one-frame process would, and returns the larger of floor and
        the largest interpolated magnitude among them (so with floor 0, their largest).

        Several frames are filtered side by side, which is faster per frame than the
        one-frame form: use this form wherever the samples come in blocks. Frames whose
        outputs cannot rise above floor, or above a louder frame of the same call, are
        not filtered: pass runningMax as floor when only the peak matters.
    */
    float process (const float* left, const float* right, int channels, int frames, float floor = 0.0f);

    /** What process (left, right, channels, frames, floor) would return, with nothing changed. */
    float peek (const float* left, const float* right, int channels, int frames, float floor = 0.0f) const;

    // taps[k][j] is coefficient k of phase j, which multiplies the sample k steps
    // back. Stored tap-major: the eight phase sums all take their tap k at the same
    // step, so its eight coefficients lie side by side.
    alignas (32) float taps[length][phases];

    // Per channel, the last 48 input samples, each stored twice (slots i and i + 48),
    // so the 48 most recent always lie unbroken (once a sample is written at
    // ringIndex, at slots ringIndex + 1 to ringIndex + 48, oldest first) and no sum
    // has to wrap.
    alignas (32) float ring[maxChannels][2 * length];

    int ringIndex = 0;       // slot that the next input sample takes, 0..47
    float runningMax = 0.0f; // largest interpolated magnitude since the last clear

    // No output exceeds reach times the largest magnitude among the 48 samples it
    // reads (the largest sum of tap magnitudes of a phase, rounded well up).
    float reach = 0.0f;

private:
    void remember (int channel, float sample);
};

} // namespace dacu
