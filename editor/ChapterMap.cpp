/*
 * Draws the chapter map and handles its mouse. The map plots one recording's level over time, with
 * the ACX band and limit lines, shaded room tone, red overs, a draggable part, a hover tip and
 * click-to-copy times. Painting has three layers. backImage holds the well and guides, and
 * mapImage holds room tone, level and overs. Each is rendered at the device's pixel size and
 * reused while that size holds, and resized() drops both. paintOnTop then draws titles, axis, part
 * and tip fresh on every paint. It also sets wholeButton, which mouseUp hit-tests, so clicks
 * follow the last paint. Positions and texts come from mapGeometry.
 */
#include "editor/ChapterMap.h"

#include "core/Words.h"
#include "editor/Drawing.h"
#include "editor/EditorEnvironment.h"
#include "editor/MapGeometry.h"
#include "editor/Palette.h"
#include "style/Colours.h"
#include "style/Fonts.h"

namespace geometry = Tolva::mapGeometry;
using namespace Tolva;

namespace
{
constexpr int regular = 0, medium = 1, semiBold = 2; // weights of quarn::style::fonts::printed

// All sizes here are logical pixels, drawn before any device scaling.
constexpr float wellCorner = 2.8f;
constexpr float titleLeft = 14.0f, titleTop = 4.0f, titleBottom = 22.0f;

// Guide lines: dashes 3 long every 7, 1 tall.
constexpr float dashLength = 3.0f, dashPitch = 7.0f;

// The ACX band, and where its label sits: in the middle of the band.
constexpr float bandTop = -18.0f, bandBottom = -23.0f, bandLabel = -20.5f;
// The sample peak and noise floor limits, in dB, are drawn as dashed lines.
constexpr float peakLimit = -3.0f, noiseLimit = -60.0f;

// The part's label pill and the whole-file button.
constexpr float pillTop = 4.0f, pillHeight = 18.0f, pillPadding = 14.0f, pillCorner = 3.0f;
constexpr float buttonTop = 3.0f, buttonPadding = 18.0f, buttonRight = 14.0f;

// The tip.
constexpr float tipGap = 10.0f, tipWidth = 150.0f, tipPadding = 9.0f, tipHeight = 50.0f, tipCorner = 4.0f;

// byte runs 0 to 255, so 102 is 40% opacity.
juce::Colour alpha (juce::Colour colour, int byte)
{
    return colour.withAlpha ((juce::uint8) byte);
}

/** Pixels of a side at the device scale: at least one. */
int devicePixels (float units, float scale)
{
    // Anything under 2, including zero or a negative product, becomes 1, so an image is never
    // zero-sized. For example, 300 units at scale 1.5 gives 450 pixels.
    const auto pixels = juce::roundToInt (units * scale);
    return pixels < 2 ? 1 : pixels;
}

void dashedLine (juce::Graphics& g, juce::Rectangle<float> plot, float y)
{
    // Dashes start at the plot's left edge. The last one is cut at the plot's right edge, and each
    // is 1 px tall, centred on y.
    for (auto x = plot.getX(); x < plot.getRight(); x += dashPitch)
        g.fillRect (juce::Rectangle<float> (x, y - 0.5f, std::min (dashLength, plot.getRight() - x), 1.0f));
}

/** The well, the ACX band and the guide lines: what depends only on size and theme. */
void paintBack (juce::Graphics& g, float width, float height, juce::Rectangle<float> plot, bool guides)
{
    const juce::Rectangle<float> bounds (width, height);
    juce::Path well;
    well.addRoundedRectangle (bounds, wellCorner);

    // In the dark theme, the well fades from a darker base to the base over the top 55% of its
    // height. Shadows along the top and left are clipped to the rounded well, with faint
    // highlights along the bottom and right, inside a dark edge. The light theme has a flat fill,
    // a short top shadow and the panel edge.
    if (colours::dark)
    {
        const juce::Colour base (quarn::style::colours::well);
        g.setGradientFill ({ base.darker (0.55f), 0.0f, 0.0f, base, 0.0f, 0.55f * height, false });
        g.fillPath (well);

        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (well);

            // The top shadow is 11 px deep, or half the height in a shorter well.
            const auto top = std::min (0.5f * height, 11.0f);
            g.setGradientFill ({ alpha (juce::Colours::black, 158), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, top, false });
            g.fillRect (bounds.withHeight (top));

            const auto left = std::min (0.4f * width, 7.0f);
            g.setGradientFill ({ alpha (juce::Colours::black, 76), 0.0f, 0.0f, juce::Colours::transparentBlack, left, 0.0f, false });
            g.fillRect (bounds.withWidth (left));

            g.setColour (alpha (juce::Colours::white, 19));
            g.fillRect (bounds.withTop (height - 1.0f));
            g.setColour (alpha (juce::Colours::white, 9));
            g.fillRect (bounds.withLeft (width - 1.0f));
        }

        g.setColour (alpha (juce::Colours::black, 140));
        g.drawRoundedRectangle (bounds.reduced (0.5f), wellCorner, 1.0f);
    }
    else
    {
        g.setColour (colours::well);
        g.fillPath (well);

        {
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (well);
            g.setGradientFill ({ alpha (juce::Colours::black, 20), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, 8.0f, false });
            g.fillRect (bounds.withHeight (8.0f));
        }

        g.setColour (colours::panelEdge);
        g.drawRoundedRectangle (bounds.reduced (0.5f), wellCorner, 1.0f);
    }

