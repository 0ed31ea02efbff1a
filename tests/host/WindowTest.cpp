// The plugin's window as a host shows it, on a real X server: opened at the design size
// on the desktop, with the plugin's view attached, then closed. Without a display the
// test is skipped; scripts/test gives the host tests a virtual X server.
#include "HostTestSupport.h"

namespace juce
{
// JUCE's own loop step (what its modal loops run); public in all but the header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

using namespace TolvaTest;

/** Runs the message loop for about ms milliseconds: the host's window and the plugin's
    view are made, attached and painted from it. */
void runMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
}

class Window : public ::testing::TestWithParam<Format>
{
};

TEST_P (Window, OpensAtTheDesignSizeOnARealXServerAndCloses)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X display (DISPLAY is not set)";

    const auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->instance().hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->instance().createEditorIfNeeded());
    ASSERT_NE (window, nullptr);

    // A window of its own on the desktop, which the plugin's view is attached to once
    // it is on screen.
    window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window->setVisible (true);
    runMessages (1000);

    EXPECT_TRUE (window->isShowing());

    // At 100 % where the display has room for it (as on the virtual X server of
    // scripts/test), else made smaller to fit.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);

    if (display->userArea.getWidth() * 0.95 >= 950 && display->userArea.getHeight() - 80 >= 800)
    {
        EXPECT_EQ (window->getWidth(), 950) << "the plugin's view at 100 %";
        EXPECT_EQ (window->getHeight(), 800);
    }
    else
    {
        EXPECT_LT (window->getWidth(), 950) << "fitted to " << display->userArea.toString();
        EXPECT_GE (window->getWidth(), 570);
    }

    window = nullptr;
    runMessages (200);
    EXPECT_EQ (plugin->instance().getActiveEditor(), nullptr);

    // Still working after its window went.
    const auto audio = noise (2, 4800, 3);
    EXPECT_TRUE (bitIdentical (plugin->render (audio, true), audio));
}

INSTANTIATE_TEST_SUITE_P (Formats, Window, ::testing::Values (Format::vst3, Format::lv2), formatName);

} // namespace
