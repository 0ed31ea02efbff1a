#pragma once

#include "processor/PassDetection.h"
#include "processor/PassRecords.h"

#include <cmath>
#include <memory>
#include <optional>

namespace TolvaTest
{

constexpr double rate = 48000.0;

/** A host's play head whose answers each test sets. */
struct FakePlayHead final : juce::AudioPlayHead
{
    bool givesPosition = true; // false: getPosition() gives nothing
    bool playing = true;
    std::optional<juce::int64> samples { 0 }; // the timeline position; none: unknown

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

/** The processor's two halves joined as TolvaProcessor joins them, driven through
    the calls a host makes to TolvaProcessor, which forwards them just so. */
struct Passes : Tolva::PassDetection, Tolva::PassRecords
{
    Passes()
        : PassRecords (static_cast<const PassDetection&> (*this))
    {
    }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) { playHead = newPlayHead; }
    void setNonRealtime (bool isOffline) { offline = isOffline; }
    void prepareToPlay (double sampleRate, int) { prepare (sampleRate); }
    void releaseResources() {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
    {
        process (buffer, buffer.getNumChannels(), playHead, offline);
    }

    juce::AudioPlayHead* playHead = nullptr;
    bool offline = false;
};

/** A processor at 48 kHz stereo, fed a steady 1 kHz tone at -12 dBFS, with a play
    head and a clock of its own: poll() advances the clock, never a real timer. */
template <typename Processor>
struct BasicRig
{
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    FakePlayHead head;
    juce::MidiBuffer midi;
    juce::int64 toneSample = 0;
    double clock = 1000.0;

    explicit BasicRig (bool withPlayHead = true)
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

    /** An export as a DAW runs it: the engine idles with the transport stopped; the
        export locates to `start` and renders a pre-roll with the transport stopped;
        the transport rolls through the chapter and stops; real time again after it.
        The play head gives a position in every block, or only where the transport
        changes (as JUCE's LV2 wrapper does with an LV2 host). */
    void exportAfterPreRoll (bool positionInEveryBlock, juce::int64 start, double preRollSeconds, double exportSeconds)
    {
        const auto blocks = [&] (double seconds, bool offline, bool playing) {
            head.playing = playing;

            for (int b = (int) std::lround (seconds * 100.0); --b >= 0;)
            {
                block (480, offline, playing);
                head.givesPosition = positionInEveryBlock;
            }

            head.givesPosition = true;
        };

        head.samples = 0;
        blocks (0.1, false, false); // idle
        head.samples = start;
        blocks (preRollSeconds, true, false); // the pre-roll
        blocks (exportSeconds, true, true);   // the export
        blocks (0.01, true, false);           // the transport stops
        blocks (0.1, false, false);           // real time again
        head.playing = true;
    }

    void poll (double secondsLater = 0.033)
    {
        clock += secondsLater;
        processor->poll (clock);
    }
};

using Rig = BasicRig<Passes>;

} // namespace TolvaTest
