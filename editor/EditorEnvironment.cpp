/*
 * Builds the default desktop environment from JUCE calls and keeps a single process-wide instance
 * of it. Scoped swaps that instance for a replacement and puts the previous one back when it is
 * destroyed.
 */
#include "editor/EditorEnvironment.h"

#include "toolkit/ScaledEditor.h"

EditorEnvironment EditorEnvironment::system()
{
    EditorEnvironment e;

    // The desktop queries the toolkit's scaled editor makes of its own, asked the same way.
    const auto desktop = dacu::ScaledEditor::Desktop::system();
    e.mainUserArea = desktop.mainUserArea;
    e.isMouseButtonDown = desktop.isMouseButtonDown;
    e.isDarkModeActive = [] { return juce::Desktop::getInstance().isDarkModeActive(); };
    e.millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };
    e.millisecondCounterHiRes = [] { return juce::Time::getMillisecondCounterHiRes(); };
    e.now = [] { return juce::Time::getCurrentTime(); };
    e.copyToClipboard = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
    e.openUrl = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };

    e.launchChooser = [] (juce::FileChooser& chooser, int flags, std::function<void (const juce::Array<juce::File>&)> done) {
        // done is moved into the chooser's callback and receives its results, which are empty on
        // cancel.
        chooser.launchAsync (flags, [done = std::move (done)] (const juce::FileChooser& c) { done (c.getResults()); });
    };

    return e;
}

EditorEnvironment& EditorEnvironment::current()
{
    // The environment is built from system() on first use, once per process.
    static EditorEnvironment environment = system();
    return environment;
}

EditorEnvironment::Scoped::Scoped (EditorEnvironment replacement)
    : previous (std::exchange (current(), std::move (replacement)))
{
}

EditorEnvironment::Scoped::~Scoped()
{
    // Restoring on destruction means nested Scoped objects unwind in reverse order.
    current() = std::move (previous);
}
