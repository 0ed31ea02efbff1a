// The standalone app: JUCE's standalone window around the plugin, without the furniture
// of a live-audio app. The app checks files and plays nothing, so it takes no audio input
// (JUCE then has no feedback loop to warn about, and shows no "Audio input is muted" bar)
// and hides the title bar's audio "Options" button. Built in place of JUCE's own
// application class (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP), which it otherwise follows.
// Files and folders named on the command line are checked as if dropped on the window.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "editor/TolvaWindow.h"

namespace
{

class TolvaStandaloneApp : public juce::JUCEApplication
{
public:
    TolvaStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // Read before the window opens: the arguments are relative to where the app started.
        const auto paths = existingPaths (getCommandLineParameterArray());

        // No inputs, stereo out: nothing is listened to.
        const juce::StandalonePluginHolder::PluginInOuts channels[] { { 0, 2 } };

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false, juce::String(), nullptr,
            juce::Array<juce::StandalonePluginHolder::PluginInOuts> (channels, 1));

        // Behind the editor, the window's own colour is the theme's, from JUCE's default
        // look (which the editor's palette sets), not the one fixed when it was made.
        window->removeColour (juce::ResizableWindow::backgroundColourId);

        // The title bar's "Options" button (audio and MIDI settings, saved states) is the
        // window's one text button; it has no use in a file checker.
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                button->setVisible (false);

        // JUCE's top-level window wants the keyboard focus itself: activated, it would keep
        // it, and the keys (the files, the zoom) would never reach the editor inside until a
        // click moved the focus there. Without that, each activation hands the focus to the
        // first component inside that wants it: the editor.
        window->setWantsKeyboardFocus (false);

        window->setVisible (true);

        if (! paths.isEmpty())
            if (auto* editor = dynamic_cast<TolvaWindow*> (window->getAudioProcessor()->getActiveEditor()))
                editor->openFiles (paths);
    }

    void shutdown() override
    {
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    /** The arguments that name a file or a folder, as full paths; options and names of
        nothing are passed over. */
    static juce::StringArray existingPaths (const juce::StringArray& arguments)
    {
        juce::StringArray paths;

        for (const auto& argument : arguments)
        {
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argument.unquoted());

            if (! argument.startsWith ("-") && file.exists())
                paths.add (file.getFullPathName());
        }

        return paths;
    }

    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};

} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new TolvaStandaloneApp();
}
