/*
 * Decides everything the level map shows from plain values, with no state of its own. duration
 * gives the time scale D and plotArea the rectangle that xAt, timeAt, yAt, the axis, the snapping
 * and the drags all take. axisStep feeds axisTimes, whose times go one by one to axisLabel.
 * snappedOver feeds pointedAt, and a drag runs through dragStarted, draggedPart and then endDrag.
 * isUsable guards the rest: a record it rejects is handled as no map.
 */
#include "editor/MapGeometry.h"

#include "core/Words.h"
#include "editor/Drawing.h"

#include <cmath>

namespace Tolva::mapGeometry
{

namespace
{
    // Below this a level is drawn at the plot's bottom; -100 stands for none.
    constexpr float noLevel = -100.0f;

    // The axis steps, the first dividing D into at most axisSteps steps wins.
    constexpr double steps[] = { 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0 };
    // The most steps a fixed step may cut D into before the next, larger step is tried.
    constexpr double axisSteps = 7.0;
    constexpr double hour = 3600.0;

    // The chapter meter stores a bin of the map each 0.1 s at first: a record shorter
    // than that has none.
    constexpr float firstBinSeconds = 0.1f;

    // Axis labels: 60 wide, 14 tall, 5 below the plot.
    constexpr float labelWidth = 60.0f, labelHeight = 14.0f, labelGap = 5.0f;

    // From here on an hour's step would crowd the labels (60 design units each on a
    // plot of about 770): the step grows in whole hours.
    constexpr double mostHourSteps = 12.0;

    // Rejects NaN, infinities, negative lengths and anything over longestSeconds (1e6 s).
    bool lengthInRange (double seconds)
    {
        return std::isfinite (seconds) && seconds >= 0.0 && seconds <= longestSeconds;
    }

