/*
 * Paints the main view's regions and the overlays above its children. Free functions draw the
 * header, the panels, the status bar, the drop overlay and the pulsing tab marker from an area and
 * values alone. TolvaEditor::paint takes one snapshot, judges it once and passes that verdict to
 * the status bar, cards and room tone, skipping any region outside the clip. paintStatus works out
 * the status text's span from the visible buttons. paintOverChildren draws over child components:
 * a fade at the foot of the advice list, and then either the drop overlay alone while files are
 * dragged or the pulse on a tab.
 */
#include "editor/MainView.h"

#include "editor/AdviceContent.h"
#include "editor/AdviceList.h"
#include "editor/Drawing.h"
#include "editor/EditorEnvironment.h"
#include "editor/Palette.h"
#include "editor/Polling.h"
#include "editor/StatusLine.h"
#include "processor/TolvaProcessor.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

#include <cmath>

namespace Tolva
{

namespace
{
    constexpr int regular = 0, semiBold = 2; // weights of quarn::style::fonts::printed

    // Header, in design units.
    constexpr float logoWidth = 140.0f, logoHeight = 22.0f;
    constexpr float dividerGap = 14.0f, dividerHeight = 26.0f;
    constexpr float titleGap = 16.0f, titleWidth = 420.0f, titleHeight = 20.0f;
    // The 32 px block is centred in the header, with the subtitle's box 20 px below the title's
    // top.
    constexpr float titleBlockHeight = 32.0f; // the title and subtitle together, centred in the header
    constexpr float subtitleOffset = 20.0f, subtitleHeight = 12.0f;

    // Status bar.
    constexpr float panelCorner = 4.0f, wellCorner = 2.4f;
    constexpr float dotInset = 14.5f, dotSize = 9.0f, haloGrowth = 4.0f;
    constexpr float chipHeight = 32.0f, chipGap = 12.0f, labelGap = 12.0f;
    constexpr juce::uint8 haloAlpha = 0x40;

    // Drop overlay: the dashed frame 24 px inside the window, the title centred in it and
    // the line under it 40 px lower.
    constexpr int dropInset = 24, dropTextRoom = 88, dropLineOffset = 40;
    constexpr float dropCorner = 12.0f;

    // Pulsing marker: a 6 px dot 12 px inside the tab's right end, in a 12 px halo.
    constexpr int pulseInset = 12, pulseDot = 6, pulseHalo = 3;
    constexpr double pulseHz = 0.8;

