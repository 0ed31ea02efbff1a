/*
 * Tests quarn::drawShadowForPath and the process-wide ShadowCache it fills while a
 * SharedResourcePointer holds one. The fixture holds the cache for each test and draws into a 400
 * by 200 transparent canvas, so counts and pixels can be checked after each call. The checks
 * cover: masks keyed by path position, winding and radius but not colour; hit, miss and eviction
 * counts; an eviction of the less recently used half when 256 entries are full; tiny clipped areas
 * skipping the cache; the blur's falloff; and no cache kept without a holder.
 */
#include "UiTestSupport.h"

#include "style/ShadowCache.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    // Offset zero, so the mask lies over the path and its centre pixel shows the shadow's colour.
    juce::DropShadow shadow (juce::Colour colour, int radius)
    {
        juce::DropShadow s;
        s.colour = colour;
        s.radius = radius;
        s.offset = {};
        return s;
    }

    // A 20 by 20 circle whose centre is (x + 10, y + 10).
    juce::Path circleAt (float x, float y = 20.0f)
    {
        juce::Path p;
        p.addEllipse (x, y, 20.0f, 20.0f);
        return p;
    }

    // Holds the process's cache for the length of a test, as a brand look would.
    struct ShadowCacheTest : ::testing::Test
    {
        // Holding the pointer keeps one cache alive for the whole test; releasing it at the end
        // empties it, which SetUp then checks.
        juce::SharedResourcePointer<quarn::ShadowCache> cache;
        juce::Image canvas { juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType() };
        juce::Graphics g { canvas };

        void draw (const juce::Path& path, juce::Colour colour = juce::Colours::black, int radius = 4)
        {
            quarn::drawShadowForPath (g, shadow (colour, radius), path);
        }

        void SetUp() override
        {
            ASSERT_EQ (cache->size(), 0u) << "no other holder keeps the cache between tests";
        }
    };

    // Two draws at different places miss; the third, at the second's place in another colour, is a
    // hit, so colour is not part of the key.
    TEST_F (ShadowCacheTest, SameShadowInAnotherColourReusesTheMask)
    {
        draw (circleAt (10.0f), juce::Colours::red);
        draw (circleAt (110.0f), juce::Colours::blue); // another place: another mask
        draw (circleAt (110.0f), juce::Colours::lime);

        EXPECT_EQ (cache->size(), 2u);
        EXPECT_EQ (cache->statistics().misses, 2);
        EXPECT_EQ (cache->statistics().hits, 1);

        // Each composite in its own colour, at the path's centre.
        EXPECT_EQ (canvas.getPixelAt (20, 30).getRed(), 255);
        // At the centre of the circle drawn at 110, the pixel shows the last call's colour, lime,
        // not the blue of the mask's first use.
        EXPECT_EQ (canvas.getPixelAt (120, 30).getGreen(), 255);
        EXPECT_EQ (canvas.getPixelAt (120, 30).getBlue(), 0);
    }

    TEST_F (ShadowCacheTest, KeyCoversPositionWindingAndRadius)
    {
        // Each of these four draws differs from the first in just one of x by one pixel, winding
        // or radius, so each makes its own entry.
        draw (circleAt (10.0f));
        draw (circleAt (11.0f));

        auto evenOdd = circleAt (10.0f);
        evenOdd.setUsingNonZeroWinding (false);
        draw (evenOdd);
        draw (circleAt (10.0f), juce::Colours::black, 5);

        EXPECT_EQ (cache->size(), 4u);
        EXPECT_EQ (cache->statistics().hits, 0);
    }

    TEST_F (ShadowCacheTest, AreaUnderThreePixelsDrawsNothingAndLeavesTheCache)
    {
        const juce::Graphics::ScopedSaveState state (g);
        // Clipped to a one-pixel column, the shadow's area is too small to draw, so the call must
        // return before any lookup.
        g.reduceClipRegion (0, 0, 1, 200); // with the margin of radius + 1, 2 px wide

        juce::Path thin;
        thin.addRectangle (-20.0f, 20.0f, 18.0f, 20.0f);
        quarn::drawShadowForPath (g, shadow (juce::Colours::black, 1), thin);

        EXPECT_EQ (cache->size(), 0u);
        // The use counter staying at zero shows no lookup was counted at all.
        EXPECT_EQ (cache->useClock(), 0u);
        EXPECT_TRUE (TolvaTest::opaqueBounds (canvas).isEmpty());
    }

    // Starts alone enclose no area: one entry is still stored, but its mask draws nothing.
    TEST_F (ShadowCacheTest, PathOfOnlyStartsStoresAClearMask)
    {
        juce::Path starts;
        starts.startNewSubPath (30.0f, 30.0f);
        starts.startNewSubPath (60.0f, 60.0f);
        draw (starts);

        EXPECT_EQ (cache->size(), 1u);
        EXPECT_TRUE (TolvaTest::opaqueBounds (canvas).isEmpty());
    }

    // Worked case: entries at x 0..255 fill the cache, then x 0..9 are used again, so 10..137
    // become the oldest 128. The 257th draw evicts those, leaving 128 plus the new one, so x 5 and
    // 255 hit and x 20 misses.
    TEST_F (ShadowCacheTest, FullCacheKeepsTheMoreRecentlyUsedHalf)
    {
        for (int i = 0; i < 256; ++i)
            draw (circleAt ((float) i));

        // Using the oldest ten again makes them recent.
        for (int i = 0; i < 10; ++i)
            draw (circleAt ((float) i));

        ASSERT_EQ (cache->size(), 256u);
        draw (circleAt (0.0f, 100.0f)); // the 257th

        EXPECT_EQ (cache->statistics().evicted, 128);
        EXPECT_EQ (cache->size(), 129u);

        const auto before = cache->statistics();
        draw (circleAt (5.0f));   // kept: used recently
        draw (circleAt (255.0f)); // kept: among the newest
        draw (circleAt (20.0f));  // evicted: used longest ago

        EXPECT_EQ (cache->statistics().hits - before.hits, 2);
        EXPECT_EQ (cache->statistics().misses - before.misses, 1);
    }

    // A 40 px square from x 40 to 80, sampled along row 60, shows how far and how strongly the
    // blur spreads.
    TEST (ShadowCache, BlurSpreadsTheRadiusEachSideAtHalfStrengthOnTheEdge)
    {
        juce::Path square;
        square.addRectangle (40.0f, 40.0f, 40.0f, 40.0f);
        constexpr int radius = 9;

        const auto image = TolvaTest::render (120, 120, [&] (juce::Graphics& g) {
            quarn::drawShadowForPath (g, shadow (juce::Colours::black, radius), square);
        });

        const auto alphaAt = [&] (int x) { return image.getPixelAt (x, 60).getAlpha(); };

        // x 60 is 20 px inside, past the radius of 9, so it is fully covered.
        EXPECT_EQ (alphaAt (60), 255) << "well inside";
        EXPECT_NEAR (alphaAt (40), 128, 12) << "a straight edge blurs to half";
        // x 30 lies one pixel beyond the radius from the edge at 40.
        EXPECT_EQ (alphaAt (40 - radius - 1), 0) << "nothing beyond the radius";
        EXPECT_GT (alphaAt (40 - radius + 3), 0);

        // Alpha must never fall from x 31 inwards to the square's middle.
        for (int x = 40 - radius; x < 60; ++x)
            EXPECT_LE (alphaAt (x), alphaAt (x + 1)) << "rising towards the inside at " << x;
    }

    // Without a fixture, nothing holds the cache between the two calls.
    TEST (ShadowCache, WithoutAHolderEveryCallStartsAnew)
    {
        const auto image = TolvaTest::render (100, 100, [] (juce::Graphics& g) {
            quarn::drawShadowForPath (g, shadow (juce::Colours::black, 4), circleAt (10.0f));
            quarn::drawShadowForPath (g, shadow (juce::Colours::black, 4), circleAt (10.0f));
        });

        // A fresh holder finds an empty cache with no misses, so nothing from the render survived,
        // yet the render still drew a shadow.
        const juce::SharedResourcePointer<quarn::ShadowCache> fresh;
        EXPECT_EQ (fresh->size(), 0u);
        EXPECT_EQ (fresh->statistics().misses, 0);
        EXPECT_FALSE (TolvaTest::opaqueBounds (image).isEmpty());
    }

} // namespace
} // namespace TolvaTest
