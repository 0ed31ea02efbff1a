#pragma once

#include "core/FileBatch.h"
#include "core/Reading.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The decisions of the editor's 33 ms timer and of the view it opens on, as functions of
    values: the view a new editor shows, whether the output meter changed, when a new pass
    takes the window, when Clear can act, whether a batch change alters the view, how much
    to repaint, and which tab shows the running pass's marker. */
namespace Tolva::polling
{

/** The live view a new editor opens on: the last export's when there is one, else the
    kind of the last pass shown, else the last export's. */
int firstView (int lastExportKind, int lastKind);

/** The output meter counts as active while its last audio block is less than this old. */
inline constexpr juce::uint32 meterActiveMs = 300;

/** Whether audio reached the meter lately: lastBlockMs (0 = never) against the millisecond
    counter now; the counter wraps, and the difference is taken as it does. */
bool meterActive (juce::uint32 lastBlockMs, juce::uint32 now);

/** What the output meter shows, to its resolution: whether it is active, then for the left
    and the right channel the LEDs lit by the RMS, the LED of the hold and the peak in
    tenths of a dB. The meter repaints only when this changes. */
juce::String meterKey (bool active, const float rmsDb[2], const float holdDb[2], const float peakDb[2]);

/** What a pass on the processor's current record asks of the window. */
struct NewPass
{
    bool seen = false;        // the pass is handled: it is new, measured and at least minimumSeconds long
    int show = Reading::none; // the live view to switch to; none to stay
};

/** A pass must have run this long before it takes the window. */
inline constexpr float minimumSeconds = 0.5f;

/** A new pass of at least minimumSeconds shows its own view, except that a playback never
    takes the window from a last export that is held. */
NewPass newPass (const Reading& current, int seenPass, int lastExportKind);

/** Whether Clear has something to clear: a file in the files view, a record in a live view. */
bool clearEnabled (bool filesMode, size_t fileCount, int lastExportKind, int lastPlaybackKind);

/** The selection after a batch change: within the files listed (0 with none). */
int clampedFileIndex (int fileIndex, int count);

/** What the files view is made of: the count, the selection and the selected file's
    state, part state, part request and version (measured again once it changed). A
    change repaints everything; anything else (the progress) repaints the status row
    only. */
juce::String filesKey (const std::vector<FileBatch::Entry>& entries, int fileIndex);

/** The figure the status row and the advice quote for the selected file while it is
    queued or being measured ("42%"); empty for any other file. The advice repaints with
    the status row when it moves. */
juce::String checkingFigure (const std::vector<FileBatch::Entry>& entries, int fileIndex);

/** The timer repaints changed values at most this often. */
inline constexpr double valueRepaintMs = 30.0;

enum class Repaint
{
    nothing,    // nothing pending, or changed values wait for valueRepaintMs to pass
    everything, // the view's structure changed
    values      // the map, the status row, the cards and the room tone
};

Repaint planRepaint (bool structDirty, bool valuesDirty, double nowMs, double lastValueRepaintMs);

/** The tab on which the running pass pulses (complete: "Last export", else "Playback"),
    when a pass runs, no panel covers the window, and the pass feeds a tab not on show
    (always in the files view). */
std::optional<int> markerTab (bool isLive, bool panelOpen, bool filesMode, int currentKind, int kindShown);

enum class FileStep
{
    stay,     // "Files": the selection kept, within the list
    previous, // "‹" and the left arrow
    next      // "›" and the right arrow
};

/** The selection after a step through count files; it stays at either end. */
int steppedFile (int fileIndex, int count, FileStep step);

} // namespace Tolva::polling