    // Clamps a 0 to 1 alpha into a byte with rounding, so 0.35 gives 89 and anything at or below 0
    // gives 0.
    juce::uint8 alphaByte (double a)
    {
        return a <= 0.0 ? 0 : (a >= 1.0 ? 255 : (juce::uint8) juce::roundToInt (a * 255.0));
    }
} // namespace

void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour edge, float corner)
{
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (edge);
    // Reducing by half a pixel puts the 1 px stroke on the pixels just inside the area instead of
    // straddling its edge.
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void paintHeader (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto h = area.toFloat();
    const juce::Rectangle<float> logoBox (h.getX(), h.getY() + (h.getHeight() - logoHeight) / 2.0f, logoWidth, logoHeight);

    // The wordmark keeps its proportions inside its box: the divider follows what was drawn.
    const auto letters = quarn::style::drawLogo (g, logoBox, colours::text);
    const auto dividerX = letters.getRight() + dividerGap;

    g.setColour (colours::panelEdge.brighter (0.3f));
    g.fillRect (juce::Rectangle<float> (dividerX, h.getY() + (h.getHeight() - dividerHeight) / 2.0f, 1.0f, dividerHeight));

    // The title never starts past the header's right end, and its width shrinks to what is left
    // there, down to zero.
    const auto titleX = std::min (dividerX + titleGap, h.getRight());
    const auto width = std::min (titleWidth, h.getRight() - titleX);
    const auto titleY = h.getY() + (h.getHeight() - titleBlockHeight) / 2.0f;

    g.setColour (colours::text);
    g.setFont (dacu::fonts::brand (17.0f).withExtraKerningFactor (0.18f));
    g.drawText ("TOLVA", juce::Rectangle<float> (titleX, titleY, width, titleHeight), juce::Justification::centredLeft, false);

    g.setColour (teal);
    g.setFont (quarn::style::fonts::printed (9.52f, semiBold).withExtraKerningFactor (0.22f));
    g.drawText ("ACX CHECK FOR NARRATORS", juce::Rectangle<float> (titleX, titleY + subtitleOffset, width, subtitleHeight),
                juce::Justification::centredLeft, false);
}

void paintStatusBar (juce::Graphics& g, const StatusBarLayout& layout, const StatusLine& line)
{
    const auto area = layout.area.toFloat();
    paintPanel (g, area, colours::panel, colours::panelEdge, panelCorner);

    // Measuring shows an amber dot, reading a teal one, and anything else a faint one. Only a
    // non-idle dot gets the 4 px halo behind it.
    const auto dotColour = line.dot == StatusLine::measuring ? colours::amberFill
                                                             : (line.dot == StatusLine::reading ? teal : colours::faint);
    const juce::Rectangle<float> dot (area.getX() + dotInset, area.getCentreY() - dotSize / 2.0f, dotSize, dotSize);

    if (line.dot != StatusLine::idle)
    {
        g.setColour (dotColour.withAlpha (haloAlpha));
        g.fillEllipse (dot.expanded (haloGrowth));
    }

    g.setColour (dotColour);
    g.fillEllipse (dot);

    if (! layout.tabWell.isEmpty())
    {
        g.setColour (colours::well);
        g.fillRoundedRectangle (layout.tabWell.toFloat(), wellCorner);
    }

    auto text = layout.text.toFloat();

    // Chips are laid from the right end inward. After each one, the value drawChip returns plus
    // the 12 px gap is cut from the text span, so the label and text end before the chips.
    for (const auto& chip : line.chips)
        text.removeFromRight (drawChip (g, text, chip, 1.0f, chipHeight) + chipGap);

    if (line.label.isNotEmpty())
    {
        const auto font = quarn::style::fonts::printed (14.0f, semiBold);
        g.setColour (line.dot == StatusLine::measuring ? colours::meterAmber : colours::muted);
        g.setFont (font);
        g.drawText (line.label, text, juce::Justification::centredLeft, false);
        // The plain text starts 12 px after the label's measured width, clamped so the span never
        // goes negative.
        text.removeFromLeft (std::min (text.getWidth(), stringWidth (font, line.label) + labelGap));
    }

    g.setColour (colours::muted);
    g.setFont (quarn::style::fonts::printed (14.0f, regular));
    g.drawText (line.text, text, juce::Justification::centredLeft, true);
}

void paintDropOverlay (juce::Graphics& g, int width, int height)
{
    g.fillAll (colours::shade);

    // The frame is 24 px inside the window on every side, with a zero size rather than a negative
    // one in a tiny window.
    const juce::Rectangle<int> frame (dropInset, dropInset, std::max (width - 2 * dropInset, 0), std::max (height - 2 * dropInset, 0));

    juce::Path outline, dashed;
    outline.addRoundedRectangle (frame.toFloat(), dropCorner);
    const float dashes[] = { 10.0f, 7.0f };
    // The rounded outline is turned into 10 px dashes with 7 px gaps at a 2 px stroke, and that
    // path is filled in tealLit.
    juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (tealLit);
    g.fillPath (dashed);

    // The text area leaves 88 px at the foot, so the title is centred slightly above the window's
    // middle and the second line, drawn 40 px lower, stays clear of the frame.
    const juce::Rectangle<int> textArea (dropInset, dropInset, width - 2 * dropInset, height - dropTextRoom);
    g.setFont (quarn::style::fonts::printed (26.88f, semiBold));
    g.drawText ("Drop to check", textArea, juce::Justification::centred, false);

    g.setColour (colours::text);
    g.setFont (quarn::style::fonts::printed (15.68f, regular));
    g.drawText ("WAV, MP3 or M4B: one chapter, several, a folder, or a whole book",
                textArea.translated (0, dropLineOffset), juce::Justification::centred, false);
}

PulseAlphas pulseAlphas (double milliseconds)
{
    // A 0.8 Hz sine repeats every 1250 ms. At 312.5 ms the peak gives a halo of 89 and a dot of
    // 255; at 937.5 ms the trough gives 13 and 128.
    const auto p = std::sin (milliseconds * 0.001 * juce::MathConstants<double>::twoPi * pulseHz);
    return { alphaByte (0.2 + 0.15 * p), alphaByte (0.75 + 0.25 * p) };
}

void paintPulse (juce::Graphics& g, juce::Rectangle<int> tab, PulseAlphas alphas)
{
    // The dot is centred 12 px inside the tab's right end at its vertical middle. The halo grows
    // it by 3 px on each side, making it 12 px across.
    const juce::Point<int> centre (tab.getRight() - pulseInset, tab.getY() + tab.getHeight() / 2);
    const auto dot = juce::Rectangle<int> (pulseDot, pulseDot).withCentre (centre).toFloat();

    g.setColour (colours::amberFill.withAlpha (alphas.halo));
    g.fillEllipse (dot.expanded ((float) pulseHalo));
    g.setColour (colours::amberFill.withAlpha (alphas.dot));
    g.fillEllipse (dot);
}

} // namespace Tolva

//==============================================================================
namespace
{
constexpr float bodyCorner = 4.8f, cardsCorner = 4.0f;
constexpr int textGap = 10;       // between the file arrows or the buttons and the status text
constexpr int tabTextGap = 16;    // between the view tabs and the status text
constexpr int appTextGap = 4;     // the app has no tabs: its text starts where they would
constexpr int fadeHeight = 34;    // the advice fade over the viewport's foot
constexpr int fadeScrollBar = 10; // left uncovered on the right, where the scroll bar is
constexpr int fadeSlack = 2;      // within this of the list's end, nothing more lies below
} // namespace

