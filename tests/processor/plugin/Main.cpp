// The processor needs JUCE's message manager (its timer, the message-thread test of
// a state restore). This thread is the message thread; no test runs the message
// loop, so the processor's own timer never polls behind a test's back.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
