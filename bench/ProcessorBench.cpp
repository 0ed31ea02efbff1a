// The plugin's audio thread at 48 kHz in blocks of a typical host's size: the output
// meter alone, real-time playback, and an offline bounce, which publishes the reading
// and the level map on every block (early in a chapter, and past 110 s, when the map
// holds 512 to 1024 bins).
#include "bench/Bench.h"
#include "processor/TolvaProcessor.h"

#include <cmath>
#include <memory>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512;

struct PlayHead final : juce::AudioPlayHead
{
    juce::int64 position = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (position);
        return info;
    }
};

/** A steady stereo tone with a little noise, one block long, played over and over. */
juce::AudioBuffer<float> block()
{
    juce::AudioBuffer<float> buffer (2, blockFrames);
    juce::Random random (3);

    for (int i = 0; i < blockFrames; ++i)
    {
        const auto x = 0.3f * (float) std::sin (i * 0.1);
        buffer.setSample (0, i, x + 0.001f * random.nextFloat());
        buffer.setSample (1, i, x - 0.001f * random.nextFloat());
    }

    return buffer;
}

/** One processor per figure, kept for every run so that a pass goes on from run to
    run; JUCE is started before the first and shut down after the last. */
struct Rig
{
    explicit Rig (bool offline)
    {
        processor->setPlayHead (&head);
        processor->setNonRealtime (offline);
        processor->prepareToPlay (sampleRate, blockFrames);
    }

    void play (int frames)
    {
        juce::AudioBuffer<float> buffer (audio);

        for (int done = 0; done < frames; done += blockFrames)
        {
            processor->processBlock (buffer, midi);
            head.position += blockFrames;
        }

        TolvaBench::keep (processor->outputRmsDb[0].load());
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<TolvaProcessor> processor = std::make_unique<TolvaProcessor>();
    PlayHead head;
    juce::MidiBuffer midi;
    const juce::AudioBuffer<float> audio = block();
};

void liveMeter (int frames)
{
    static Tolva::LiveMeter meter;
    static const auto audio = block();
    meter.prepare (sampleRate);

    for (int done = 0; done < frames; done += blockFrames)
        meter.process (audio.getReadPointer (0), audio.getReadPointer (1), blockFrames);

    TolvaBench::keep (meter.rmsDb (0));
}

void play (bool offline, double skipSeconds, int frames)
{
    static Rig realTime (false), bounce (true), longBounce (true);
    auto& rig = ! offline ? realTime : skipSeconds > 0.0 ? longBounce
                                                         : bounce;

    // The first run of the long bounce first plays its way past the 1024th map bin;
    // only the best run counts, so that one's time does not.
    if (rig.head.position == 0 && skipSeconds > 0.0)
        rig.play ((int) (skipSeconds * sampleRate));

    rig.play (frames);
}

const bool registered = TolvaBench::addPerFrame ("processor.live_meter", sampleRate, [] (int frames) { liveMeter (frames); })
                        && TolvaBench::addPerFrame ("processor.playback", sampleRate, [] (int frames) { play (false, 0.0, frames); })
                        && TolvaBench::addPerFrame ("processor.bounce", sampleRate, [] (int frames) { play (true, 0.0, frames); })
                        && TolvaBench::addPerFrame ("processor.bounce_long_map", sampleRate, [] (int frames) { play (true, 110.0, frames); });

} // namespace
