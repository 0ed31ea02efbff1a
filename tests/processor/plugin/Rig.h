#pragma once

#include "processor/TolvaProcessor.h"

#include <cmath>
#include <memory>
#include <optional>

namespace TolvaTest
{

constexpr double rate = 48000.0;

/** A host's play head whose answers each test sets. */
struct FakePlayHead final : juce::AudioPlayHead
{
    bool givesPosition = true;                 // false: getPosition() gives nothing
    bool playing = true;
    std::optional<juce::int64> samples { 0 };  // the timeline position; none: unknown

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! givesPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);

        if (samples)
        {
            info.setTimeInSamples (*samples);
            info.setTimeInSeconds ((double) *samples / rate);
        }

        return info;
    }
};

/** A processor at 48 kHz stereo, fed a steady 1 kHz tone at -12 dBFS, with a play
    head and a clock of its own: poll() advances the clock, never the real timer. */
struct Rig
{
    std::unique_ptr<TolvaProcessor> processor = std::make_unique<TolvaProcessor>();
    FakePlayHead head;
    juce::MidiBuffer midi;
    juce::int64 toneSample = 0;
    double clock = 1000.0;

    explicit Rig (bool withPlayHead = true)
    {
        processor->setPlayHead (withPlayHead ? &head : nullptr);
        processor->prepareToPlay (rate, 512);
    }

    /** One block of n samples at the play head's position, which then moves on by n
        (unless the head is asked to stay). */
    void block (int n = 512, bool offline = true, bool advance = true)
    {
        processor->setNonRealtime (offline);
        juce::AudioBuffer<float> buffer (2, n);

        for (int i = 0; i < n; ++i, ++toneSample)
        {
            const auto x = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) toneSample / rate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }

        processor->processBlock (buffer, midi);

        if (advance && head.samples)
            *head.samples += n;
    }

    /** Blocks of 480 samples (10 ms) until `seconds` of audio have gone through. */
    void play (double seconds, bool offline = true)
    {
        for (int blocks = (int) std::lround (seconds * 100.0); --blocks >= 0;)
            block (480, offline);
    }

    /** A block that tells the processor the host has stopped. */
    void stop (bool offline = true)
    {
        head.playing = false;
        block (480, offline, false);
        head.playing = true;
    }

    void poll (double secondsLater = 0.033)
    {
        clock += secondsLater;
        processor->poll (clock);
    }
};

} // namespace TolvaTest
