#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** What the editor asks of the desktop, in one place that tests replace: the main
    display's user area, the mouse buttons, the dark-mode setting, the clocks, the
    clipboard, the web browser and the file chooser. The defaults call JUCE.

    Process-wide and message thread only: the editor reads current() whenever it needs
    one of these, so a test that installs its own (through Scoped) reaches every editor
    and panel it builds. */
struct EditorEnvironment
{
    /** The user area (without menu bar and dock) of the main display, in logical
        pixels; nothing when there is no main display. */
    std::function<std::optional<juce::Rectangle<int>>()> mainUserArea;

    /** Whether a mouse button is held now, wherever the pointer is (a window resized
        meanwhile is being resized by the user). */
    std::function<bool()> isMouseButtonDown;

    /** Whether the desktop is in dark mode (the "System" appearance follows it). */
    std::function<bool()> isDarkModeActive;

    /** JUCE's millisecond counter (the meter's activity test, "Copied" times). */
    std::function<juce::uint32()> millisecondCounter;

    /** JUCE's high-resolution millisecond counter (repaint pacing, the pulse). */
    std::function<double()> millisecondCounterHiRes;

    /** The wall clock (finish times, the report's date). */
    std::function<juce::Time()> now;

    /** Puts plain text on the clipboard. */
    std::function<void (const juce::String&)> copyToClipboard;

    /** Opens a web page in the default browser. */
    std::function<void (const juce::URL&)> openUrl;

    /** Shows the chooser (built by the caller and kept alive by it in holder) with the
        flags of juce::FileBrowserComponent; done gets the chosen files, or none when
        the user cancelled. done runs on the message thread, possibly after the caller
        is gone: it must hold a weak reference to what it touches. */
    std::function<void (juce::FileChooser& chooser, int flags, std::function<void (const juce::Array<juce::File>&)> done)> launchChooser;

    /** The environment in use: JUCE's, unless a test installed its own. */
    static EditorEnvironment& current();

    /** JUCE's own facilities. */
    static EditorEnvironment system();

    /** Installs an environment for its lifetime, then restores the one before. */
    class Scoped;
};

class EditorEnvironment::Scoped
{
public:
    explicit Scoped (EditorEnvironment replacement);
    ~Scoped();

private:
    EditorEnvironment previous;
    JUCE_DECLARE_NON_COPYABLE (Scoped)
};
