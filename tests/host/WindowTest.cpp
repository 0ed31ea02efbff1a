// The plugin's window as a host shows it, on a real X server: opened at the design size
// on the desktop, with the plugin's view attached, then closed. And the app as a user
// starts it, with keys typed as a keyboard types them (xdotool). Without a display the
// tests are skipped; scripts/test gives the host tests a virtual X server.
#include "HostTestSupport.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

//==============================================================================
/** The built standalone app, started in this test's home folder (HOME is its own),
    stopped when this goes. */
class App
{
public:
    App()
    {
        const std::string path = TOLVA_STANDALONE_APP;
        char* argv[] = { const_cast<char*> (path.c_str()), nullptr };

        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            pid = 0;
    }

    ~App()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    /** Its window, once it shows (waits up to 20 s); empty when it does not. */
    juce::String window() const
    {
        juce::String found;
        runUntil (20000, [&] {
            found = xdotool ({ "search", "--onlyvisible", "--pid", juce::String (pid), "--name", "^Tolva$" }).upToFirstOccurrenceOf ("\n", false, false);
            return found.isNotEmpty();
        });
        return found;
    }

    /** The zoom the app stored, or nothing. */
    static std::optional<double> storedZoom()
    {
        const auto file = juce::File ("~/.config/divedaroz/Window.settings");

        if (const auto xml = juce::parseXML (file))
            for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == "zoom.Tolva app")
                    return value->getDoubleAttribute ("val");

        return std::nullopt;
    }

    /** Runs xdotool; its output, trimmed, or empty when it fails. */
    static juce::String xdotool (juce::StringArray arguments)
    {
        arguments.insert (0, "xdotool");
        return run (arguments).value_or (juce::String()).trim();
    }

    /** Runs the message loop until done() holds or about ms milliseconds have passed;
        whether done() held. */
    static bool runUntil (int ms, const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            runMessages (50);
        }

        return true;
    }

private:
    pid_t pid = 0;
};

// The keys work before any click: the app's window takes the keyboard focus when it is
// shown, and its editor gets it, again when the window is activated after another.
TEST (AppWindow, TakesTheKeysAsSoonAsItIsShownAndWhenActivatedAgain)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X display (DISPLAY is not set)";

    ASSERT_FALSE (App::storedZoom().has_value()) << "a first start";

    const App app;
    ASSERT_TRUE (app.started());
    const auto window = app.window();
    ASSERT_TRUE (window.isNotEmpty()) << "the app's window did not show";
    ASSERT_TRUE (App::runUntil (10000, [&] { return App::xdotool ({ "getwindowfocus" }) == window; })) << "the window manager gave it no focus";

    // A key sent in the instant the window manager focuses a window that has just come up
    // may reach the app before it has taken that focus in (seen once on a loaded
    // machine): a few tries, and never a click, which is what the keys must not need.
    const auto press = [] (const char* key, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            App::xdotool ({ "key", "--clearmodifiers", key });

            if (App::runUntil (3000, done))
                return true;
        }

        return false;
    };

    EXPECT_TRUE (press ("ctrl+equal", [] { return App::storedZoom().has_value(); })) << "Ctrl + did nothing";
    const auto grown = App::storedZoom().value_or (0.0);

    // Another window takes the focus, then the app's window is activated again.
    juce::DocumentWindow other ("Other", juce::Colours::black, 0);
    other.setSize (300, 200);
    other.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    other.setVisible (true);
    runMessages (200);
    const auto otherId = juce::String ((juce::pointer_sized_int) other.getPeer()->getNativeHandle());
    App::xdotool ({ "windowactivate", "--sync", otherId });
    ASSERT_TRUE (App::runUntil (10000, [&] { return App::xdotool ({ "getwindowfocus" }) == otherId; }));

    App::xdotool ({ "windowactivate", "--sync", window });
    ASSERT_TRUE (App::runUntil (10000, [&] { return App::xdotool ({ "getwindowfocus" }) == window; }));
    EXPECT_TRUE (press ("ctrl+minus", [&] { return App::storedZoom().value_or (0.0) < grown; })) << "Ctrl - did nothing after the window was activated again";
}

} // namespace
