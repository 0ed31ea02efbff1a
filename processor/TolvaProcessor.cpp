#include "processor/TolvaProcessor.h"

#include "processor/SavedState.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
constexpr int pollMs = 33;                 // about 30 looks a second at the hand-off
constexpr float livePeriodSeconds = 0.03f; // real time: a live reading per 30 ms of audio
constexpr float mapPeriodSeconds = 0.2f;   // real time: a level map per 200 ms of audio
} // namespace

TolvaProcessor::TolvaProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    startTimer (pollMs);
}

TolvaProcessor::~TolvaProcessor()
{
    // No poll may run while the members go; the batch then stops its jobs itself.
    stopTimer();
}

const juce::String TolvaProcessor::getName() const { return "Tolva"; }
void TolvaProcessor::releaseResources() {}
double TolvaProcessor::getTailLengthSeconds() const { return 0.0; }
bool TolvaProcessor::acceptsMidi() const { return false; }
bool TolvaProcessor::producesMidi() const { return false; }
bool TolvaProcessor::isMidiEffect() const { return false; }
// createEditor is defined with the window it makes (editor/TolvaWindow.cpp).
bool TolvaProcessor::hasEditor() const { return true; }
int TolvaProcessor::getNumPrograms() { return 1; }
int TolvaProcessor::getCurrentProgram() { return 0; }
void TolvaProcessor::setCurrentProgram (int) {}
const juce::String TolvaProcessor::getProgramName (int) { return {}; }
void TolvaProcessor::changeProgramName (int, const juce::String&) {}

bool TolvaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void TolvaProcessor::prepareToPlay (double sampleRate, int)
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
    lastPosition = -1;
}

//==============================================================================
void TolvaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();

    // An empty block (VST3 hosts send them to pass parameters) is no audio: metering
    // it or reading its position would split an offline pass.
    if (n <= 0)
        return;

    const int channels = std::min ({ getTotalNumInputChannels(), buffer.getNumChannels(), 2 });
    const float* left = channels > 0 ? buffer.getReadPointer (0) : nullptr;
    const float* right = channels > 1 ? buffer.getReadPointer (1) : left;

    if (channels > 0)
        publishMeter (left, right, channels, n);

    const bool offline = isNonRealtime();

    // Where real-time playback stopped is where an offline render may start: after
    // a change of mode the first position counts as moved.
    if (offline != lastBlockOffline)
        lastPosition = -1;

    lastBlockOffline = offline;

    float startSeconds = -1.0f;
    std::int64_t hostPosition = -1;
    bool hasPosition = false, playing = false, moved = true;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            hasPosition = true;
            startSeconds = (float) position->getTimeInSeconds().orFallback (-1.0);
            hostPosition = position->getTimeInSamples().orFallback (-1);
            moved = hostPosition < 0 || hostPosition != lastPosition;
            playing = position->getIsPlaying();
        }
    }

    const bool known = hostPosition >= 0;
    lastPosition = hasPosition ? hostPosition : -1;

    // A host that says it plays while rendering offline is believed from then on;
    // for the others, an offline render runs while the timeline moves.
    if (hasPosition && offline && playing)
        hostPlaysOffline = true;

    const bool running = hasPosition ? (offline ? playing || (! hostPlaysOffline && moved) : playing)
                                     : offline && ! hostPlaysOffline;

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
                      && std::abs (hostPosition - expectedPosition) > largestStep;

    if (! passActive || jump || passOffline != offline)
    {
        if (passActive)
            endRunningPass();

        startPass (offline, startSeconds);
    }

    if (channels > 0)
        meter.process (left, right, channels, n);

    expectedPosition = known && hostPosition <= std::numeric_limits<std::int64_t>::max() - n ? hostPosition + n : -1;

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

void TolvaProcessor::publishMeter (const float* left, const float* right, int channels, int samples)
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

void TolvaProcessor::startPass (bool offline, float startSeconds)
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

void TolvaProcessor::endRunningPass()
{
    // The map first: poll takes the map before the end, so it files the pass with it.
    mapSlot.write (meter.history, passCount);
    endSlot.write (stamped (true));
}

Tolva::Reading TolvaProcessor::stamped (bool finished) const
{
    auto reading = meter.read();
    reading.kind = passOffline ? Tolva::Reading::complete : Tolva::Reading::playback;
    reading.finished = finished;
    reading.pass = passCount;
    reading.startSeconds = passStart;
    return reading;
}

