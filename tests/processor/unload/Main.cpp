// JUCE as a host runs it: this thread, the message thread, runs JUCE's message loop
// (and with it every timer), while the tests run on a thread of their own, as a
// host's thread that loads and unloads plugins.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);

    int result = 1;
    std::thread host ([&] {
        result = RUN_ALL_TESTS();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });

    juce::MessageManager::getInstance()->runDispatchLoop();
    host.join();
    return result;
}
