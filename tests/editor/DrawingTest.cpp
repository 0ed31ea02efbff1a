/*
 * Checks the editor's drawing helpers: how Tolva::duration and Tolva::number turn seconds and
 * decibels into text, that Tolva::stringWidth measures text so that drawText fits it whole, and
 * how drawChip and drawMark paint. The pixel tests draw through render into an image and then
 * compare images with samePixels or measure what was painted with opaqueBounds. The chip and mark
 * tests switch on Tolva::useColours and quarn::style::refined, which are global settings, and they
 * are never switched back.
 */
#include "editor/Drawing.h"
#include "editor/Palette.h"
#include "style/Fonts.h"
#include "style/Style.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    // The sign that Tolva::number puts before negative values, held once so that the cases below
    // can put it in front of their digits.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

    TEST (Drawing, DurationRoundsHalvesToEvenAndTakesHoursFromAnHourOn)
    {
        // Whole seconds come from rounding halves to even: 58.5 keeps 58, but 59.5 goes to 60 and
        // so reads "1:00". 3599.6 rounds to 3600, which adds an hours field. 3729 splits into 1 h,
        // 2 min and 9 s. Negative, NaN and infinite inputs all read as zero.
        const std::pair<float, const char*> cases[] = {
            { 0.0f, "0:00" },
            { 58.5f, "0:58" },
            { 59.5f, "1:00" },
            { 247.0f, "4:07" },
            { 3599.6f, "1:00:00" },
            { 3729.0f, "1:02:09" },
            { -3.0f, "0:00" },
            { NAN, "0:00" },
            { INFINITY, "0:00" },
        };

        for (const auto& [seconds, expected] : cases)
            EXPECT_EQ (Tolva::duration (seconds), expected) << seconds;
    }

    TEST (Drawing, NumberHasItsSignAndOneDecimalAndNoSignForZero)
    {
        // Values that round to zero lose their sign, so ±0.04 both read "0.0". Positive values
        // gain a "+", and the exact half 2.25 goes up to 2.3.
        const std::pair<float, juce::String> cases[] = {
            { -18.44f, minus + "18.4" },
            { 2.25f, "+2.3" },
            { 0.04f, "0.0" },
            { -0.04f, "0.0" },
            { -23.05f, minus + "23.1" },
        };

        for (const auto& [dB, expected] : cases)
            EXPECT_EQ (Tolva::number (dB), expected) << dB;
    }

    TEST (Drawing, StringWidthCountsATrailingSpace)
    {
        const auto font = juce::Font (14.0f);
        // The measure has to include trailing whitespace, or text that ends in a space would be
        // cut off when drawn in a box of that width.
        EXPECT_GT (Tolva::stringWidth (font, "PASS "), Tolva::stringWidth (font, "PASS"));
        EXPECT_EQ (Tolva::stringWidth (font, ""), 0.0f);
    }

    TEST (Drawing, ANameInAnyScriptIsDrawnWholeInItsMeasuredWidthAndCutInLess)
    {
        // The status line's and the files rows' faces, with names in Latin, Chinese
        // ("第一章 序.wav") and Japanese ("第一章　はじめに.wav").
        const juce::Font fonts[] = { quarn::style::fonts::printed (14.0f, 0), quarn::style::fonts::printed (14.56f, 2) };
        const juce::String names[] = { "Chapter 01 - The Lighthouse.wav",
                                       juce::CharPointer_UTF8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe5\xba\x8f.wav"),
                                       juce::CharPointer_UTF8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0\xe3\x80\x80\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81\xe3\x81\xab.wav") };

        for (const auto& font : fonts)
        {
            for (const auto& name : names)
            {
                const auto width = Tolva::stringWidth (font, name);
                // The last argument to drawText turns ellipsis on, so any box narrower than the
                // text changes the pixels. The box starts at x = 4 inside a 400 px image.
                const auto drawnIn = [&] (float boxWidth) {
                    return render (400, 30, [&] (juce::Graphics& g) {
                        g.setColour (juce::Colours::white);
                        g.setFont (font);
                        g.drawText (name, juce::Rectangle<float> (4.0f, 0.0f, boxWidth, 30.0f), juce::Justification::centredLeft, true);
                    });
                };

                const auto free = drawnIn (390.0f);
                // If the text drawn in a box of exactly its measured width looks the same as in a
                // 390 px box, stringWidth is not too small for this font and script.
                EXPECT_TRUE (samePixels (drawnIn (width), free)) << name << ": drawn whole in its measured width";

                // A box 12 px short of the measured width has to change the drawing, and the
                // ellipsis must end by ceil(4 + width − 12).
                const auto cut = drawnIn (width - 12.0f);
                EXPECT_FALSE (samePixels (cut, free)) << name << ": cut in less";
                EXPECT_LE (opaqueBounds (cut).getRight(), (int) std::ceil (4.0f + width - 12.0f)) << name << ": the ellipsis stays in the box";
            }
        }
    }

    TEST (Drawing, AChipIsAtLeastTwoAndAHalfHeightsWideAndSitsAtTheRightEnd)
    {
        Tolva::useColours (true);
        quarn::style::refined = true;

        const juce::Rectangle<float> area (0.0f, 0.0f, 300.0f, 40.0f);
        float shortWidth = 0.0f, longWidth = 0.0f;
        // Both chips get a height of 32 and the whole 300 px width of the area. Only the short
        // one's image is kept, for the position checks.
        const auto shortImage = render (300, 40, [&] (juce::Graphics& g) { shortWidth = Tolva::drawChip (g, area, "OK", juce::Colours::red, juce::Colours::white, 1.0f, 32.0f); });
        render (300, 40, [&] (juce::Graphics& g) { longWidth = Tolva::drawChip (g, area, "A MUCH LONGER CHIP TEXT", juce::Colours::red, juce::Colours::white, 1.0f, 32.0f); });

        // Short text gets the minimum width of 2.4 × 32 = 76.8, and longer text grows past it.
        EXPECT_FLOAT_EQ (shortWidth, 2.4f * 32.0f);
        EXPECT_GT (longWidth, 2.4f * 32.0f);

        // The chip sits against the right end of the area (x = 300), is about 76.8 px wide and is
        // centred on the area's middle row, y = 20.
        const auto drawn = opaqueBounds (shortImage);
        EXPECT_EQ (drawn.getRight(), 300);
        EXPECT_NEAR (drawn.getWidth(), 76.8, 1.0);
        EXPECT_NEAR (drawn.getCentreY(), 20, 1);
    }

    TEST (Drawing, AChipAtAlphaScalesItsFill)
    {
        const auto image = render (200, 40, [] (juce::Graphics& g) { Tolva::drawChip (g, { 0.0f, 0.0f, 200.0f, 40.0f }, "X", juce::Colours::red, juce::Colours::red, 0.55f, 32.0f); });
        // The chip runs from 200 − 76.8 = 123.2 to 200, so x = 150 falls in its fill. The text is
        // red as well, so the sample holds only the fill's alpha.
        EXPECT_EQ (image.getPixelAt (150, 20).getAlpha(), 140); // round (255 * 0.55), halves to even
    }

    TEST (Drawing, MarksDrawTheirSymbolsInTheInkOverTheDisc)
    {
        Tolva::useColours (true);

        for (const auto& glyph : { Tolva::tick, Tolva::cross, Tolva::dash, juce::String ("!"), juce::String ("3") })
        {
            const auto image = render (48, 48, [&] (juce::Graphics& g) { Tolva::drawMark (g, { 0.0f, 0.0f, 48.0f, 48.0f }, glyph, juce::Colours::black, juce::Colours::white); });

            // White ink on a black disc: pixels brighter than half count as the symbol. More than
            // 20 of them means the glyph was really drawn for each of the marks and for plain
            // characters such as "!" and "3".
            int inked = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    inked += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

            EXPECT_GT (inked, 20) << glyph;
        }
    }
} // namespace
} // namespace TolvaTest
