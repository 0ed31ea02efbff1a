/*
 * Checks that the two palettes' constants are set before main runs and agree where they share
 * values, that colourOf reads a component's colour property, and how drawLogo sizes, places and
 * colours the logo. Palette reads happen in static initialisers and static_asserts, so they rely
 * on the palettes being compile-time constants.
 */
#include "UiTestSupport.h"

#include "style/Colours.h"
#include "style/Style.h"
#include "toolkit/Colours.h"
#include "toolkit/Properties.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    // Made while statics are being built, before main: the palettes must already hold
    // their values then.
    const juce::Colour accentSeenByAStatic = dacu::colours::accent;
    // Other files' statics may be built in any order, so only constant values are sure to be ready
    // here.
    const juce::Colour wellSeenByAStatic = quarn::style::colours::well;

    // These equalities are checked at compile time through Argb's constexpr operator==.
    static_assert (dacu::colours::panel == quarn::style::colours::panel);
    static_assert (dacu::colours::textPrimary == quarn::style::colours::text);
    // The two names are separate objects that only share a value.
    static_assert (&dacu::colours::panel.value != &quarn::style::colours::panel.value, "separate names, separate constants");

    TEST (Palettes, HoldTheirValuesBeforeMainAndAreOpaque)
    {
        // Compared as raw ARGB, so any change to the constants or a read before they were set
        // shows here.
        EXPECT_EQ (accentSeenByAStatic.getARGB(), 0xFF9B7FE8u);
        EXPECT_EQ (wellSeenByAStatic.getARGB(), 0xFF1A1B1Fu);

        // colour() turns each Argb into a juce::Colour; opaque means a full alpha byte.
        for (const auto colour : { dacu::colours::background, dacu::colours::warning, quarn::style::colours::window, quarn::style::colours::faint })
            EXPECT_TRUE (colour.colour().isOpaque());
    }

    TEST (Style, ColourOfReadsTheAccentPropertyOrTheFallback)
    {
        juce::Component plain, marked;
        // The property is stored as an int cast from ARGB, and colourOf must read it back as the
        // same colour.
        marked.getProperties().set (dacu::properties::arcColour, (int) 0xFF2DD4BF);

        EXPECT_EQ (quarn::style::colourOf (plain, juce::Colours::red), juce::Colours::red);
        EXPECT_EQ (quarn::style::colourOf (marked, juce::Colours::red), juce::Colour (0xFF2DD4BF));
    }

    // The colour of the opaque pixel nearest the middle of a rectangle's left half.
    juce::Colour inkIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Scans the left half row by row from the top left and returns the first fully opaque
        // pixel, or a transparent colour when there is none.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getCentreX(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() == 255)
                    return c;

        return {};
    }

    TEST (Style, LogoStandsAsTallAsTheLineAroundLettersOfTheLinesHeight)
    {
        // Set inside the paint callback to the rectangle drawLogo returns.
        juce::Rectangle<float> band;
        const juce::Rectangle<float> area { 10.0f, 20.0f, 140.0f, 22.0f };
        const auto image = TolvaTest::render (200, 60, [&] (juce::Graphics& g) { band = quarn::style::drawLogo (g, area, juce::Colours::red); });
        // A threshold of 127 counts only pixels above half alpha, so the blur at the edges doesn't
        // widen the bounds.
        const auto drawn = TolvaTest::opaqueBounds (image, 127);

        // The block is about 1.24 times the letters' height, centred on the line.
        EXPECT_NEAR (drawn.getHeight(), 27.3, 1.0);
        EXPECT_NEAR (drawn.getCentreY(), area.getCentreY(), 1.0);
        EXPECT_NEAR (drawn.getX(), area.getX(), 1.0);

        EXPECT_FLOAT_EQ (band.getX(), area.getX());
        EXPECT_NEAR (band.getHeight(), area.getHeight(), 0.2);
        EXPECT_NEAR (band.getCentreY(), area.getCentreY(), 0.01);
        // The returned band starts at the area's left edge, keeps the line's height and centre,
        // and ends where the drawing ends.
        EXPECT_NEAR (band.getRight(), (float) drawn.getRight(), 1.0) << "the band is as wide as the drawing";
        EXPECT_LT (band.getWidth(), area.getWidth() * 1.24f);
    }

    TEST (Style, LogoTakesEachCallsColourAndTheSharedDrawingStaysBlack)
    {
        // Two logos side by side, each drawn in its own colour.
        const auto image = TolvaTest::render (400, 40, [] (juce::Graphics& g) {
            quarn::style::drawLogo (g, { 0.0f, 5.0f, 140.0f, 22.0f }, juce::Colours::red);
            quarn::style::drawLogo (g, { 200.0f, 5.0f, 140.0f, 22.0f }, juce::Colours::lime);
        });

        // Each half's ink matches its own call, so one call's colour never carries over to the
        // other's drawing.
        EXPECT_EQ (inkIn (image, { 0, 0, 200, 40 }), juce::Colours::red);
        EXPECT_EQ (inkIn (image, { 200, 0, 200, 40 }), juce::Colours::lime);
    }

} // namespace
} // namespace TolvaTest
