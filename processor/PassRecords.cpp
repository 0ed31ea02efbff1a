#include "processor/PassRecords.h"

#include <algorithm>

namespace Tolva
{

PassRecords::PassRecords (const PassDetection& audioSide)
    : audio (audioSide)
{
}

void PassRecords::poll (double nowSeconds)
{
    if (restored.exchange (false))
        showSaved();

    if (audio.mapSlot.sequence.current() != seenMap)
    {
        auto map = std::make_shared<History>();
        int pass = 0;
        const auto written = audio.mapSlot.read (*map, pass);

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

    Reading reading;

    if (const auto written = audio.endSlot.read (reading); written && *written != seenEnd)
    {
        seenEnd = *written;

        if (reading.kind != Reading::none)
        {
            fileEarlierPass (reading.pass);
            endPass (reading, true);
        }
    }

    if (const auto written = audio.liveSlot.read (reading); written && *written != seenLive)
    {
        seenLive = *written;
        lastLiveTime = nowSeconds;

        if (reading.kind != Reading::none && reading.pass > endedPass)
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

void PassRecords::fileEarlierPass (int pass)
{
    // A newer pass is here while an older one still runs as current: the older one
    // ended without an end reading reaching us. File it from its last live reading
    // before the newer one takes its place, or a finished export would be lost.
    if (isLive && current.reading.pass < pass)
        endPass (current.reading, false);
}

void PassRecords::endPass (Reading reading, bool fromAudio)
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
        const Pass record { reading, now, map };

        if (reading.kind == Reading::complete)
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

void PassRecords::clearReadings()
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

Pass PassRecords::savedPass() const
{
    const juce::ScopedLock sl (lock);
    return saved;
}

void PassRecords::restore (Pass pass, bool onMessageThread)
{
    {
        const juce::ScopedLock sl (lock);
        saved = std::move (pass);
    }

    if (onMessageThread)
        showSaved();
    else
        restored = true;
}

void PassRecords::showSaved()
{
    {
        const juce::ScopedLock sl (lock);
        lastExport = saved;
    }

    if (lastExport.reading.kind != Reading::none && lastKind == Reading::none)
        lastKind = Reading::complete;

    ++changes;
}

} // namespace Tolva
