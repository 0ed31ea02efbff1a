/*
 * Paints the output meter panel: the OUTPUT plate, the ACX band and limit marks, the scale, two
 * LED columns with hold ticks, and the two peak numbers. Every position and decision comes from
 * meterGeometry. The drawn values are the members rmsDb, holdDb, peakDb and active. paint stores
 * the bars and the peaks area from the layout, and mouseUp tests clicks against that stored area,
 * so clicks follow the last painted size.
 */
#include "editor/OutputMeter.h"

#include "core/Words.h"
#include "editor/Drawing.h"
#include "editor/MeterGeometry.h"
#include "editor/Palette.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

namespace geometry = Tolva::meterGeometry;
using namespace Tolva;

namespace
{
constexpr int medium = 1, semiBold = 2; // weights of quarn::style::fonts::printed

constexpr float panelCorner = 4.0f;
constexpr float plateHeight = 26.0f, platePadding = 28.0f;
constexpr float markWidth = 3.0f, markCorner = 1.0f;
constexpr float labelWidth = 22.0f, labelHeight = 10.0f;
constexpr float ledCorner = 1.0f, holdHeight = 2.0f;

// The scale's labelled levels.
constexpr float scale[] = { 0.0f, -3.0f, -12.0f, -18.0f, -23.0f, -40.0f, -60.0f };

// A byte of 204 is 80% opacity and 217 is about 85%.
juce::Colour alpha (juce::Colour colour, int byte)
{
    return colour.withAlpha ((juce::uint8) byte);
}

juce::Colour litColour (geometry::Zone zone)
{
    switch (zone)
    {
        case geometry::Zone::over:
            return colours::meterRed;
        case geometry::Zone::hot:
            return colours::ledHot;
        case geometry::Zone::band:
            return colours::meterGreen;
        case geometry::Zone::low:
            break;
    }

    return colours::ledLow;
}

juce::Colour unlitColour (geometry::Zone zone)
{
    switch (zone)
    {
        case geometry::Zone::over:
            return colours::ledOffOver;
        case geometry::Zone::band:
            return colours::ledOffZone;
        case geometry::Zone::hot:
        case geometry::Zone::low:
            break;
    }

    return colours::ledOff;
}

juce::Colour scaleColour (float dB)
{
    // Exact compares hold because only the literal values in scale are passed here.
    if (dB == -23.0f || dB == -18.0f)
        return colours::meterGreen;

    return dB == -3.0f ? colours::meterRed : colours::faint;
}

juce::String scaleText (float dB)
{
    // -12 gives a minus sign and "12". 0 gets no sign.
    return dB == 0.0f ? juce::String ("0") : Words::minus() + juce::String (juce::roundToInt (-dB));
}
} // namespace

TolvaEditor::OutputMeter::OutputMeter() = default;
TolvaEditor::OutputMeter::~OutputMeter() = default;

void TolvaEditor::OutputMeter::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position;

    // The test is half-open, and nothing happens while onReset is unset.
    if (p.x >= peaksArea.getX() && p.y >= peaksArea.getY() && p.x < peaksArea.getRight() && p.y < peaksArea.getBottom() && onReset)
        onReset();
}

void TolvaEditor::OutputMeter::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> bounds ((float) getWidth(), (float) getHeight());
    const auto layout = geometry::layout (bounds.getWidth(), bounds.getHeight());
    // Kept for mouseUp's hit test.
    bars = layout.bars;
    peaksArea = layout.peaksArea;

    g.setColour (colours::panel);
    g.fillRoundedRectangle (bounds, panelCorner);
    g.setColour (colours::panelEdge);
    g.drawRoundedRectangle (bounds.reduced (0.5f), panelCorner, 1.0f);

    const auto plateFont = (quarn::style::refined ? quarn::style::fonts::printed (13.92f, semiBold)
                                                  : dacu::fonts::sans (12.0f, dacu::fonts::semiBold))
                               .withExtraKerningFactor (0.1f);
    const juce::String plate ("OUTPUT");
    // The plate is as wide as its text plus padding and is centred in the header area.
    drawPlate (g, juce::Rectangle<float> (stringWidth (plateFont, plate) + platePadding, plateHeight).withCentre (layout.header.getCentre()), plate);

    const auto y = [&] (float dB) { return geometry::yAt (dB, bars); };

    g.setColour (alpha (colours::meterGreen, 204));
    // A 3-wide green strip at the bars' left marks the -23 to -18 dB band. The red one below marks
    // -3 to 0 dB.
    g.fillRoundedRectangle (juce::Rectangle<float>::leftTopRightBottom (bars.getX(), y (-18.0f), bars.getX() + markWidth, y (-23.0f)), markCorner);
    g.setColour (alpha (colours::meterRed, 204));
    g.fillRoundedRectangle (juce::Rectangle<float>::leftTopRightBottom (bars.getX(), y (0.0f), bars.getX() + markWidth, y (-3.0f)), markCorner);

    g.setFont (quarn::style::fonts::printed (10.64f, medium));

    for (const auto dB : scale)
    {
        g.setColour (scaleColour (dB));
        g.drawText (scaleText (dB), juce::Rectangle<float> (bars.getRight() - labelWidth, y (dB) - labelHeight / 2.0f, labelWidth, labelHeight),
                    juce::Justification::centredRight, false);
    }

    const float columns[] = { bars.getX() + geometry::leftColumn, bars.getX() + geometry::rightColumn };

    for (int c = 0; c < 2; ++c)
    {
        // All LEDs of a column stay unlit while the meter is inactive.
        const auto lit = geometry::ledsLit (rmsDb[c], active);

        for (int led = 1; led <= geometry::ledCount; ++led)
        {
            const auto area = geometry::ledArea (led, columns[c], bars);

            // Bars too short for 60 LEDs and their gaps draw none.
            if (area.getHeight() <= 0.0f)
                break;

            const auto zone = geometry::zoneOf (led);
            // With 40 lit, LEDs 1 to 40 take their zone's lit colour and the rest its dim one.
            g.setColour (led - 1 < lit ? litColour (zone) : unlitColour (zone));
            g.fillRoundedRectangle (area, ledCorner);
        }

        if (geometry::holdShown (holdDb[c], active))
        {
            g.setColour (alpha (colours::text, 217));
            // The hold tick is a 2-high bar across the LED column, centred on the hold level.
            g.fillRect (juce::Rectangle<float> (columns[c], y (holdDb[c]) - holdHeight / 2.0f, geometry::ledWidth, holdHeight));
        }
    }

    g.setFont (quarn::style::refined ? quarn::style::fonts::printed (11.2f, semiBold).withExtraKerningFactor (0.02f)
                                     : dacu::fonts::mono (10.0f, true));

    for (int c = 0; c < 2; ++c)
    {
        // Column 0 takes the left half of the numbers row and column 1 the right half.
        const auto half = layout.numbers.withWidth (layout.numbers.getWidth() / 2.0f).translated ((float) c * layout.numbers.getWidth() / 2.0f, 0.0f);
        const auto measured = peakDb[c] > -99.0f;
        // An unmeasured peak is faint, an over is red and any other peak is in text colour.
        g.setColour (! measured ? colours::faint : (geometry::peakOver (peakDb[c]) ? colours::meterRed : colours::text));
        g.drawText (geometry::peakText (peakDb[c]), half, juce::Justification::centred, false);
    }

    g.setColour (colours::faint);
    g.setFont (quarn::style::fonts::caps (8.0f));
    g.drawText ("L   PEAK   R", layout.caption, juce::Justification::centred, false);
}
