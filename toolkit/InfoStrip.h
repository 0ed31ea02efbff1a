#pragma once

#include "toolkit/Colours.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace dacu
{

/** Attaches hover help to a component, as its properties "dacuHelpName" (shown upper
    case) and "dacuHelpDescription", replacing earlier ones. InfoStrip shows them. */
void setHelp (juce::Component& component, const juce::String& name, const juce::String& description);

namespace detail
{
    /** The help strip's on/off switch, shared by every strip of the process and, through
        "infoStrip" in "Settings.settings", by every plugin of the maker. Reached only
        through a juce::SharedResourcePointer, so it lives while a strip does. A missing
        or unreadable file reads as on; another process's change is seen within about a
        second. Message thread only. */
    class InfoSettings : public juce::ChangeBroadcaster, private juce::Timer
    {
    public:
        InfoSettings();
        ~InfoSettings() override;

        bool isVisible() const noexcept { return visible; }

        /** Flips the switch, saves it at once and tells every strip (asynchronously). */
        void toggle();

    private:
        void timerCallback() override;

        std::unique_ptr<juce::PropertiesFile> file;
        juce::int64 lastModified = 0; // ms since 1970 as last seen; 0 when it could not be examined
        bool visible = true;

        JUCE_DECLARE_NON_COPYABLE (InfoSettings)
    };
} // namespace detail

/** A one-line bar that explains whatever the mouse points at inside its host: the
    hover help of the deepest component under the pointer that has some (also inside
    components that let clicks pass). A round button at its left end switches it off or
    on in every plugin of the maker. Repaints only its text area, and only on a change.
    Message thread only. */
class InfoStrip : public juce::Component, private juce::Timer, private juce::ChangeListener
{
public:
    /** The switch button at the strip's left end, named "Info". */
    class HelpButton : public juce::Button
    {
    public:
        HelpButton();
        ~HelpButton() override;

        void paintButton (juce::Graphics& g, bool over, bool down) override;
    };

    /** host: the component whose controls are explained (it must outlive the strip). */
    explicit InfoStrip (juce::Component& host);
    ~InfoStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The component whose help shows at a point of host (host's coordinates): from the
        deepest component there up to, not including, host, the first that has a
        "dacuHelpName" property (even an empty one). Null when there is none or the
        point lies outside host. */
    static juce::Component* helpAt (juce::Component& host, juce::Point<int> position);

    /** The deepest visible descendant at a point of component (its coordinates), also
        inside components that ignore clicks; component itself when no child is there. */
    static juce::Component* deepestAt (juce::Component& component, juce::Point<int> point);

    /** Shows what the strip shows while the pointer is over `under` (null: over no
        component with help), repainting its text area when that changed. The strip
        calls it every 66 ms with the component under the mouse. */
    void showHelpFor (juce::Component* under);

    const juce::String& shownName() const noexcept { return name; }
    const juce::String& shownDescription() const noexcept { return description; }

    /** Whether the strip shows help now: the switch is on, or the pointer is over the
        help button. */
    bool isActive() const noexcept { return active; }

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::Component* helpUnderMouse() const;
    juce::TextLayout helpLayout (float width, float nameSize, float textSize) const;

    juce::Component& host;
    juce::SharedResourcePointer<detail::InfoSettings> settings;

public:
    // The owner may change these at any time, then repaint the strip.
    juce::Colour nameColour = colours::accent;       // the upper-case name and the lit glyph
    juce::Colour textColour = colours::textMuted;    // descriptions, idle text and the hint
    juce::Colour ruleColour = colours::divider;      // the 1 px rule along the top
    juce::Colour glyphColour = colours::textPrimary; // the unlit glyph
    bool glyphInfo = false;                          // the button shows "i" instead of "?"

private:
    HelpButton help;
    juce::Rectangle<int> textArea;
    juce::String name; // help shown now; empty: none
    juce::String description;

public:
    juce::String idleText; // shown when no help is; empty by default

private:
    bool active = true; // the switch is on, or the pointer is over the help button

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoStrip)
};

} // namespace dacu