void TolvaEditor::paint (juce::Graphics& g)
{
    using namespace Tolva;

    g.fillAll (colours::window);

    if (g.clipRegionIntersects (headerArea))
        paintHeader (g, headerArea);

    if (g.clipRegionIntersects (bodyArea))
        paintPanel (g, bodyArea.toFloat(), colours::frame, colours::frameEdge, bodyCorner);

    const auto s = shown();
    // The verdict is judged only when the snapshot holds a reading, and gets the files' facts only
    // when files are shown. Otherwise a default Verdict is painted.
    const auto verdict = s.now.reading.kind != Reading::none
                             ? judge (s.now.reading, s.now.map.get(), s.files ? &s.facts : nullptr)
                             : Verdict();

    if (g.clipRegionIntersects (statusArea))
        paintStatus (g, s, verdict);

    // One panel lies behind both the cards and the room-tone row; without a room-tone area it
    // covers the cards alone.
    const auto cardsPanel = toneArea.isEmpty() ? cardsArea : cardsArea.getUnion (toneArea);

    if (g.clipRegionIntersects (cardsPanel))
        paintPanel (g, cardsPanel.toFloat(), colours::panel, colours::panelEdge, cardsCorner);

    if (g.clipRegionIntersects (cardsArea))
        paintCards (g, s, verdict);

    if (g.clipRegionIntersects (toneArea))
        paintRoomTone (g, s, verdict);

    if (g.clipRegionIntersects (adviceArea))
    {
        // While a new pass runs, the advice keeps explaining the record it will replace.
        const auto subject = adviceSubject (s, verdict);
        paintAdvice (g, subject.shown, subject.verdict, subject.note);
    }
}

void TolvaEditor::paintStatus (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict)
{
    Tolva::StatusBarLayout layout;
    layout.area = statusArea;

    // The tab well is painted only outside the app. It spans the export tab, plus the files tab
    // when that has an area.
    if (! isApp)
        layout.tabWell = filesTabArea.isEmpty() ? exportTabArea : exportTabArea.getUnion (filesTabArea);

    // In the app the tab slot is zero wide at the start of the row, so the text starts
    // 4 px after it (x 62 at the design size).
    const auto left = next.isVisible() ? next.getRight() + textGap
                                       : filesTabArea.getRight() + (isApp ? appTextGap : tabTextGap);
    // The text ends 10 px before the all-files button when files are shown, and before the clear
    // button otherwise.
    const auto right = (s.files ? allFiles.getX() : clear.getX()) - textGap;
    layout.text = { left, statusArea.getY(), std::max (right - left, 0), statusArea.getHeight() };

    Tolva::paintStatusBar (g, layout, Tolva::statusLine (s, verdict, walkNote));
}

void TolvaEditor::paintOverChildren (juce::Graphics& g)
{
    using namespace Tolva;

    const auto panelOpen = aboutPanel != nullptr || exportPanel != nullptr || filesPanel != nullptr;

    if (adviceList != nullptr && ! panelOpen && ! dragOver)
    {
        const auto view = adviceView.getBounds();
        const auto listHeight = adviceList->getHeight();
        // There is more below while the view's bottom, in list coordinates, is more than 2 px
        // short of the list's end. With a 500 px list and a 200 px view, position 297 still fades
        // (497 < 498) but position 298 does not.
        const auto moreBelow = adviceView.getViewPositionY() + view.getHeight() < listHeight - fadeSlack;

        if (listHeight > view.getHeight() && moreBelow && view.getWidth() > 0)
        {
            // The fade covers the last 34 px of the viewport, leaving the right 10 px uncovered,
            // and ramps from transparent to opaque well colour.
            const juce::Rectangle<int> fade (view.getX(), view.getBottom() - fadeHeight, std::max (view.getWidth() - fadeScrollBar, 0), fadeHeight);
            g.setGradientFill (juce::ColourGradient::vertical (colours::well.withAlpha ((juce::uint8) 0), (float) fade.getY(),
                                                               colours::well.withAlpha ((juce::uint8) 255), (float) view.getBottom()));
            g.fillRect (fade);
        }
    }

    // While files are dragged over the window, the overlay is drawn last and the tab marker is
    // skipped.
    if (dragOver)
    {
        paintDropOverlay (g, getWidth(), getHeight());
        return;
    }

    // markerTab decides whether a tab is marked at all. A complete reading marks the export tab;
    // anything else marks the playback tab.
    const auto tab = polling::markerTab (processor.isLive, panelOpen, filesMode, processor.current.reading.kind, kindShown);

    if (! tab)
        return;

    // The app hides its tabs: a pass there has no tab to mark.
    const auto& button = *tab == Reading::complete ? exportTab : playbackTab;

    if (button.isVisible())
        paintPulse (g, button.getBounds(), pulseAlphas (EditorEnvironment::current().millisecondCounterHiRes()));
}
