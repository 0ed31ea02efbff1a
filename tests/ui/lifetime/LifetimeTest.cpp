// A host that unloads the plugin shuts JUCE down, and may load it again later in the
// same process. The process-wide typefaces and drawings must go with JUCE, not
// with the library afterwards (where releasing them crashed), and come back anew.
// Its own executable: the other UI tests keep JUCE up for their whole run.
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    bool drawsLogo()
    {
        juce::Image image (juce::Image::ARGB, 160, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        const juce::Rectangle<float> area { 0.0f, 10.0f, 140.0f, 22.0f };
        return quarn::style::drawLogo (g, area, juce::Colours::white) != area;
    }

    TEST (Lifetime, FacesAndDrawingsGoWithJuceAndComeBackAfter)
    {
        juce::Typeface::Ptr sans, printed;

        {
            const juce::ScopedJuceInitialiser_GUI gui;
            sans = dacu::fonts::sansTypeface (dacu::fonts::medium);
            printed = quarn::style::fonts::printed (12.0f, 1).getTypefacePtr();
            EXPECT_TRUE (drawsLogo());
            EXPECT_GT (sans->getReferenceCount(), 1) << "held by the process";
        }

        EXPECT_EQ (sans->getReferenceCount(), 1) << "released when JUCE shut down";
        EXPECT_EQ (printed->getReferenceCount(), 1) << "released when JUCE shut down";

        {
            const juce::ScopedJuceInitialiser_GUI gui;
            EXPECT_NE (dacu::fonts::sansTypeface (dacu::fonts::medium).get(), sans.get()) << "made anew";
            EXPECT_EQ (dacu::fonts::sans (12.0f, dacu::fonts::medium).getTypefaceName(), "Inter");
            EXPECT_TRUE (drawsLogo());
        }
    }

} // namespace
} // namespace TolvaTest
