#pragma once

#include "core/History.h"
#include "core/Reading.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What the level map decides, as functions of values: whether a record can be drawn
    at all, its scales, the time axis, the over the pointer snaps to, the part a drag
    makes and whether it is checked, and the texts it writes. ChapterMap only draws what
    these return and forwards the mouse; tests call them without painting.

    Times are seconds from the start of the measured audio, in double until they are
    stored; x positions are in the map's own design units. Pure; any thread. */
namespace Tolva::mapGeometry
{
// The longest span a map may claim: over eleven days, past any book. A record
// claiming more (or a non-finite length) was damaged on its way here.
inline constexpr double longestSeconds = 1.0e6;

inline constexpr float snapPixels = 6.0f;   // the pointer snaps to an over this close
inline constexpr float dragPixels = 5.0f;   // a press moved this far becomes a drag
inline constexpr float shortestPart = 2.0f; // a shorter drag restores the part before it
inline constexpr float startShown = 0.05f;  // a pass start above this is a host position

// The plot and its margins: the title row above, the axis labels below.
inline constexpr float plotLeft = 14.0f, plotTop = 24.0f, plotSides = 28.0f, axisRow = 22.0f;
inline constexpr float dBRange = 72.0f; // the plot spans -72 dB (bottom) to 0 dB (top)

/** Whether the map's values are ones a measurement can make: bins 1 to 1024 of a
    finite, positive length spanning at most longestSeconds, 0 to 64 stored overs
    with at least as many counted, and a reading whose length is finite, not negative
    and at most longestSeconds. Anything else counts as no map: it is neither drawn,
    nor clicked, nor dragged. */
bool isUsable (const History* map, const Reading& reading);

/** A usable map with a measured level (rms above -99): the map is drawn, its tip
    shown and, in the files view, parts dragged. */
bool isDrawn (const History* map, const Reading& reading);

/** D: the longest of the map's span (0 when it is not usable), the reading's
    length (0 when it is not finite or out of range) and 1 ms. Always finite. */
double duration (const History* map, const Reading& reading);

/** The plotting area of a map of the size. */
juce::Rectangle<float> plotArea (float width, float height);

/** x of a time: plot.x plus the fraction t / D, clamped to 0..1 (NaN counts as 0),
    of the plot's width. */
float xAt (double t, juce::Rectangle<float> plot, double D);

/** The time under an x: its fraction of the plot, clamped to 0..1, of D. */
double timeAt (float x, juce::Rectangle<float> plot, double D);

/** y of a level: 0 dB and above at the plot's top, -72 dB and below (or NaN) at its
    bottom. */
float yAt (float dB, juce::Rectangle<float> plot);

/** A bin's RMS level (10 log10 of its power), a peak's or an over's level (20 log10
    of its magnitude); -100 when the value is not above 0. */
float powerDb (float power);
float magnitudeDb (float magnitude);

/** The bin holding time t of a usable map: t / binSeconds truncated, clamped to the
    bins in use. */
int binAt (double t, const History& map);

/** The time axis's step: the first of 5, 10, 15, 30, 60, 120, 300, 600, 900 and
    1800 s that divides D into at most 7 steps, else 3600 s; from 12 hours on, whole
    hours that divide D into at most 12 steps, so that labels never crowd. */
double axisStep (double D);

/** The labelled times of the axis: 0, step, 2 step ... up to D (+1 ms). At most 13
    for any D, and only 0 for a D that is not finite. */
std::vector<double> axisTimes (double D);

struct Label
{
    juce::Rectangle<float> area;
    juce::Justification justification = juce::Justification::centred;
};

/** Where the axis label of time t goes, for a text textWidth wide: the label at 0
    starts at the plot's left, the others are centred on their time, except one that
    would pass the plot's right (a length on the dot of a step), which ends there
    instead of running into the map's edge. */
Label axisLabel (double t, float textWidth, juce::Rectangle<float> plot, double D);

/** The stored over the tip snaps to: the last in stored order whose x lies within
    6 px of hoverX; -1 when none does. */
int snappedOver (const History& map, float hoverX, juce::Rectangle<float> plot, double D);

struct Pointed
{
    double t = 0.0; // the time pointed at, seconds
    float x = 0.0f; // where the tip's line stands: at the pointer, or on the over
    int over = -1;  // the stored over snapped to; -1 none
};

/** What the pointer at x points at: the stored over it snaps to (its time and x), or
    else the time under it. The tip shows this time and a click copies it, so that
    what is copied is what was read. */
Pointed pointedAt (const History& map, float x, juce::Rectangle<float> plot, double D);

/** Whether a part may be dragged now: in the files view, with a file, its map drawn
    and no pass being measured. */
bool canDragPart (bool files, bool noFiles, bool mapDrawn, int measuringSeconds);

/** Whether a press moved to x has become a drag. */
bool dragStarted (float pressX, float x);

struct Part
{
    float from = 0.0f, to = 0.0f; // seconds; none when to <= from
};

/** The part between the press and the pointer, earlier end first, with its end
    clamped to the file's length (length, when positive): the map's last bin may
    reach past the end of the file, and a part beyond it cannot be checked. */
Part draggedPart (float pressX, float x, juce::Rectangle<float> plot, double D, float length);

struct DragEnd
{
    Part part;          // the part to show
    bool check = false; // ask the file batch to check it
};

/** The end of a drag: a part of at least 2 s is checked; a shorter one gives back
    the part shown before the drag (or none). */
DragEnd endDrag (Part dragged, Part before);

/** The time a click copies: the map time t, or the host project's time (t plus the
    pass's start) when the pass has a known start above 0.05 s. */
juce::String copiedTime (double t, float startSeconds);

/** The tip's first line: the map time, and the project time beside it when the pass
    has a known start. */
juce::String tipTime (double t, float startSeconds);

/** The title over the map. */
juce::String title (bool mapDrawn, int kind, bool files);

/** The title row's right text while a pass of the shown tab is measured, with the
    whole seconds measured so far (snapshot::measuringSeconds, as the status line). */
juce::String measuringText (bool exportTab, int measuringSeconds, bool mapDrawn);

/** The text in place of a map that cannot be drawn (not for an empty files view): it
    says why there is none. A pass is being measured; the file shown couldn't be read
    (unreadable); the record was silent, or is shorter than the map's first bin; or
    nothing is checked yet. map and reading are the record's. */
juce::String emptyText (int measuringSeconds, bool files, bool unreadable, const History* map, const Reading& reading);

enum class Tone
{
    good, // no overs
    near, // overs, but the peak rounds to -2.7 dB or lower
    over  // overs, and the peak rounds higher
};

struct Summary
{
    juce::String text;
    Tone tone = Tone::good;
};

/** The peak summary: "No peaks over −3 dB", or the count of overs and how far over. */
Summary peakSummary (int eventsTotal, float peak);

/** The part's label: its range, with "Checking " before it while it is measured. */
juce::String partLabel (Part part, bool busy, bool dragging);

/** Whether the tip reads "Copied": a time was copied (copiedAt, a millisecond
    counter, not 0) at most 1499 ms before now. The counter may wrap. */
bool showsCopied (juce::uint32 copiedAt, juce::uint32 now);

/** The tip's last line. */
juce::String tipHint (bool copied, bool partDraggable);
} // namespace Tolva::mapGeometry
