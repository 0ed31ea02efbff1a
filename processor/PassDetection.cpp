#include "processor/PassDetection.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Tolva
{

namespace
{
    constexpr float livePeriodSeconds = 0.03f; // real time: a live reading per 30 ms of audio
    constexpr float mapPeriodSeconds = 0.2f;   // real time: a level map per 200 ms of audio

    /** position + samples, or -1 when the position is unknown or the sum overflows. */
    std::int64_t advanced (std::int64_t position, int samples) noexcept
    {
        return position >= 0 && position <= std::numeric_limits<std::int64_t>::max() - samples ? position + samples : -1;
    }
} // namespace

void PassDetection::prepare (double sampleRate)
{
    // A pass still running ends here with its reading, as if the host had stopped:
    // the usual bounce (deactivate, prepare again, play) would otherwise start the
    // next pass before the message thread had filed this one, and lose it.
    if (passActive)
        endRunningPass();

    meter.reset (sampleRate);
    live.prepare (sampleRate);
    passActive = false;
    expectedPosition = -1;

    // After a new start the host's first position is news, even where it stopped.
    // The host's last word stays: a host that sends positions only when its
    // transport changes does not send one again because it was prepared.
    lastPosition = -1;
}

void PassDetection::process (const juce::AudioBuffer<float>& buffer, int inputChannels, juce::AudioPlayHead* playHead,
                             bool offline)
{
    const int n = buffer.getNumSamples();

    // An empty block (VST3 hosts send them to pass parameters) is no audio: metering
    // it or reading its position would split an offline pass.
    if (n <= 0)
        return;

    const int channels = std::min ({ inputChannels, buffer.getNumChannels(), 2 });
    const float* left = channels > 0 ? buffer.getReadPointer (0) : nullptr;
    const float* right = channels > 1 ? buffer.getReadPointer (1) : left;

    if (channels > 0)
        publishMeter (left, right, channels, n);

    // Where real-time playback stopped is where an offline render may start: after
    // a change of mode the first position counts as moved.
    if (offline != lastBlockOffline)
        lastPosition = -1;

    lastBlockOffline = offline;

    const auto position = positionOf (playHead);
    holdPosition (position, n);

    const bool known = position.samples >= 0;
    const bool moved = ! known || position.samples != lastPosition;
    lastPosition = position.known ? position.samples : -1;

    // A host that says it plays while rendering offline is believed from then on,
    // and so is one that gives positions only when its transport changes; for the
    // others, an offline render runs while the timeline moves.
    if (position.known && offline && position.playing)
        hostPlaysOffline = true;

    bool running = position.playing;

    if (! position.known)
        running = offline && ! hostPlaysOffline;
    else if (offline && ! hostSkipsPositions)
        running = position.playing || (! hostPlaysOffline && moved);

    if (! running)
    {
        if (passActive)
        {
            endRunningPass();
            passActive = false;
        }

        return;
    }

    const bool jump = passActive && known && expectedPosition >= 0
                      && std::abs (position.samples - expectedPosition) > largestStep;

    if (! passActive || jump || passOffline != offline)
    {
        if (passActive)
            endRunningPass();

        startPass (offline, (float) position.seconds);
    }

    if (channels > 0)
        meter.process (left, right, channels, n);

    expectedPosition = advanced (position.samples, n);

    const auto t = (float) ((double) meter.position / meter.sampleRate);

    if (offline || lastLiveSeconds <= 0.0f || t - lastLiveSeconds >= livePeriodSeconds)
    {
        liveSlot.write (stamped (false));
        lastLiveSeconds = std::max (1.0e-6f, t); // a publication at time 0 still counts as made
    }

    if (offline || t - lastMapSeconds >= mapPeriodSeconds)
    {
        mapSlot.write (meter.history, passCount);
        lastMapSeconds = t;
    }
}

PassDetection::Position PassDetection::positionOf (juce::AudioPlayHead* playHead)
{
    if (playHead != nullptr)
    {
        if (const auto info = playHead->getPosition())
        {
            hostGavePosition = true;
            return { true, true, info->getIsPlaying(), info->getTimeInSamples().orFallback (-1),
                     info->getTimeInSeconds().orFallback (-1.0) };
        }
    }

    if (! hostGavePosition)
        return {}; // a host without positions: the offline flag alone decides

    // JUCE's LV2 wrapper gives a position only in the blocks where the host sent one,
    // and LV2 hosts send one when the transport changes.
    hostSkipsPositions = true;
    return { true, false, heldPlaying, heldPosition, heldSeconds };
}

void PassDetection::holdPosition (const Position& position, int samples) noexcept
{
    if (position.given)
    {
        heldPlaying = position.playing;
        heldPosition = position.samples;
        heldSeconds = position.samples >= 0 ? position.seconds : -1.0;
    }

    // Where the next block starts while the transport rolls; a stopped one stays.
    if (heldPlaying)
    {
        heldPosition = advanced (heldPosition, samples);

        if (heldSeconds >= 0.0)
            heldSeconds += samples / meter.sampleRate;
    }
}

void PassDetection::publishMeter (const float* left, const float* right, int channels, int samples) noexcept
{
    if (resetPeaks.exchange (false))
        live.resetPeaks();

    live.process (left, right, samples);

    constexpr auto relaxed = std::memory_order_relaxed;

    for (int c = 0; c < 2; ++c)
    {
        outputRmsDb[c].store (live.rmsDb (c), relaxed);
        outputHoldDb[c].store (live.holdDb (c), relaxed);
        outputPeakDb[c].store (live.peakDb (c), relaxed);
    }

    outputChannels.store (channels, relaxed);
    lastBlockMs.store (juce::Time::getMillisecondCounter(), relaxed);
}

void PassDetection::startPass (bool offline, float startSeconds) noexcept
{
    meter.reset (meter.sampleRate);
    live.resetPeaks(); // this block's meter values are already out
    ++passCount;
    passOffline = offline;
    passActive = true;
    passStart = startSeconds;
    lastMapSeconds = 0.0f;
    lastLiveSeconds = 0.0f;
}

void PassDetection::endRunningPass() noexcept
{
    // The map first: poll takes the map before the end, so it files the pass with it.
    mapSlot.write (meter.history, passCount);
    endSlot.write (stamped (true));
}

Reading PassDetection::stamped (bool finished) const noexcept
{
    auto reading = meter.read();
    reading.kind = passOffline ? Reading::complete : Reading::playback;
    reading.finished = finished;
    reading.pass = passCount;
    reading.startSeconds = passStart;
    return reading;
}

} // namespace Tolva
