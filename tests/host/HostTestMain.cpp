// The host tests run on JUCE's message thread (JUCE's plugin hosting needs it) and
// in a home folder of their own: no settings of the user are touched, and JUCE's
// LV2 hosting does not see the user's own plugins in ~/.lv2.
#include "tools/home/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const TolvaTools::TemporaryHome home ("tolva-host-tests");

    if (! home.made())
        return 1;

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
