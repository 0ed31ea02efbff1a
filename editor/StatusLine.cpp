#include "editor/StatusLine.h"

#include "core/Words.h"
#include "editor/Drawing.h"
#include "editor/Snapshot.h"

namespace Tolva
{

namespace
{
    const juce::String enDash { juce::CharPointer_UTF8 ("\xe2\x80\x93") }; // U+2013, between the ends of a range

    void addFilesLine (StatusLine& line, const TolvaEditor::Shown& s, const juce::String& walkNote)
    {
        if (s.count <= 0)
        {
            line.text = walkNote;
            return;
        }

        // One file needs no count: "1 of 1" says nothing.
        if (s.count >= 2)
            line.label = juce::String (s.selected + 1) + " of " + juce::String (s.count);

        line.text = s.name;

        if (s.partShown)
            line.text << dot << (s.partBusy ? "checking part " : "part ")
                      << Words::clock (s.partFrom) << enDash << Words::clock (s.partTo);

        if (s.busy)
            line.text << dot << "checking " << percent (s.progress);
        else if (s.error.isNotEmpty())
            line.chips.push_back ({ "CAN'T READ", Chip::quiet });

        // Last: the text is cut at its end, and the name and what the file is doing
        // matter more than how the drop went.
        if (walkNote.isNotEmpty())
            line.text << dot << walkNote;
    }

    void addLiveLine (StatusLine& line, const TolvaEditor::Shown& s)
    {
        const auto& now = s.now;

        if (now.reading.kind == Reading::none)
        {
            line.label = "Waiting";
            line.text = s.exportTab ? "Export a chapter" : "Play a chapter";
            return;
        }

        if (s.measuring)
        {
            line.label = "Measuring";
            // Counted as the level map counts it, so that both read the same figure.
            line.text = Words::clock ((float) std::max (0, snapshot::measuringSeconds (s))) + " so far";
            return;
        }

        line.text = duration (now.reading.seconds) + (s.exportTab ? " long" : " played");

        if (now.finishedAt > 0)
            line.text << dot << (s.exportTab ? "finished " : "stopped ") << wallClock (now.finishedAt);
    }
} // namespace

juce::String percent (float progress)
{
    return juce::String (juce::roundToInt (progress * 100.0f)) + "%";
}

juce::String wallClock (std::int64_t millisSince1970)
{
    return juce::Time (millisSince1970).formatted ("%H:%M");
}

Chip verdictBadge (const TolvaEditor::Shown& s, const Verdict& verdict)
{
    if (s.now.reading.kind == Reading::none || s.measuring)
        return {};

    const auto failures = verdict.failures();

    // A silent reading has no check measured: it gets no badge rather than "0 TO FIX".
    if (verdict.level.measured && failures == 0)
    {
        if (! s.exportTab)
            return { "PLAYBACK ONLY", Chip::quiet };

        // While a part is still being checked, what is shown and judged is the whole file.
        if (s.partShown && ! s.partBusy)
            return { "PART PASSES", Chip::pass };

        if (s.files && s.facts.format == FileFacts::m4b)
            return { "BOOK PASSES", Chip::pass };

        return { "PASSES ACX", Chip::pass };
    }

    if (failures >= 1)
        return { juce::String (failures) + " TO FIX", Chip::fail };

    return {};
}

StatusLine statusLine (const TolvaEditor::Shown& s, const Verdict& verdict, const juce::String& walkNote)
{
    StatusLine line;

    if (s.measuring)
        line.dot = StatusLine::measuring;
    else if (s.now.reading.kind != Reading::none)
        line.dot = StatusLine::reading;

    if (const auto badge = verdictBadge (s, verdict); ! badge.isEmpty())
        line.chips.push_back (badge);

    if (s.files)
        addFilesLine (line, s, walkNote);
    else
        addLiveLine (line, s);

    return line;
}

} // namespace Tolva