    // Clamps to 0..1: 1.5 gives 1 and -0.2 gives 0.
    float fraction (double value)
    {
        // Written so that NaN lands on 0.
        return value > 0.0 ? (float) std::min (value, 1.0) : 0.0f;
    }
} // namespace

bool isUsable (const History* map, const Reading& reading)
{
    // The null check comes first, so map is only dereferenced once it is known to exist.
    if (map == nullptr || ! lengthInRange (reading.seconds))
        return false;

    if (map->binCount < 1 || map->binCount > History::maxBins)
        return false;

    // The negated comparison also rejects a NaN bin length. The product is range-checked too: 1024
    // bins of 0.1 s span 102.4 s and pass.
    if (! (map->binSeconds > 0.0) || ! lengthInRange (map->binCount * map->binSeconds))
        return false;

    // Stored overs can never outnumber the counted ones.
    return map->eventCount >= 0 && map->eventCount <= History::maxEvents && map->eventsTotal >= map->eventCount;
}

bool isDrawn (const History* map, const Reading& reading)
{
    // The comparison is false for NaN, so an unmeasured level counts as not drawn.
    return isUsable (map, reading) && reading.rms > -99.0f;
}

double duration (const History* map, const Reading& reading)
{
    // With 600 bins of 0.1 s and a 59.95 s reading, D is 60. With an unusable map and a NaN
    // length, D is 0.001, so later divisions by D never divide by zero.
    const auto span = isUsable (map, reading) ? map->binCount * map->binSeconds : 0.0;
    const auto length = lengthInRange (reading.seconds) ? (double) reading.seconds : 0.0;
    return std::max ({ span, length, 0.001 });
}

juce::Rectangle<float> plotArea (float width, float height)
{
    // Width 800 gives a plot 772 wide at x 14. Height 200 gives 200 - 24 - 22 = 154 tall. Both
    // sides clamp to 0 on a tiny component.
    return { plotLeft, plotTop, std::max (0.0f, width - plotSides), std::max (0.0f, std::max (0.0f, height - plotTop) - axisRow) };
}

float xAt (double t, juce::Rectangle<float> plot, double D)
{
    // With t 30, D 60, x 14 and width 772, the result is 14 + 0.5 × 772 = 400.
    return plot.getX() + fraction (t / D) * plot.getWidth();
}

double timeAt (float x, juce::Rectangle<float> plot, double D)
{
    const auto width = (double) plot.getWidth();
    // This is the inverse of xAt inside the plot: x left of it gives 0 and x right of it gives D.
    // A zero-width plot returns 0 instead of dividing by zero.
    return width > 0.0 ? fraction ((x - plot.getX()) / width) * D : 0.0;
}

float yAt (float dB, juce::Rectangle<float> plot)
{
    // -18 dB gives f = 18 / 72 = 0.25, a quarter of the way down. Levels above 0 are cut to 0 and
    // land at the top.
    const auto f = dB >= -dBRange ? -std::min (dB, 0.0f) / dBRange : 1.0f;
    return plot.getY() + f * plot.getHeight();
}

float powerDb (float power)
{
    // Power 0.01 gives -20 dB. Zero, negative or NaN power gives noLevel.
    return power > 0.0f ? 10.0f * std::log10 (power) : noLevel;
}

float magnitudeDb (float magnitude)
{
    // Magnitude 0.5 gives about -6.02 dB.
    return magnitude > 0.0f ? 20.0f * std::log10 (magnitude) : noLevel;
}

int binAt (double t, const History& map)
{
    // Clamped in double before the conversion: a tiny bin length must not overflow it.
    const auto bin = std::trunc (t / map.binSeconds);
    // The lower bound of 0 keeps last valid even for a map with no bins.
    const auto last = std::max (0, map.binCount - 1);
    // With t 12.34 and 0.1 s bins the result is bin 123. A time past the end gives the last bin,
    // and a negative or NaN time gives 0.
    return bin > 0.0 ? (int) std::min (bin, (double) last) : 0;
}

double axisStep (double D)
{
    // For D 90: 90 / 5 = 18 and 90 / 10 = 9 are too many, 90 / 15 = 6 fits, so the step is 15.
    // 1800 still fits up to D 12600.
    for (const auto step : steps)
        if (D / step <= axisSteps)
            return step;

    // Spans up to 12 hours step by one hour. The negated form sends NaN here too.
    if (! (D / hour > mostHourSteps))
        return hour;

    // For D 100000: 100000 / 43200 rounds up to 3, so the step is 3 hours and makes about 9 steps.
    // The cap makes an infinite D give 24 hours.
    return hour * std::ceil (std::min (D, longestSeconds) / (hour * mostHourSteps));
}

std::vector<double> axisTimes (double D)
{
    // 0 is always present, so even a non-finite D gets one label.
    std::vector<double> times { 0.0 };

    if (! std::isfinite (D))
        return times;

    const auto step = axisStep (D);

    // Counted, not summed: a label per whole step up to D.
    for (int i = 1; i <= (int) mostHourSteps; ++i)
    {
        const auto t = i * step;

        // The 1 ms slack keeps the label at D when D is a whole number of steps give or take
        // rounding. For D 90 with 15 s steps the times are 0, 15 … 90.
        if (t > D + 0.001)
            break;

        times.push_back (t);
    }

    return times;
}

Label axisLabel (double t, float textWidth, juce::Rectangle<float> plot, double D)
{
    const auto x = xAt (t, plot, D);
    const auto top = plot.getBottom() + labelGap;

    // The label at 0 starts at its own x rather than being centred on it, so it doesn't hang off
    // the plot's left.
    if (t <= 0.0)
        return { { x, top, labelWidth, labelHeight }, juce::Justification::centredLeft };

    // If the plot's right is 786 and t = D puts x at 786, a 40-wide text would reach 806. The box
    // is instead set to 726..786 and right-justified.
    if (x + textWidth / 2.0f > plot.getRight())
        return { { plot.getRight() - labelWidth, top, labelWidth, labelHeight }, juce::Justification::centredRight };

    return { { x - labelWidth / 2.0f, top, labelWidth, labelHeight }, juce::Justification::centred };
}

int snappedOver (const History& map, float hoverX, juce::Rectangle<float> plot, double D)
{
    int snapped = -1;
    // Clamping the count keeps every index inside the stored overs whatever eventCount claims.
    const auto count = juce::jlimit (0, History::maxEvents, map.eventCount);

    // There is no break, so the last match wins: with overs at x 100 and 104, a hover at 102
    // returns the second.
    for (int i = 0; i < count; ++i)
        if (std::abs (xAt (map.eventSeconds[i], plot, D) - hoverX) <= snapPixels)
            snapped = i;

    return snapped;
}

Pointed pointedAt (const History& map, float x, juce::Rectangle<float> plot, double D)
{
    // The tip uses the over's stored time and x, so its line jumps onto the over instead of
    // staying under the pointer.
    if (const auto over = snappedOver (map, x, plot, D); over >= 0)
        return { map.eventSeconds[over], xAt (map.eventSeconds[over], plot, D), over };

    return { timeAt (x, plot, D), x, -1 };
}

bool canDragPart (bool files, bool noFiles, bool mapDrawn, int measuringSeconds)
{
    // A negative measuringSeconds means no pass is running, as in emptyText and measuringText.
    return files && ! noFiles && mapDrawn && measuringSeconds < 0;
}

bool dragStarted (float pressX, float x)
{
    // The threshold applies in both directions.
    return std::abs (x - pressX) >= dragPixels;
}

Part draggedPart (float pressX, float x, juce::Rectangle<float> plot, double D, float length)
{
    const auto a = timeAt (pressX, plot, D);
    const auto b = timeAt (x, plot, D);
    // The cap is the file's length when it is known, else D.
    const auto end = length > 0.0f ? std::min ((double) length, D) : D;
    // A press at 400 and a pointer at 200 (D 60, plot 14/772) give about 14.85..30. With length 20
    // the part is cut to 14.85..20. If both ends are past the end, from equals to, which means no
    // part.
    return { (float) std::min ({ a, b, end }), (float) std::min (std::max (a, b), end) };
}

DragEnd endDrag (Part dragged, Part before)
{
    // A 1.5 s drag returns the earlier part unchecked.
    if (dragged.to - dragged.from >= shortestPart)
        return { dragged, true };

    return { before, false };
}

juce::String copiedTime (double t, float startSeconds)
{
    // With start 120 s and t 5 the copied time is 125 s. A start of 0.05 s or less copies the map
    // time unchanged.
    return Words::clock ((float) (startSeconds > startShown ? t + startSeconds : t));
}

juce::String tipTime (double t, float startSeconds)
{
    auto text = Words::clock ((float) t);

    // The project time is the same one a click copies, so the tip and the clipboard agree.
    if (startSeconds > startShown)
        text << "   project " << copiedTime (t, startSeconds);

    return text;
}

juce::String title (bool mapDrawn, int kind, bool files)
{
    // Only a drawn map of a playback reading gets the playback title. Everything else is named by
    // the view.
    if (mapDrawn && kind == Reading::playback)
        return "Level across what you played";

    return files ? "Level across the file" : "Level across the chapter";
}

juce::String measuringText (bool exportTab, int measuringSeconds, bool mapDrawn)
{
    juce::String text (exportTab ? "Measuring an export  " : "Measuring playback  ");
    text << Words::clock ((float) measuringSeconds);

    if (mapDrawn)
        text << dot << "this map is the last one";

    return text;
}

juce::String emptyText (int measuringSeconds, bool files, bool unreadable, const History* map, const Reading& reading)
{
    // The checks run in order of precedence: a running pass, an unreadable file, the reading's own
    // verdict, and last the waiting text.
    if (measuringSeconds >= 0)
        return "The map draws when it finishes.";

    if (files && unreadable)
        return "Couldn't read this file, so there's no level to draw.";

    if (reading.kind != Reading::none)
    {
        // The verdict's own words for a reading with nothing in it.
        if (! (reading.rms > -99.0f))
            return "Nothing to draw: it was silent.";

        // A short reading is only called too short when its map is also unusable.
        if (reading.seconds < firstBinSeconds && ! isUsable (map, reading))
            return "Too short to draw: the map needs at least a tenth of a second.";
    }

    return files ? "The file's level draws here once it's checked."
                 : "The chapter's level draws here when an export (or playback) finishes.";
}

Summary peakSummary (int eventsTotal, float peak)
{
    if (eventsTotal == 0)
        return { "No peaks over " + Words::minus() + "3 dB", Tone::good };

    // A peak that rounds to -2.7 dB or below reads "just over" with the near tone. A higher peak
    // reads "over".
    const auto near = round1 (peak) <= -2.7f;
    juce::String text (eventsTotal);
    text << (eventsTotal == 1 ? " peak" : " peaks") << (near ? " just over " : " over ") << Words::minus() << "3 dB";
    return { text, near ? Tone::near : Tone::over };
}

juce::String partLabel (Part part, bool busy, bool dragging)
{
    // While a drag is in progress the bare range is shown, even if a check is busy.
    return juce::String (busy && ! dragging ? "Checking " : "") + Words::clock (part.from) + " " + dash + " " + Words::clock (part.to);
}

bool showsCopied (juce::uint32 copiedAt, juce::uint32 now)
{
    // The unsigned subtraction survives the counter wrapping: copiedAt 4294967000 and now 500
    // differ by 796, so "Copied" still shows. 0 means never copied.
    return copiedAt != 0 && now - copiedAt <= 1499;
}

juce::String tipHint (bool copied, bool partDraggable)
{
    if (copied)
        return "Copied";

    // The drag hint is added only where a part can be dragged.
    return partDraggable ? "Click to copy the time" + dot + "drag to check a part" : juce::String ("Click to copy the time");
}

} // namespace Tolva::mapGeometry