//==============================================================================
void TolvaProcessor::timerCallback()
{
    poll (juce::Time::getMillisecondCounterHiRes() * 0.001);
}

void TolvaProcessor::poll (double nowSeconds)
{
    if (restored.exchange (false))
        showSaved();

    if (mapSlot.sequence.current() != seenMap)
    {
        auto map = std::make_shared<Tolva::History>();
        int pass = 0;
        const auto written = mapSlot.read (*map, pass);

        // A map the audio thread kept rewriting through every try waits for the next poll.
        if (written && *written != seenMap)
        {
            seenMap = *written;
            currentMap = std::move (map);
            mapPass = pass;

            if (isLive && current.reading.pass == mapPass)
            {
                current.map = currentMap;
                ++changes;
            }
        }
    }

    Tolva::Reading reading;

    if (const auto written = endSlot.read (reading); written && *written != seenEnd)
    {
        seenEnd = *written;

        if (reading.kind != Tolva::Reading::none)
        {
            fileEarlierPass (reading.pass);
            endPass (reading, true);
        }
    }

    if (const auto written = liveSlot.read (reading); written && *written != seenLive)
    {
        seenLive = *written;
        lastLiveTime = nowSeconds;

        if (reading.kind != Tolva::Reading::none && reading.pass > endedPass)
        {
            fileEarlierPass (reading.pass);

            if (current.reading.pass != reading.pass)
                current.map = nullptr;

            current.reading = reading;
            current.finishedAt = 0;

            if (mapPass == reading.pass)
                current.map = currentMap;

            isLive = true;

            if (reading.seconds >= shortestPass)
                lastKind = reading.kind;

            ++changes;
            return;
        }
    }

    if (isLive && nowSeconds - lastLiveTime > silenceSeconds)
        endPass (current.reading, false);
}

void TolvaProcessor::fileEarlierPass (int pass)
{
    // A newer pass is here while an older one still runs as current: the older one
    // ended without an end reading reaching us. File it from its last live reading
    // before the newer one takes its place, or a finished export would be lost.
    if (isLive && current.reading.pass < pass)
        endPass (current.reading, false);
}

void TolvaProcessor::endPass (Tolva::Reading reading, bool fromAudio)
{
    reading.finished = true;

    if (fromAudio)
        endedPass = std::max (endedPass, reading.pass);

    // The newest map taken for this pass; when a newer pass's map has already
    // replaced it, the one that current holds for this pass.
    auto map = mapPass == reading.pass ? currentMap
                                       : (current.reading.pass == reading.pass ? current.map : nullptr);
    const auto now = juce::Time::currentTimeMillis();

    if (reading.pass >= current.reading.pass)
    {
        current = { reading, now, map };
        isLive = false;
    }

    if (reading.seconds >= shortestPass)
    {
        lastKind = reading.kind;
        const Tolva::Pass record { reading, now, map };

        if (reading.kind == Tolva::Reading::complete)
        {
            lastExport = record;
            const juce::ScopedLock sl (lock);
            saved = record;
        }
        else
        {
            lastPlayback = record;
        }
    }

    ++changes;
}

void TolvaProcessor::clearReadings()
{
    lastExport = {};
    lastPlayback = {};

    if (! isLive)
        current = {};

    {
        const juce::ScopedLock sl (lock);
        saved = {};
    }

    ++changes;
}

//==============================================================================
void TolvaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    Tolva::Pass lastSaved;

    {
        const juce::ScopedLock sl (lock);
        lastSaved = saved;
    }

    destData = Tolva::SavedState::write (lastSaved);
}

void TolvaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto pass = Tolva::SavedState::read (data, sizeInBytes);

    if (! pass)
        return; // not a state of ours: everything stays

    {
        const juce::ScopedLock sl (lock);
        saved = std::move (*pass);
    }

    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
        showSaved();
    else
        restored = true;
}

void TolvaProcessor::showSaved()
{
    {
        const juce::ScopedLock sl (lock);
        lastExport = saved;
    }

    if (lastExport.reading.kind != Tolva::Reading::none && lastKind == Tolva::Reading::none)
        lastKind = Tolva::Reading::complete;

    ++changes;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TolvaProcessor();
}