    // paint passes guides as false when there are no files, so the empty drop target shows a bare
    // well.
    if (! guides)
        return;

    // A faint green band fills the space between the -18 and -23 dB lines.
    const auto top = geometry::yAt (bandTop, plot);
    g.setColour (alpha (colours::meterGreen, 15));
    g.fillRect (juce::Rectangle<float> (plot.getX(), top, plot.getWidth(), geometry::yAt (bandBottom, plot) - top));

    g.setColour (alpha (colours::meterRed, 102));
    dashedLine (g, plot, geometry::yAt (peakLimit, plot));
    g.setColour (alpha (colours::meterGreen, 102));
    dashedLine (g, plot, geometry::yAt (bandTop, plot));
    dashedLine (g, plot, geometry::yAt (bandBottom, plot));
    g.setColour (colours::dark ? alpha (colours::meterAmber, 102) : alpha (colours::amberFill, 217));
    dashedLine (g, plot, geometry::yAt (noiseLimit, plot));
}

/** Room tone, the level and the overs: what depends only on the record. */
void paintMap (juce::Graphics& g, const History& map, const Reading& reading, juce::Rectangle<float> plot, double D)
{
    // x maps seconds to plot pixels over the duration D.
    const auto x = [&] (double t) { return geometry::xAt (t, plot, D); };

    // Room tone is shaded only on a complete reading: from the plot's left edge to head, and from
    // D - tail to the right edge. A head or tail of zero or less draws nothing.
    if (reading.kind == Reading::complete)
    {
        g.setColour (alpha (colours::muted, 36));

        if (reading.head > 0.0f)
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (plot.getX(), plot.getY(), x (reading.head), plot.getBottom()));

        if (reading.tail > 0.0f)
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x (D - reading.tail), plot.getY(), plot.getRight(), plot.getBottom()));
    }

    juce::Path area, rmsLine, peakLine;
    const auto bottom = plot.getBottom();

    // Each bin is plotted at its centre: with 0.5 s bins, bin 0 sits at 0.25 s. The area starts at
    // the bottom under the first bin, follows the RMS level, and drops back to the bottom under
    // the last bin. With no bins, every path stays empty.
    for (int i = 0; i < map.binCount; ++i)
    {
        const auto bx = x ((i + 0.5) * map.binSeconds);
        const auto rms = geometry::yAt (geometry::powerDb (map.power[i]), plot);
        const auto peak = geometry::yAt (geometry::magnitudeDb (map.peak[i]), plot);

        if (i == 0)
        {
            area.startNewSubPath (bx, bottom);
            rmsLine.startNewSubPath (bx, rms);
            peakLine.startNewSubPath (bx, peak);
        }
        else
        {
            rmsLine.lineTo (bx, rms);
            peakLine.lineTo (bx, peak);
        }

        area.lineTo (bx, rms);

        if (i == map.binCount - 1)
            area.lineTo (bx, bottom);
    }

    area.closeSubPath();

    // Rounded joints: a mitred joint of a jagged level spikes past the level.
    g.setColour (alpha (tealLit, 71));
    // The peak line is drawn first, so the filled area and the RMS line lie over it.
    g.strokePath (peakLine, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill ({ alpha (teal, 128), 0.0f, plot.getY(), alpha (teal, 8), 0.0f, bottom, false });
    g.fillPath (area);
    g.setColour (tealLit);
    g.strokePath (rmsLine, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Each over is a red stem from the -3 dB line up to its peak. max keeps the stem's height
    // non-negative when the peak plots below the line.
    const auto limit = geometry::yAt (peakLimit, plot);

    for (int i = 0; i < map.eventCount; ++i)
    {
        // A 12 px halo and a 5 px dot are centred on each over's peak.
        const auto ox = x (map.eventSeconds[i]);
        const auto oy = geometry::yAt (geometry::magnitudeDb (map.eventPeak[i]), plot);

        g.setColour (colours::meterRed);
        g.fillRect (juce::Rectangle<float> (ox - 1.0f, oy, 2.0f, std::max (0.0f, limit - oy)));
        g.setColour (alpha (colours::meterRed, 76));
        g.fillEllipse (ox - 6.0f, oy - 6.0f, 12.0f, 12.0f);
        g.setColour (colours::meterRed);
        g.fillEllipse (ox - 2.5f, oy - 2.5f, 5.0f, 5.0f);
    }
}

/** Draws an image made at the device scale over the whole component. */
void drawScaledBack (juce::Graphics& g, const juce::Image& image, float width, float height)
{
    // The image is at device pixels and is stretched over logical units. At scale 2, a 600-pixel
    // image covers 300 units.
    g.drawImage (image, juce::Rectangle<float> (width, height), juce::RectanglePlacement::stretchToFit);
}

/** An image of the wanted pixel size drawn by paint at the device scale. */
juce::Image renderScaled (int pixelWidth, int pixelHeight, float width, float height,
                          const std::function<void (juce::Graphics&)>& paint)
{
    // The image is cleared to transparent. The transform makes the paint function work in logical
    // units. It is skipped on a zero side, where the scale would divide by zero.
    juce::Image image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
    juce::Graphics g (image);

    if (width > 0.0f && height > 0.0f)
        g.addTransform (juce::AffineTransform::scale ((float) pixelWidth / width, (float) pixelHeight / height));

    paint (g);
    return image;
}
} // namespace

