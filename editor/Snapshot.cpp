/*
 * Builds the Shown snapshot the editor paints from, either from the batch entries of the files
 * view or from the running pass and the two held records, and turns it into text keys.
 * structureKey and valueKey change when what they cover changes; floats enter valueKey by their
 * bits, so 0.0 and -0.0 give different keys. measuringSeconds holds the counting rule that the
 * status line uses.
 */
#include "editor/Snapshot.h"

#include <algorithm>
#include <cstring>

namespace Tolva::snapshot
{

namespace
{
    // A float to the bit, so the key changes exactly when the value does.
    juce::String bits (float value)
    {
        std::uint32_t word = 0;
        // The bits are copied rather than read through a cast, which keeps the read defined.
        std::memcpy (&word, &value, sizeof (word));
        return juce::String::toHexString ((juce::int64) word);
    }

    Pass passOf (const FileResult& result)
    {
        return { result.reading, 0, result.history };
    }
} // namespace

TolvaEditor::Shown ofFiles (const std::vector<FileBatch::Entry>& entries, int fileIndex)
{
    TolvaEditor::Shown s;
    s.files = true;
    s.count = (int) entries.size();

    // No entries: only files and the count (0) are set, and the rest keep their defaults.
    if (entries.empty())
        return s;

    // A stale index is clamped: 9 with 3 entries selects 2.
    s.selected = juce::jlimit (0, s.count - 1, fileIndex);
    const auto& e = entries[(size_t) s.selected];

    s.name = e.file.getFileName();
    // A queued (idle) file counts as busy, as one being measured does.
    s.busy = e.state == FileBatch::idle || e.state == FileBatch::busy;
    s.progress = e.progress;

    if (e.state == FileBatch::failed)
        s.error = e.result.error;

    // Only a finished file fills now; a failed one carries its error, and a queued or busy one
    // only its name and progress.
    if (e.state == FileBatch::done)
    {
        s.now = passOf (e.result);
        s.facts = e.result.facts;
        s.whole = s.now;
        s.wholeFacts = s.facts;

        // A part being checked is shown but leaves now on the whole file until it is done; a
        // failed part is not shown. whole keeps the whole file when the part replaces now.
        if (e.partState != FileBatch::idle)
        {
            s.partFrom = e.partFrom;
            s.partTo = e.partTo;
            s.partBusy = e.partState == FileBatch::busy;
            s.partShown = e.partState != FileBatch::failed;

            if (e.partState == FileBatch::done)
            {
                s.now = passOf (e.part);
                s.facts = e.part.facts;
            }
        }
    }

    return s;
}

TolvaEditor::Shown ofLive (int kindShown, bool isLive, const Pass& current, const Pass& lastExport, const Pass& lastPlayback)
{
    TolvaEditor::Shown s;
    // Any kind but playback, none included, selects the export tab.
    s.exportTab = kindShown != Reading::playback;

    const auto& record = s.exportTab ? lastExport : lastPlayback;
    const auto runningIsComplete = current.reading.kind == Reading::complete;

    // The running pass belongs to the tab when it is complete on the export tab, or not complete
    // on the Playback tab; before keeps the record it will replace.
    if (isLive && runningIsComplete == s.exportTab)
    {
        s.now = current;
        s.before = record;
        s.measuring = true;
    }
    else
    {
        s.now = record;
    }

    return s;
}

juce::String structureKey (const TolvaEditor::Shown& s, int kindShown, bool filesMode, bool isLive,
                           bool hasLastExport, bool hasLastPlayback)
{
    return juce::StringArray { juce::String (kindShown), juce::String ((int) filesMode), juce::String ((int) s.measuring),
                               juce::String ((int) isLive), juce::String ((int) (s.before.reading.kind != Reading::none)),
                               juce::String (s.now.reading.pass), juce::String (s.now.finishedAt),
                               juce::String ((int) hasLastExport), juce::String ((int) hasLastPlayback) }
        .joinIntoString (" ");
}

juce::String valueKey (const TolvaEditor::Shown& s)
{
    const auto& r = s.now.reading;

    // The map enters by address: a new map object changes the key even with equal readings.
    return juce::StringArray { juce::String (r.kind), juce::String ((int) r.finished), juce::String (r.pass),
                               bits (r.seconds), bits (r.rms), bits (r.peak), bits (r.truePeak), bits (r.noise),
                               bits (r.head), bits (r.tail), juce::String ((int) r.headSilent), juce::String ((int) r.tailSilent),
                               bits (r.gapSilence), juce::String ((int) r.noiseGated), juce::String (r.channels),
                               juce::String ((int) r.sameChannels), bits (r.sampleRate), bits (r.startSeconds),
                               juce::String::toHexString ((juce::pointer_sized_int) s.now.map.get()) }
        .joinIntoString (" ");
}

int measuringSeconds (const TolvaEditor::Shown& shown)
{
    const auto seconds = shown.now.reading.seconds;

    // The negated test also turns away NaN and negative lengths.
    if (! shown.measuring || ! (seconds >= 0.0f))
        return -1;

    // A billion seconds is past any pass, and keeps the conversion defined.
    return (int) std::min (seconds, 1.0e9f);
}

bool sameReading (const Reading& a, const Reading& b)
{
    // Plain float equality: a NaN field makes a reading unequal to itself, and 0.0 equals -0.0
    // here, unlike in valueKey.
    return a.kind == b.kind && a.finished == b.finished && a.pass == b.pass && a.seconds == b.seconds
           && a.rms == b.rms && a.peak == b.peak && a.truePeak == b.truePeak && a.noise == b.noise
           && a.head == b.head && a.tail == b.tail && a.headSilent == b.headSilent && a.tailSilent == b.tailSilent
           && a.gapSilence == b.gapSilence && a.noiseGated == b.noiseGated && a.channels == b.channels
           && a.sameChannels == b.sameChannels && a.sampleRate == b.sampleRate && a.startSeconds == b.startSeconds;
}

} // namespace Tolva::snapshot
