#pragma once

#include "core/Verdict.h"
#include "editor/Marks.h"
#include "editor/TolvaEditor.h"

#include <vector>

/** What the status bar says: the state dot, the verdict badge, a label such as
    "2 of 5" or "Measuring", and one line of text. A function of the shown snapshot and
    its verdict, so that every state of the bar can be read without painting; the
    editor's paintStatus only places and draws it. */
namespace Tolva
{

struct StatusLine
{
    enum Dot
    {
        idle,     // nothing shown: faint, no halo
        reading,  // a record or a file is shown: teal with a halo
        measuring // a live pass of the shown tab runs: amber with a halo
    };

    Dot dot = idle;
    std::vector<Chip> chips; // drawn from the right end inwards: the badge, or "CAN'T READ"
    juce::String label;      // drawn first, in the heavier face; amber while measuring
    juce::String text;       // the rest, cut with an ellipsis when it does not fit
};

/** The status bar for the snapshot s judged as verdict. walkNote, when not empty, ends
    the text of the files view (the last drop's folder walk stopped early), after the
    file's name and state, which keep their room. */
StatusLine statusLine (const TolvaEditor::Shown& s, const Verdict& verdict, const juce::String& walkNote = {});

/** The progress of a file being checked as the status line and the advice both quote
    it: whole percent, halves to even ("42%"). */
juce::String percent (float progress);

/** A finish time (milliseconds since 1970) as the wall clock showed it: "14:31". */
juce::String wallClock (std::int64_t millisSince1970);

/** The verdict badge alone: "PASSES ACX", "BOOK PASSES", "PART PASSES", "PLAYBACK ONLY"
    or "n TO FIX"; empty when there is no reading, while measuring, and for a reading
    with no check measured (a silent one). */
Chip verdictBadge (const TolvaEditor::Shown& s, const Verdict& verdict);

} // namespace Tolva