TolvaEditor::ChapterMap::ChapterMap() = default;
TolvaEditor::ChapterMap::~ChapterMap() = default;

void TolvaEditor::ChapterMap::mouseMove (const juce::MouseEvent& e)
{
    // Clearing copiedAt ends the "copied" hint as soon as the mouse moves.
    hoverX = (float) e.x;
    copiedAt = 0;
    repaint();
}

void TolvaEditor::ChapterMap::mouseExit (const juce::MouseEvent&)
{
    // -1 means no hover. paintOnTop draws no tip for an x outside the plot.
    hoverX = -1.0f;
    repaint();
}

void TolvaEditor::ChapterMap::mouseDown (const juce::MouseEvent& e)
{
    // A drag does not start until the movement passes dragStarted's threshold in mouseDrag.
    pressX = e.position.x;
    dragging = false;
}

void TolvaEditor::ChapterMap::mouseDrag (const juce::MouseEvent& e)
{
    // canDragPart decides from files, noFiles, whether the map is drawn and measuringSeconds. When
    // it refuses, a drag changes nothing.
    if (! geometry::canDragPart (files, noFiles, geometry::isDrawn (map.get(), reading), measuringSeconds))
        return;

    const auto x = e.position.x;

    if (! dragging)
    {
        if (! geometry::dragStarted (pressX, x))
            return;

        // The part as it stood is saved once, at the start of the drag, for endDrag to compare
        // against.
        dragging = true;
        priorFrom = partFrom;
        priorTo = partTo;
    }

    // The part is recomputed from the press to the current x on every move, so dragging left of
    // the press works too.
    const auto part = geometry::draggedPart (pressX, x, plot, geometry::duration (map.get(), reading), reading.seconds);
    partFrom = part.from;
    partTo = part.to;
    hoverX = x;
    repaint();
}

