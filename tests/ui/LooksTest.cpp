/*
 * Pixel tests of how the toolkit and brand looks draw buttons, menu items and knobs. Each test
 * renders one drawing into an image and checks chosen pixels for colour or alpha, or checks the
 * bounds of the opaque pixels. near compares colours with room for antialiasing. pixelAtAngle
 * samples on a circle around a knob's centre. RefinedScope holds the shared quarn::style::refined
 * flag for the length of a test, and countTicks counts separate dark runs around a disabled brand
 * knob.
 */
#include "UiTestSupport.h"

#include "style/Colours.h"
#include "style/LookAndFeel.h"
#include "style/Style.h"
#include "toolkit/Colours.h"
#include "toolkit/Properties.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    using TolvaTest::render;

    // Sets quarn::style::refined for the scope's lifetime and restores the earlier value when it
    // ends, so a test can change the flag freely without touching later tests.
    struct RefinedScope
    {
        explicit RefinedScope (bool on)
            : before (quarn::style::refined)
        {
            quarn::style::refined = on;
        }
        ~RefinedScope() { quarn::style::refined = before; }
        bool before;
    };

    // Renders only the background at the button's current size, with a transparent colour argument
    // and never pressed; over chooses the highlighted drawing.
    juce::Image background (juce::LookAndFeel& look, juce::Button& button, bool over = false)
    {
        return render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
            look.drawButtonBackground (g, button, juce::Colours::transparentBlack, over, false);
        });
    }

    // Near enough: edges are antialiased and alpha-blended onto transparency.
    bool near (juce::Colour a, juce::Colour b)
    {
        // Alpha is ignored, and each colour channel must differ by less than 24. So (100, 100,
        // 100) and (120, 90, 110) are near, but channels exactly 24 apart are not.
        return std::abs (a.getRed() - b.getRed()) < 24 && std::abs (a.getGreen() - b.getGreen()) < 24
               && std::abs (a.getBlue() - b.getBlue()) < 24;
    }

    TEST (Looks, BrandButtonWithoutStyleIsRoundOnlyWhileRefined)
    {
        quarn::LookAndFeel look;
        juce::TextButton button;
        button.setSize (60, 24);
        button.setToggleState (true, juce::dontSendNotification);

        // The scope turns refined on for the first render. Setting the flag straight to false
        // below is still undone when the scope ends.
        const RefinedScope refined (true);
        const auto round = background (look, button);
        quarn::style::refined = false;
        const auto pill = background (look, button);

        // The top edge at its middle: the round button's warm edge, the pill's accent.
        EXPECT_TRUE (near (round.getPixelAt (30, 0), juce::Colour (0xFFE9E5DC))) << round.getPixelAt (30, 0).toString();
        // The pixel (30, 0) is the middle of the top edge of the 60 px button.
        EXPECT_TRUE (near (pill.getPixelAt (30, 0), dacu::colours::accent)) << pill.getPixelAt (30, 0).toString();

        // An ellipse in a 60 x 24 box leaves the pill's straight top near the corner empty.
        EXPECT_EQ (round.getPixelAt (14, 0).getAlpha(), 0);
        EXPECT_GT (pill.getPixelAt (14, 0).getAlpha(), 0);
    }

    TEST (Looks, EveryStyleButScreenIsTheInsetSegment)
    {
        quarn::LookAndFeel look;
        juce::TextButton button;
        button.setSize (80, 28);
        button.setToggleState (true, juce::dontSendNotification);

        // Sets the style and renders with the highlighted (over) drawing, so the styles are
        // compared in that state.
        const auto drawnAs = [&] (const char* style) {
            button.getProperties().set (dacu::properties::voiceStyle, style);
            return background (look, button, true);
        };

        const auto segment = drawnAs ("segment");
        EXPECT_TRUE (TolvaTest::samePixels (segment, drawnAs ("listen")));
        EXPECT_TRUE (TolvaTest::samePixels (segment, drawnAs ("anything")));
        EXPECT_FALSE (TolvaTest::samePixels (segment, drawnAs ("screen")));
        EXPECT_EQ (TolvaTest::opaqueBounds (segment), juce::Rectangle<int> (3, 3, 74, 22)) << "3 px in, no edge";

        // With 3 px taken from each side, a 6 px button leaves no width to fill, while an 8 px
        // button leaves 2 px.
        for (const auto& [width, drawsSomething] : { std::pair { 6, false }, { 8, true } })
        {
            button.setSize (width, 28);
            EXPECT_EQ (TolvaTest::opaqueBounds (drawnAs ("segment")).isEmpty(), ! drawsSomething) << width << " px wide";
        }
    }

    // With the warning flag set, the middle of the top edge must be near the warning colour
    // whether the button is toggled or not.
    TEST (Looks, WarningPillStaysWarningWhenToggled)
    {
        dacu::LookAndFeel look;
        juce::TextButton button;
        button.setSize (60, 24);
        button.getProperties().set (dacu::properties::warning, true);

        for (const auto toggled : { false, true })
        {
            button.setToggleState (toggled, juce::dontSendNotification);
            EXPECT_TRUE (near (background (look, button).getPixelAt (30, 0), dacu::colours::warning)) << "toggled " << toggled;
        }
    }

    TEST (Looks, InactiveMenuItemIsFaintAndNeverHighlighted)
    {
        quarn::LookAndFeel look;

        // Renders one item, with text and no shortcut, into a box of width x 24.
        const auto item = [&] (bool active, bool highlighted, int width) {
            return render (width, 24, [&] (juce::Graphics& g) {
                look.drawPopupMenuItem (g, { 0, 0, width, 24 }, false, active, highlighted, false, false, "MMMMMMMM", {}, nullptr, nullptr);
            });
        };

        const auto inactive = item (false, true, 200);
        EXPECT_EQ (inactive.getPixelAt (6, 12).getAlpha(), 0) << "no highlight fill";

        // The whole middle row is scanned, across the text. No pixel there may be brighter than
        // the faint colour by more than 0.02.
        auto brightest = 0.0f;
        for (int x = 0; x < 200; ++x)
            brightest = std::max (brightest, inactive.getPixelAt (x, 12).getBrightness());

        EXPECT_LE (brightest, quarn::style::colours::faint.colour().getBrightness() + 0.02f);
        EXPECT_GT (item (true, true, 200).getPixelAt (6, 12).getAlpha(), 0) << "an active item is highlighted";

        // 44 px leave the text no room; it shows once there is.
        EXPECT_TRUE (TolvaTest::opaqueBounds (item (true, false, 44)).isEmpty());
        EXPECT_FALSE (TolvaTest::opaqueBounds (item (true, false, 80)).isEmpty());
    }

    // Alpha along a circle around a knob's centre at an angle (JUCE's: 0 at twelve
    // o'clock, clockwise).
    juce::Colour pixelAtAngle (const juce::Image& image, juce::Point<float> centre, float radius, float angle)
    {
        // The point is found as x = cx + r sin a and y = cy - r cos a. With the centre (52, 52), r
        // = 45.8 and a = 0.6, that is (77.9, 14.2), which rounds to the pixel (78, 14).
        return image.getPixelAt (juce::roundToInt (centre.x + radius * std::sin (angle)),
                                 juce::roundToInt (centre.y - radius * std::cos (angle)));
    }

    TEST (Looks, ToolkitKnobArcStartsAtItsOrigin)
    {
        dacu::LookAndFeel look;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // The angles run from -2.5 to 2.5 rad, so the middle of the range is at angle 0.
        slider.setRotaryParameters (-2.5f, 2.5f, true); // symmetric: the middle is at twelve o'clock

        constexpr int size = 104; // d = 100, t = 3.5, r = 45.8
        const juce::Point<float> centre { 52.0f, 52.0f };
        constexpr auto r = 45.8f;

        const auto draw = [&] {
            return render (size, size, [&] (juce::Graphics& g) {
                // The proportion comes from the slider. For a range of 0 to 10 and a value of 8,
                // it is 0.8, which puts the value at -2.5 + 0.8 × 5 = 1.5 rad.
                look.drawRotarySlider (g, 0, 0, size, size, (float) slider.valueToProportionOfLength (slider.getValue()), -2.5f, 2.5f, slider);
            });
        };

        struct Case
        {
            const char* what;
            double min, max, value;
            juce::NamedValueSet properties;
            bool arcRightOfTop, arcLeftOfTop; // accent at +0.6 rad, at -0.6 rad
        };

        // For "origin 5", the origin sits at 0 rad and the value 8 at 1.5 rad, so the arc covers
        // +0.6 but not -0.6. For the bipolar case at +6, the proportion 0.75 puts the value at
        // +1.25 rad, so the arc runs from 0 to 1.25.
        const Case cases[] = {
            { "from the minimum", 0.0, 10.0, 8.0, {}, true, true },
            { "bipolar at 0: no arc", -12.0, 12.0, 0.0, { { dacu::properties::bipolar, true } }, false, false },
            { "bipolar at +6: clockwise from the top", -12.0, 12.0, 6.0, { { dacu::properties::bipolar, true } }, true, false },
            { "bipolar at -6", -12.0, 12.0, -6.0, { { dacu::properties::bipolar, true } }, false, true },
            { "origin 5 without bipolar", 0.0, 10.0, 8.0, { { dacu::properties::origin, 5.0 } }, true, false },
        };

        for (const auto& c : cases)
        {
            slider.setRange (c.min, c.max);
            slider.setValue (c.value, juce::dontSendNotification);
            // The whole property set is replaced, so the bipolar flag from earlier cases is gone
            // by the time of "origin 5 without bipolar".
            slider.getProperties() = c.properties;
            const auto image = draw();

            EXPECT_EQ (near (pixelAtAngle (image, centre, r, 0.6f), dacu::colours::accent), c.arcRightOfTop) << c.what;
            EXPECT_EQ (near (pixelAtAngle (image, centre, r, -0.6f), dacu::colours::accent), c.arcLeftOfTop) << c.what;
        }
    }

    // A knob disabled through its parent, at its maximum, with full glow and heat set, so the test
    // can show the disabled drawing shows neither.
    TEST (Looks, DisabledToolkitKnobIsFadedAndMuted)
    {
        dacu::LookAndFeel look;
        juce::Component parent;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        parent.addAndMakeVisible (slider);
        parent.setEnabled (false);
        slider.setRange (0.0, 10.0);
        slider.setValue (10.0);
        slider.getProperties().set (dacu::properties::glow, 1.0);
        slider.getProperties().set (dacu::properties::heat, true);

        const auto image = render (104, 104, [&] (juce::Graphics& g) {
            look.drawRotarySlider (g, 0, 0, 104, 104, 1.0f, -2.5f, 2.5f, slider);
        });

        // On the value arc at twelve o'clock: two layers (track, then arc) at 35 % alpha
        // each, in grey rather than the accent, with no glow around it.
        const auto onArc = pixelAtAngle (image, { 52.0f, 52.0f }, 45.8f, 0.0f);
        const auto layer = 0.35f * 255.0f;
        // Two layers at 35 % each, one over the other: 89.25 + 89.25 × 0.65 ≈ 147.3, allowing a
        // difference of 3.
        EXPECT_NEAR (onArc.getAlpha(), layer + layer * (1.0f - 0.35f), 3.0f);
        EXPECT_LT (onArc.getBlue() - onArc.getRed(), 20) << onArc.toString();
        // Four px outside the arc's radius must be fully transparent, so no glow is drawn there.
        EXPECT_EQ (pixelAtAngle (image, { 52.0f, 52.0f }, 45.8f + 4.0f, 0.0f).getAlpha(), 0);
    }

    // The number of separate ticks around a brand knob, counted along the circle through
    // their middles, over the range the ticks span.
    int countTicks (int squareSide)
    {
        // The brand knob is drawn refined and disabled at a value of 0, in a box 16 px larger than
        // the knob, over white, so the unlit ticks show dark.
        const RefinedScope refined (true);
        quarn::LookAndFeel look;
        juce::Component parent;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        parent.addAndMakeVisible (slider);
        parent.setEnabled (false); // unlit ticks only

        const auto side = squareSide + 16;
        const auto image = render (side, side, [&] (juce::Graphics& g) {
            g.fillAll (juce::Colours::white);
            look.drawRotarySlider (g, 0, 0, side, side, 0.0f, -2.5f, 2.5f, slider);
        });

        const auto d = (float) squareSide;
        const auto ring = std::max (0.05f * d, 2.5f), tickLength = std::max (0.05f * d, 2.5f), gap = std::max (0.03f * d, 1.5f);
        // The ring and gap terms cancel out, leaving 0.5 d - 0.5 tickLength. For d = 59 that is
        // 29.5 - 1.475 = 28.025, and for d = 60 it is 30 - 1.5 = 28.5.
        const auto radius = 0.5f * d - tickLength - gap - 0.5f * ring + 0.5f * ring + gap + 0.5f * tickLength;
        const auto centre = juce::Point<float> ((float) side / 2.0f, (float) side / 2.0f);

        auto ticks = 0;
        auto inTick = false;

        // The sweep goes 0.1 rad past each end of the knob's ±2.5 rad, in steps of 0.002, so the
        // first and last ticks are reached and passed.
        for (auto angle = -2.6f; angle <= 2.6f; angle += 0.002f)
        {
            // Thin antialiased lines: the darkest of three pixels across the tick's length.
            auto darkest = 1.0f;

            for (const auto offset : { -1.0f, 0.0f, 1.0f })
                darkest = std::min (darkest, pixelAtAngle (image, centre, radius + offset, angle).getBrightness());

            const auto dark = darkest < 0.7f;
            // A tick is counted only where darkness begins after a light sample, so each dark run
            // counts once however many samples it spans.
            ticks += dark && ! inTick ? 1 : 0;
            inTick = dark;
        }

        return ticks;
    }

    // A 59 px knob must show 15 ticks and a 60 px knob 21.
    TEST (Looks, BrandKnobHasFifteenTicksBelowSixtyPixelsAndTwentyOneFrom)
    {
        EXPECT_EQ (countTicks (59), 15);
        EXPECT_EQ (countTicks (60), 21);
    }

} // namespace
} // namespace TolvaTest
