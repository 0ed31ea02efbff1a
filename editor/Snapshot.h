#pragma once

#include "editor/TolvaEditor.h"

#include <vector>

/** The shown snapshot (TolvaEditor::Shown) as a function of what the editor holds, and the
    keys by which the timer tells whether it changed. TolvaEditor::shown() builds it from
    the editor's state; tests build it from values. */
namespace Tolva::snapshot
{

/** The files view: the entry at fileIndex (clamped) of the editor's copy of the batch,
    with its whole-file result and, once measured, its part. */
TolvaEditor::Shown ofFiles (const std::vector<FileBatch::Entry>& entries, int fileIndex);

/** A live view: the record of the tab shown (the last export unless kindShown is
    playback), or the running pass when it belongs to that tab, with the record it will
    replace. */
TolvaEditor::Shown ofLive (int kindShown, bool isLive, const Pass& current, const Pass& lastExport, const Pass& lastPlayback);

/** What the view is made of: it changes with the tab or view, a pass starting, ending or
    being filed, and a record being filed or cleared. A change repaints everything. */
juce::String structureKey (const TolvaEditor::Shown& shown, int kindShown, bool filesMode, bool isLive,
                           bool hasLastExport, bool hasLastPlayback);

/** The values shown: every field of the reading on show (to the bit) and which level map
    it has. A change repaints the map, the status, the cards and the room tone. */
juce::String valueKey (const TolvaEditor::Shown& shown);

/** The whole seconds measured so far of the running pass of the shown tab, as the
    status line and the level map both count them: the seconds passed, as a clock
    counts them (6.9 s reads 0:06); -1 when no pass of the tab runs. */
int measuringSeconds (const TolvaEditor::Shown& shown);

/** Whether two readings hold the same values, field by field (a NaN equals nothing). */
bool sameReading (const Reading& a, const Reading& b);

} // namespace Tolva::snapshot