// Three cases, checked in order: the end of a drag, a click on the whole-file button, and a click
// on the map that copies a time.
void TolvaEditor::ChapterMap::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
    {
        dragging = false;
        const auto end = geometry::endDrag ({ partFrom, partTo }, { priorFrom, priorTo });
        partFrom = end.part.from;
        partTo = end.part.to;

        // partBusy is set before onPart so the pill reads as busy through partLabel. onPart is
        // called only when endDrag asks for a check.
        if (end.check)
        {
            partBusy = true;

            if (onPart)
                onPart (partFrom, partTo);
        }

        repaint();
        return;
    }

    const auto p = e.position;

    // Tested against the button as last painted. When it was not drawn, wholeButton is empty at
    // 0,0, and p.x < 0 after p.x >= 0 cannot hold, so nothing matches.
    if (p.x >= wholeButton.getX() && p.y >= wholeButton.getY() && p.x < wholeButton.getRight() && p.y < wholeButton.getBottom())
    {
        if (onWholeFile)
            onWholeFile();

        return;
    }

    // With no usable map, a click copies nothing.
    if (! geometry::isUsable (map.get(), reading))
        return;

    // The integer x the tip is drawn for: the click copies the time the tip reads.
    auto& environment = EditorEnvironment::current();
    const auto pointed = geometry::pointedAt (*map, (float) e.x, plot, geometry::duration (map.get(), reading));
    environment.copyToClipboard (geometry::copiedTime (pointed.t, reading.startSeconds));
    // A copy made when the counter reads 0 still counts as made.
    copiedAt = std::max<juce::uint32> (1, environment.millisecondCounter()); // 0 means none
    repaint();
}

void TolvaEditor::ChapterMap::resized()
{
    // Both images are dropped here, and paint rebuilds them at the new size.
    backImage = {};
    mapImage = {};
}

void TolvaEditor::ChapterMap::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = devicePixels (width, scale);
    const auto pixelHeight = devicePixels (height, scale);

    // The plot is stored because the mouse handlers and paintOnTop read it.
    plot = geometry::plotArea (width, height);

    // The back is rebuilt when missing or when the pixel size changed, which also happens when the
    // scale changes. The map image is dropped with it so both are rebuilt together.
    if (backImage.isNull() || backImage.getWidth() != pixelWidth || backImage.getHeight() != pixelHeight)
    {
        mapImage = {};
        backImage = renderScaled (pixelWidth, pixelHeight, width, height,
                                  [&] (juce::Graphics& ig) { paintBack (ig, width, height, plot, ! noFiles); });
    }

    drawScaledBack (g, backImage, width, height);

    // When the map is not drawn, no map image is used, and paintOnTop writes the empty-state text
    // instead.
    const auto mapDrawn = geometry::isDrawn (map.get(), reading);

    if (mapDrawn)
    {
        if (mapImage.isNull() || mapImage.getWidth() != pixelWidth || mapImage.getHeight() != pixelHeight)
        {
            const auto D = geometry::duration (map.get(), reading);
            mapImage = renderScaled (pixelWidth, pixelHeight, width, height,
                                     [&] (juce::Graphics& ig) { paintMap (ig, *map, reading, plot, D); });
        }

        drawScaledBack (g, mapImage, width, height);
    }

    paintOnTop (g, mapDrawn);
}

