// The meters at 48 kHz, fed in blocks of a typical host's size: the true-peak filter
// alone and the whole chapter meter, with its own true-peak meter or with the true
// peak given from outside (as file measurement does); for comparison, the chapter
// meter fed one frame per call; and the chapter meter on speech that clips, where
// over samples come thousands a second and the store of overs is full.
#include "bench/Bench.h"
#include "core/ChapterMeter.h"
#include "core/TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

/** Speech that clips: the speech-like signal four times as loud, cut off at full scale,
    in bursts of 450 ms each second, so that an over of its own starts every second. */
const Signal& clipping (int frames)
{
    static Signal made (0);

    if (static_cast<int> (made.left.size()) < frames)
    {
        made = signal (frames);
        made.left.resize (static_cast<size_t> (frames));
        made.right.resize (static_cast<size_t> (frames));

        for (size_t i = 0; i < made.left.size(); ++i)
        {
            const bool burst = static_cast<double> (i % static_cast<size_t> (sampleRate)) < 0.45 * sampleRate;
            const float gain = burst ? 4.0f : 0.01f;
            made.left[i] = std::clamp (gain * made.left[i], -1.0f, 1.0f);
            made.right[i] = std::clamp (gain * made.right[i], -1.0f, 1.0f);
        }
    }

    return made;
}

void feedClipping (Tolva::ChapterMeter& meter, int frames)
{
    const auto& s = clipping (frames);

    for (int done = 0; done < frames; done += blockFrames)
        meter.process (s.left.data() + done, s.right.data() + done, 2, std::min (blockFrames, frames - done));
}

/** Ten seconds of clipping speech after eighty of it, so that more overs have begun than
    are stored; the true peak given, as file measurement meters. Copying the primed meter
    costs a few microseconds a run. */
void chapterClipping (int frames)
{
    static const auto primed = [frames] {
        auto meter = std::make_unique<Tolva::ChapterMeter>();
        meter->reset (sampleRate);
        meter->truePeakGiven = true;

        for (int second = 0; second < 80; second += 10)
            feedClipping (*meter, frames);

        return meter;
    }();

    static auto meter = std::make_unique<Tolva::ChapterMeter>();
    *meter = *primed;
    feedClipping (*meter, frames);
    TolvaBench::keep (meter->read().peak + meter->history.eventsTotal);
}

const bool registered = TolvaBench::addPerFrame ("meter.truepeak.mono", sampleRate, [] (int frames) { truePeak (1, frames); }) && TolvaBench::addPerFrame ("meter.truepeak.stereo", sampleRate, [] (int frames) { truePeak (2, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo", sampleRate, [] (int frames) { chapter (false, false, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo_given_peak", sampleRate, [] (int frames) { chapter (true, false, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo_frame_by_frame", sampleRate, [] (int frames) { chapter (false, true, frames); }) && TolvaBench::addPerFrame ("meter.chapter.stereo_clipping", sampleRate, chapterClipping);

} // namespace
