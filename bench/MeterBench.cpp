// The meters at 48 kHz, fed in blocks of a typical host's size: the true-peak filter
// alone and the whole chapter meter, with its own true-peak meter or with the true
// peak given from outside (as file measurement does); and, for comparison, the
// chapter meter fed one frame per call.
#include "bench/Bench.h"
#include "core/ChapterMeter.h"
#include "core/TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512; // a typical host block

/** Speech-like stereo: noise in syllable-long bursts with short pauses of room tone,
    the right channel a little different from the left. */
struct Signal
{
    std::vector<float> left, right;

    explicit Signal (int frames)
        : left (static_cast<size_t> (frames))
        , right (static_cast<size_t> (frames))
    {
        std::uint32_t state = 12345;

        const auto noise = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float> (state >> 8) / static_cast<float> (1u << 24) * 2.0f - 1.0f;
        };

        for (int i = 0; i < frames; ++i)
        {
            const bool voiced = (i / 9600) % 4 != 3; // 200 ms syllables, every fourth a pause
            const float level = voiced ? 0.3f * static_cast<float> (std::sin (i * 0.0004)) : 0.001f;
            left[static_cast<size_t> (i)] = level * noise();
            right[static_cast<size_t> (i)] = 0.9f * left[static_cast<size_t> (i)] + 0.001f * noise();
        }
    }
};

/** At least frames long, made again only when a longer one is wanted. */
const Signal& signal (int frames)
{
    static Signal made (0);

    if (static_cast<int> (made.left.size()) < frames)
        made = Signal (frames);

    return made;
}

void truePeak (int channels, int frames)
{
    static dacu::TruePeakMeter meter;
    const auto& s = signal (frames);
    meter.clear();

    for (int done = 0; done < frames; done += blockFrames)
        meter.process (s.left.data() + done, s.right.data() + done, channels, std::min (blockFrames, frames - done));

    TolvaBench::keep (meter.runningMax);
}

void chapter (bool givenPeak, bool frameByFrame, int frames)
{
    static Tolva::ChapterMeter meter;
    const auto& s = signal (frames);
    meter.reset (sampleRate);
    meter.truePeakGiven = givenPeak;

    if (frameByFrame)
    {
        for (size_t i = 0; i < static_cast<size_t> (frames); ++i)
            meter.process (s.left[i], s.right[i], 2);
    }
    else
    {
        for (int done = 0; done < frames; done += blockFrames)
            meter.process (s.left.data() + done, s.right.data() + done, 2, std::min (blockFrames, frames - done));
    }

    TolvaBench::keep (meter.read().truePeak);
}

const bool registered = TolvaBench::addPerFrame ("meter.truepeak.mono", sampleRate, [] (int frames) { truePeak (1, frames); }) && TolvaBench::addPerFrame ("meter.truepeak.stereo", sampleRate, [] (int frames) { truePeak (2, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo", sampleRate, [] (int frames) { chapter (false, false, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo_given_peak", sampleRate, [] (int frames) { chapter (true, false, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo_frame_by_frame", sampleRate, [] (int frames) { chapter (false, true, frames); });

} // namespace