// The title goes on the left. The right side shows the measuring text, or else the peak summary
// while no part is shown or a drag is under way. Without a map, only the empty-state text follows.
// Otherwise come the guide labels, the axis, the part and the tip.
void TolvaEditor::ChapterMap::paintOnTop (juce::Graphics& g, bool mapDrawn)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const juce::Rectangle<float> titleRow (titleLeft, titleTop, std::max (0.0f, width - 2.0f * titleLeft),
                                           std::max (0.0f, std::min (height, titleBottom) - titleTop));
    const auto titleFont = quarn::style::fonts::printed (12.88f, medium);

    // Set again below when the button is drawn: a button no longer shown takes no click.
    wholeButton = {};

    if (! noFiles)
    {
        g.setFont (titleFont);
        g.setColour (colours::muted);
        g.drawText (geometry::title (mapDrawn, reading.kind, files), titleRow, juce::Justification::centredLeft, false);
    }

    // Equal ends, such as 0 and 0, mean no part is shown.
    const auto partShown = partTo > partFrom;

    if (measuringSeconds >= 0)
    {
        g.setFont (titleFont);
        g.setColour (colours::meterAmber);
        g.drawText (geometry::measuringText (exportTab, measuringSeconds, mapDrawn), titleRow, juce::Justification::centredRight, false);
    }
    else if (mapDrawn && (! partShown || dragging))
    {
        const auto summary = geometry::peakSummary (map->eventsTotal, reading.peak);
        // A good tone is a slightly faded green, near is amber, and anything else is red.
        const auto colour = summary.tone == geometry::Tone::good   ? alpha (colours::meterGreen, 204)
                            : summary.tone == geometry::Tone::near ? colours::meterAmber
                                                                   : colours::meterRed;
        g.setFont (titleFont);
        g.setColour (colour);
        g.drawText (summary.text, titleRow, juce::Justification::centredRight, false);
    }

    if (! mapDrawn)
    {
        if (noFiles)
        {
            g.setColour (colours::text);
            g.setFont (quarn::style::fonts::printed (22.0f, semiBold).withExtraKerningFactor (0.1f));
            g.drawText ("DROP YOUR CHAPTERS HERE", juce::Rectangle<float> (0.0f, 0.0f, width, std::max (0.0f, height - 30.0f)),
                        juce::Justification::centred, false);
            g.setColour (colours::muted);
            g.setFont (quarn::style::fonts::printed (15.12f, regular));
            g.drawText ("WAV, MP3 or M4B: one chapter, several, a folder, or a whole book",
                        juce::Rectangle<float> (0.0f, 34.0f, width, std::max (0.0f, height - 34.0f)), juce::Justification::centred, false);
        }
        else
        {
            g.setColour (colours::faint);
            g.setFont (quarn::style::fonts::printed (13.44f, regular));
            g.drawText (geometry::emptyText (measuringSeconds, files, unreadable, map.get(), reading), plot, juce::Justification::centred, false);
        }

        return;
    }

    // Both labels sit at the plot's right edge: the green one in the middle of the ACX band, the
    // noise one on its line, filled in the light theme.
    lineLabel (g, bandLabel, colours::meterGreen, "ACX level", false);
    lineLabel (g, noiseLimit, colours::meterAmber, "Noise limit " + Words::minus() + "60", ! colours::dark);

    const auto D = geometry::duration (map.get(), reading);
    const auto x = [&] (double t) { return geometry::xAt (t, plot, D); };

    const auto axisFont = quarn::style::fonts::printed (11.2f, regular);
    g.setFont (axisFont);
    g.setColour (colours::faint);

    for (const auto t : geometry::axisTimes (D))
    {
        const auto text = Words::clock ((float) t);
        // axisLabel places each time from its text width, the plot and D.
        const auto label = geometry::axisLabel (t, stringWidth (axisFont, text), plot, D);
        g.drawText (text, label.area, label.justification, false);
    }

    if (partShown)
    {
        const auto x1 = x (partFrom);
        const auto x2 = x (partTo);

        // Outside the part, the plot is dimmed with the well colour. Inside, it gets a teal tint,
        // with 1.5 px teal lines at both ends.
        g.setColour (alpha (colours::well, 140));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (plot.getX(), plot.getY(), x1, plot.getBottom()));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x2, plot.getY(), plot.getRight(), plot.getBottom()));
        g.setColour (alpha (tealLit, 20));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x1, plot.getY(), x2, plot.getBottom()));
        g.setColour (tealLit);
        g.fillRect (juce::Rectangle<float> (x1 - 0.75f, plot.getY(), 1.5f, plot.getHeight()));
        g.fillRect (juce::Rectangle<float> (x2 - 0.75f, plot.getY(), 1.5f, plot.getHeight()));

        const auto label = geometry::partLabel ({ partFrom, partTo }, partBusy, dragging);
        const auto pillFont = quarn::style::fonts::printed (12.32f, semiBold);
        const auto w = stringWidth (pillFont, label) + pillPadding;
        // The pill is centred over the part but kept inside the plot. With the part near the right
        // edge, c is replaced by plot.getRight() - w, so the pill ends exactly at the edge.
        const auto c = (x1 + x2) / 2.0f - w / 2.0f;
        const juce::Rectangle<float> pill (c < plot.getX() ? plot.getX() : std::min (c, plot.getRight() - w), plot.getY() + pillTop, w, pillHeight);
        g.setColour (tealLit);
        g.fillRoundedRectangle (pill, pillCorner);
        g.setColour (colours::onGreen);
        g.setFont (pillFont);
        g.drawText (label, pill, juce::Justification::centred, false);

        if (! dragging)
        {
            const auto text = juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x90")) + "  Whole file"; // U+2190
            const auto buttonFont = quarn::style::fonts::printed (12.88f, semiBold);
            const auto bw = stringWidth (buttonFont, text) + buttonPadding;
            // The button sits right-aligned, buttonRight from the edge, and only when not
            // dragging, so it cannot be clicked in mid-drag.
            wholeButton = { width - buttonRight - bw, buttonTop, bw, pillHeight };
            g.setColour (colours::tag);
            g.fillRoundedRectangle (wholeButton, pillCorner);
            g.setColour (colours::panelEdge);
            g.drawRoundedRectangle (wholeButton.reduced (0.5f), pillCorner, 1.0f);
            g.setColour (colours::text);
            g.setFont (buttonFont);
            g.drawText (text, wholeButton, juce::Justification::centred, false);
        }
    }

    // No tip is shown during a drag or while the hover is outside the plot.
    if (dragging || hoverX < plot.getX() || hoverX > plot.getRight())
        return;

    // pointedAt returns the time, the x the line is drawn at, and in over the index of an over
    // when it is non-negative.
    const auto pointed = geometry::pointedAt (*map, hoverX, plot, D);
    const auto t = pointed.t;
    const auto lineX = pointed.x;
    const auto over = pointed.over;

    g.setColour (colours::hoverLine);
    g.fillRect (juce::Rectangle<float> (lineX - 0.5f, plot.getY(), 1.0f, plot.getHeight()));

    const auto copied = geometry::showsCopied (copiedAt, EditorEnvironment::current().millisecondCounter());
    const auto line1 = geometry::tipTime (t, reading.startSeconds);
    // On an over, the tip gives its peak. Elsewhere, it gives the level of the bin at t.
    const auto line2 = over >= 0 ? "Peak " + Words::db (geometry::magnitudeDb (map->eventPeak[over]))
                                 : "Level " + Words::db (geometry::powerDb (map->power[geometry::binAt (t, *map)]));
    const auto line3 = geometry::tipHint (copied, geometry::canDragPart (files, noFiles, mapDrawn, measuringSeconds));

    const auto font1 = quarn::style::fonts::printed (13.44f, semiBold);
    const auto font2 = quarn::style::fonts::printed (12.88f, regular);
    const auto font3 = quarn::style::fonts::printed (11.76f, regular);
    // The tip is at least 150 px plus padding, and wider when the first or third line needs it.
    const auto bw = std::max ({ tipWidth, stringWidth (font1, line1), stringWidth (font3, line3) }) + 2.0f * tipPadding;
    // The tip goes right of the line unless it would pass the plot's right edge. With the line at
    // 500, the right edge at 600 and a width of 168, 500 + 10 + 168 = 678 > 600, so the tip starts
    // at 500 - 10 - 168 = 322.
    const auto left = lineX + tipGap + bw > plot.getRight() ? lineX - tipGap - bw : lineX + tipGap;
    const juce::Rectangle<float> box (left, plot.getY() + pillTop, bw, tipHeight);

    g.setColour (colours::tip);
    g.fillRoundedRectangle (box, tipCorner);
    g.setColour (colours::tipEdge);
    g.drawRoundedRectangle (box.reduced (0.5f), tipCorner, 1.0f);

    const auto textWidth = bw - 2.0f * tipPadding;
    g.setColour (colours::text);
    g.setFont (font1);
    g.drawText (line1, juce::Rectangle<float> (left + tipPadding, box.getY() + 6.0f, textWidth, 13.0f), juce::Justification::centredLeft, false);
    g.setColour (over >= 0 ? colours::meterRed : colours::muted);
    g.setFont (font2);
    g.drawText (line2, juce::Rectangle<float> (left + tipPadding, box.getY() + 19.0f, textWidth, 13.0f), juce::Justification::centredLeft, false);
    g.setColour (copied ? colours::meterGreen : colours::faint);
    g.setFont (font3);
    g.drawText (line3, juce::Rectangle<float> (left + tipPadding, box.getY() + 32.0f, textWidth, 12.0f), juce::Justification::centredLeft, false);
}

void TolvaEditor::ChapterMap::lineLabel (juce::Graphics& g, float dB, juce::Colour colour, const juce::String& text, bool filled) const
{
    const auto font = quarn::style::fonts::printed (11.2f, semiBold);
    const auto w = stringWidth (font, text) + 12.0f;
    // The tag is right-aligned at the plot's edge, 14 px tall and centred on the dB line, and 12
    // px wider than its text.
    const juce::Rectangle<float> tag (plot.getRight() - w, geometry::yAt (dB, plot) - 7.0f, w, 14.0f);

    g.setColour (filled ? colours::amberFill : colours::tag);
    g.fillRoundedRectangle (tag, 2.0f);
    g.setColour (filled ? colours::onAmber : alpha (colour, 217));
    g.setFont (font);
    g.drawText (text, tag, juce::Justification::centred, false);
}
