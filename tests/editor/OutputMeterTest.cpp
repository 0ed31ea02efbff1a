/*
 * Checks the output meter two ways. The geometry functions come first: how an RMS level maps to
 * lit LEDs and their zones, the layout of header, bars and peak area, the text and colour of peak
 * numbers, and when the hold tick shows. They also check how feed turns the published values and
 * the block time into an active flag. The painting tests then render a 96×344 meter and sample
 * pixels at LED centres and in the peak-number strip. A click resets the peaks only once a paint
 * has laid out the clickable area.
 */
#include "editor/OutputMeter.h"
#include "editor/Polling.h"
#include "editor/MeterGeometry.h"
#include "editor/Palette.h"
#include "style/Style.h"

#include "MapMeterFixtures.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    namespace geometry = Tolva::meterGeometry;
    using Meter = TolvaEditor::OutputMeter;

    // The sign string that peakText is expected to put before negative values, given as raw UTF-8
    // bytes.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

    // The meter as the editor lays it out.
    constexpr int width = 96, height = 344;

    TEST (MeterGeometry, AnRmsLevelLightsItsLevelPlusSixtyLedsRoundedHalfToEven)
    {
        // Each case gives a level and the LEDs expected. Level plus 60 is rounded half to even:
        // -20.4 gives 39.6 → 40, -59.5 gives 0.5 → 0, and -58.5 gives 1.5 → 2. A level of 6 dB is
        // capped at 60, while -100 and NaN light none.
        const std::pair<float, int> cases[] = {
            { -20.4f, 40 },
            { -2.6f, 57 },
            { -2.4f, 58 },
            { 0.0f, 60 },
            { 6.0f, 60 },
            { -59.5f, 0 },
            { -58.5f, 2 },
            { -60.0f, 0 },
            { -100.0f, 0 },
            { NAN, 0 },
        };

        for (const auto& [rms, lit] : cases)
            EXPECT_EQ (geometry::ledsLit (rms, true), lit) << rms;

        // With the second argument false (not active), nothing lights, whatever the level.
        EXPECT_EQ (geometry::ledsLit (-20.4f, false), 0);
    }

    TEST (MeterGeometry, TheLedsAreColouredByTheAcxZones)
    {
        // LEDs are numbered 1 to ledCount. The expected zones are low below 38, band from 38 to
        // 42, hot from 43 to 57, and over from 58.
        for (int led = 1; led <= geometry::ledCount; ++led)
        {
            const auto expected = led >= 58   ? geometry::Zone::over
                                  : led >= 43 ? geometry::Zone::hot
                                  : led >= 38 ? geometry::Zone::band
                                              : geometry::Zone::low;
            EXPECT_EQ (geometry::zoneOf (led), expected) << led;
        }

        // -20.4 dB lights 40 LEDs, the top three green; -2.4 dB lights one red.
        EXPECT_EQ (geometry::zoneOf (geometry::ledsLit (-20.4f, true)), geometry::Zone::band);
        // -2.6 dB lights 57 LEDs, the last of the hot zone, just below where -2.4 dB crosses into
        // over.
        EXPECT_EQ (geometry::zoneOf (geometry::ledsLit (-2.6f, true)), geometry::Zone::hot);
        EXPECT_EQ (geometry::zoneOf (geometry::ledsLit (-2.4f, true)), geometry::Zone::over);
    }

    TEST (MeterGeometry, SixtyLedsAndTheirGapsFillTheBars)
    {
        // At 96×344 the layout leaves 8 px margins each side (80 wide). The header runs from 10 to
        // 36 and the bars from 46 to 306 (260 high). The peak area runs from 306 to 334, leaving
        // 10 px at the bottom.
        const auto layout = geometry::layout ((float) width, (float) height);
        EXPECT_EQ (layout.header, juce::Rectangle<float> (8.0f, 10.0f, 80.0f, 26.0f));
        EXPECT_EQ (layout.bars, juce::Rectangle<float> (8.0f, 46.0f, 80.0f, 260.0f));
        EXPECT_EQ (layout.peaksArea, juce::Rectangle<float> (8.0f, 306.0f, 80.0f, 28.0f));

        // 16 is the column's x; only the vertical extents are checked here.
        const auto first = geometry::ledArea (1, 16.0f, layout.bars);
        const auto last = geometry::ledArea (60, 16.0f, layout.bars);
        EXPECT_FLOAT_EQ (first.getBottom(), layout.bars.getBottom());
        EXPECT_NEAR (last.getY(), layout.bars.getY(), 1e-3);
        // 260 px minus 70.8 px of gaps, shared among 60 LEDs, gives each about 3.153 px. LED 1
        // sits on the bars' bottom edge and LED 60 on their top.
        EXPECT_NEAR (first.getHeight(), (260.0f - 70.8f) / 60.0f, 1e-4);

        // Too small to lay out: nothing negative.
        const auto tiny = geometry::layout (4.0f, 12.0f);
        // A 4×12 meter is smaller than its margins; the layout is expected to clamp to zero rather
        // than go negative.
        EXPECT_GE (tiny.bars.getWidth(), 0.0f);
        EXPECT_GE (tiny.bars.getHeight(), 0.0f);
    }

    TEST (MeterGeometry, APeakNumberIsRedOnlyWhenItReadsAboveMinusThree)
    {
        // The threshold is strict: exactly -3.0 is not over. The decision follows the value as
        // displayed, to one decimal.
        EXPECT_FALSE (geometry::peakOver (-3.0f));
        EXPECT_TRUE (geometry::peakOver (-2.9f));
        EXPECT_FALSE (geometry::peakOver (-2.96f)); // reads -3.0, which passes
        EXPECT_TRUE (geometry::peakOver (-2.94f));
        EXPECT_TRUE (geometry::peakOver (0.0f));
        EXPECT_FALSE (geometry::peakOver (-100.0f));

        // One decimal is shown. Positive values carry a plus, so 0.26 gives +0.3, while 0.0 has no
        // sign. -99, -100 and NaN all show dashes.
        EXPECT_EQ (geometry::peakText (-3.0f), minus + "3.0");
        EXPECT_EQ (geometry::peakText (-2.9f), minus + "2.9");
        EXPECT_EQ (geometry::peakText (0.0f), "0.0");
        EXPECT_EQ (geometry::peakText (0.26f), "+0.3");
        EXPECT_EQ (geometry::peakText (-99.0f), "--");
        EXPECT_EQ (geometry::peakText (-100.0f), "--");
        EXPECT_EQ (geometry::peakText (NAN), "--");
    }

    TEST (MeterGeometry, TheHoldTickShowsWhileActiveAboveMinusSixty)
    {
        // The tick shows only while active and strictly above -60, the level at which no LED
        // lights.
        EXPECT_TRUE (geometry::holdShown (-59.9f, true));
        EXPECT_FALSE (geometry::holdShown (-60.0f, true));
        EXPECT_FALSE (geometry::holdShown (-10.0f, false));
    }

    TEST (MeterGeometry, BeforeTheFirstBlockThePeaksAreNotMeasured)
    {
        // The processor publishes 0.0 until its first block.
        geometry::Values published;
        // All zeros, the values published before any block.
        published.rmsDb[0] = published.rmsDb[1] = 0.0f;
        published.holdDb[0] = published.holdDb[1] = 0.0f;
        published.peakDb[0] = published.peakDb[1] = 0.0f;

        // feed takes the values, the last block's time and now. A last block time of 0 means no
        // block, so the meter stays inactive and the 0.0 peaks read as dashes rather than as a
        // clip.
        const auto before = geometry::feed (published, 0, 1234);
        EXPECT_FALSE (before.active);
        EXPECT_EQ (geometry::peakText (before.peakDb[0]), "--");
        EXPECT_EQ (geometry::peakText (before.peakDb[1]), "--");

        // With a block at 1000 and now at 1234 (234 ms old), the meter is active and the same 0.0
        // reads as a real peak. meterKey must differ so that the change is repainted.
        const auto after = geometry::feed (published, 1000, 1234);
        EXPECT_TRUE (after.active);
        EXPECT_EQ (geometry::peakText (after.peakDb[0]), "0.0");
        EXPECT_NE (Tolva::polling::meterKey (before.active, before.rmsDb, before.holdDb, before.peakDb),
                   Tolva::polling::meterKey (after.active, after.rmsDb, after.holdDb, after.peakDb));
    }

    TEST (MeterGeometry, TheMeterIsActiveWhileTheLastBlockIsUnder300MsOld)
    {
        geometry::Values published;
        published.peakDb[0] = -6.0f;

        // 5299 is 299 ms after the block, so still active; at 300 ms it stops. In the wrapped case
        // the unsigned difference 0x10 − 0xFFFFFF00 is 0x110, that is 272 ms, so it is still
        // active.
        EXPECT_TRUE (geometry::feed (published, 5000, 5299).active);
        EXPECT_FALSE (geometry::feed (published, 5000, 5300).active);
        EXPECT_EQ (geometry::feed (published, 5000, 9000).peakDb[0], -6.0f); // stopped: the numbers stay
        EXPECT_TRUE (geometry::feed (published, 0xFFFFFF00u, 0x10u).active); // the counter wrapped
    }

    //==============================================================================
    // Painting and the click

    int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // Counts pixels whose red, green and blue differences from the colour sum to under 24,
        // ignoring alpha. Antialiased text close to the colour therefore still counts.
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                count += std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) + std::abs (p.getBlue() - colour.getBlue()) < 24 ? 1 : 0;
            }

        return count;
    }

    juce::Image paintMeter (Meter& meter)
    {
        // Per the tests below, painting is what sets the meter's bars and peaksArea, which the
        // sampling and the clicks then use.
        return render (width, height, [&] (juce::Graphics& g) { meter.paintEntireComponent (g, true); });
    }

    TEST (OutputMeter, APeakNumberReadsDashesInTheFaintColourUntilTheFirstBlock)
    {
        Tolva::useColours (true);
        quarn::style::refined = true;

        Meter meter;
        meter.setSize (width, height);
        const auto before = paintMeter (meter);
        // The top 14 px of the peak area, where the numbers are drawn, rounded to whole pixels for
        // sampling.
        const auto numbers = meter.peaksArea.withHeight (14.0f).toNearestInt();
        EXPECT_EQ (pixelsNear (before, numbers, Tolva::colours::meterRed), 0);
        EXPECT_GT (pixelsNear (before, numbers, Tolva::colours::faint), 0);

        meter.peakDb[0] = meter.peakDb[1] = 0.0f;
        const auto clipped = paintMeter (meter);
        // 0.0 dB is above -3, so both numbers turn red. The threshold of more than 10 pixels
        // allows for antialiasing.
        EXPECT_GT (pixelsNear (clipped, numbers, Tolva::colours::meterRed), 10);

        meter.peakDb[0] = meter.peakDb[1] = -3.0f;
        EXPECT_EQ (pixelsNear (paintMeter (meter), numbers, Tolva::colours::meterRed), 0);
        meter.peakDb[0] = -2.9f;
        // Only the left number, at -2.9, is over, so only the strip's left half is checked; the
        // right number stays at -3.0.
        EXPECT_GT (pixelsNear (paintMeter (meter), numbers.withWidth (numbers.getWidth() / 2), Tolva::colours::meterRed), 10);
    }

    TEST (OutputMeter, TheLitLedsTakeTheirZoneColoursAndTheRestStayDark)
    {
        for (const auto dark : { true, false })
        {
            Tolva::useColours (dark);
            Meter meter;
            meter.setSize (width, height);
            meter.active = true;
            meter.rmsDb[0] = -20.4f; // 40 LEDs
            meter.rmsDb[1] = -2.4f;  // 58 LEDs
            // Holds at -100 keep the hold tick hidden, since they are not above -60, so it cannot
            // cover the sampled LEDs.
            meter.holdDb[0] = meter.holdDb[1] = -100.0f;
            const auto image = paintMeter (meter);

            // Samples the centre pixel of an LED in the left or right column. The column's x is an
            // offset from the bars' left edge.
            const auto at = [&] (int led, int column) {
                const auto area = geometry::ledArea (led, meter.bars.getX() + (column == 0 ? geometry::leftColumn : geometry::rightColumn), meter.bars);
                return image.getPixelAt (juce::roundToInt (area.getCentreX()), juce::roundToInt (area.getCentreY()));
            };

            // The left column is lit to 40: LED 10 lit low, 40 lit green, 41 an unlit band LED, 50
            // unlit hot, 60 unlit over. The right column is lit to 58: 50 lit hot, 58 lit red, 59
            // unlit over. Each zone has its own unlit colour.
            EXPECT_EQ (at (10, 0), Tolva::colours::ledLow);
            EXPECT_EQ (at (40, 0), Tolva::colours::meterGreen);
            EXPECT_EQ (at (41, 0), Tolva::colours::ledOffZone);
            EXPECT_EQ (at (50, 0), Tolva::colours::ledOff);
            EXPECT_EQ (at (60, 0), Tolva::colours::ledOffOver);
            EXPECT_EQ (at (50, 1), Tolva::colours::ledHot);
            EXPECT_EQ (at (58, 1), Tolva::colours::meterRed);
            EXPECT_EQ (at (59, 1), Tolva::colours::ledOffOver);

            // Stopped: every LED dark.
            meter.active = false;
            const auto stopped = paintMeter (meter);
            const auto area = geometry::ledArea (40, meter.bars.getX() + geometry::leftColumn, meter.bars);
            // LED 40 was lit green while active; inactive, it shows the unlit band colour.
            EXPECT_EQ (stopped.getPixelAt (juce::roundToInt (area.getCentreX()), juce::roundToInt (area.getCentreY())), Tolva::colours::ledOffZone);
        }
    }

    TEST (OutputMeter, AClickOnThePeakNumbersOrTheirCaptionResetsThePeaks)
    {
        Tolva::useColours (true);
        Meter meter;
        meter.setSize (width, height);
        int resets = 0;
        meter.onReset = [&] { ++resets; };

        // Before any paint the peak area has no extent, so even a click inside where it will be
        // does nothing.
        click (meter, 48.0f, 312.0f); // not painted yet: nothing is clickable
        EXPECT_EQ (resets, 0);

        paintMeter (meter);
        // x 20 lies within the left number. y 330 lies below the 14 px strip of numbers but still
        // inside the peak area (306 to 334).
        click (meter, 20.0f, 312.0f); // the left number
        click (meter, 70.0f, 330.0f); // the caption
        EXPECT_EQ (resets, 2);

        // These miss: y 200 lies in the bars, y 334 is the area's bottom edge, and x 88 its right
        // edge (8 + 80), both outside.
        click (meter, 48.0f, 200.0f); // the LEDs
        click (meter, 48.0f, 334.0f); // just below the area
        click (meter, 88.0f, 312.0f); // just right of it
        EXPECT_EQ (resets, 2);
    }
} // namespace
} // namespace TolvaTest
