/*
 * Shows hover help for whatever the pointer is over inside a host component. InfoSettings keeps
 * the shared on/off switch in a settings file, checks the file's modification time every second
 * and broadcasts any change to every strip listening. Each strip polls every 66 ms: helpUnderMouse
 * checks that the pointer is really over the host on screen, and helpAt walks up from deepestAt to
 * the first component carrying a help name. showHelpFor then stores the name, description and
 * active state, repainting only the text area when one of them changed. paint draws the top rule,
 * then the help, the idle text or a hint, in that priority.
 */
#include "toolkit/InfoStrip.h"

#include "toolkit/Fonts.h"
#include "toolkit/Properties.h"
#include "toolkit/Settings.h"

namespace dacu
{

namespace
{
    const juce::String switchKey { "infoStrip" };

    constexpr int buttonSize = 22;
    constexpr int gap = 12;                 // between the button and the rule or the text
    constexpr int pollInterval = 66;        // ms: the strip follows the pointer this often
    constexpr int fileCheckInterval = 1000; // ms: another plugin's switch is seen this late
} // namespace

void setHelp (juce::Component& component, const juce::String& name, const juce::String& description)
{
    auto& help = component.getProperties();
    help.set (properties::helpName, name);
    help.set (properties::helpDescription, description);
}

//==============================================================================
namespace detail
{
    InfoSettings::InfoSettings()
        : file (settings::open ("Settings"))
    {
        // The default true makes a missing key or an unreadable file read as on; the time is taken
        // now so the first tick does not reload the file just read.
        visible = file->getBoolValue (switchKey, true);
        lastModified = settings::modificationTime (file->getFile());
        startTimer (fileCheckInterval);
    }

    InfoSettings::~InfoSettings()
    {
        stopTimer();
    }

    void InfoSettings::toggle()
    {
        visible = ! visible;
        file->setValue (switchKey, visible);
        settings::saveNow (*file);
        lastModified = settings::modificationTime (file->getFile()); // our own write is not news
        // ChangeBroadcaster delivers this asynchronously on the message thread, so strips update
        // on a later turn of the loop, this one included.
        sendChangeMessage();
    }

    void InfoSettings::timerCallback()
    {
        const auto time = settings::modificationTime (file->getFile());

        // Any difference, even an older time, counts as a change, which triggers a reload.
        if (time == lastModified)
            return;

        lastModified = time;
        settings::reload (*file);

        const auto value = file->getBoolValue (switchKey, true);

        // Only a changed switch value is broadcast, so other keys written to the same file cause
        // no repaint.
        if (value != visible)
        {
            visible = value;
            sendChangeMessage();
        }
    }
} // namespace detail

//==============================================================================
InfoStrip::HelpButton::HelpButton()
    : juce::Button ("Info")
{
}

InfoStrip::HelpButton::~HelpButton() = default;

void InfoStrip::HelpButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, juce::Colours::transparentBlack, over, down);

    const auto* strip = findParentComponentOfClass<InfoStrip>();
    // Without an enclosing InfoStrip the button falls back to "?" and the default colours.
    const auto glyph = strip != nullptr && strip->glyphInfo ? "i" : "?";
    const auto lit = strip != nullptr ? strip->nameColour : colours::accent.colour();
    const auto unlit = strip != nullptr ? strip->glyphColour : colours::textPrimary.colour();

    // A lit button is drawn brighter; an unlit one is more opaque when hovered (alpha 0xE6) than
    // at rest (0x99).
    g.setColour (getToggleState() ? lit.brighter (0.3f) : unlit.withAlpha ((juce::uint8) (over ? 0xE6 : 0x99)));
    g.setFont (fonts::sans (13.0f, fonts::semiBold));
    g.drawText (glyph, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
InfoStrip::InfoStrip (juce::Component& hostToExplain)
    : host (hostToExplain)
{
    // The click only flips the shared switch; the button's toggle state follows it in
    // changeListenerCallback, like every other strip's button.
    help.onClick = [this] { settings->toggle(); };
    help.setToggleState (settings->isVisible(), juce::dontSendNotification);
    setHelp (help, "Info", "Shows what the control under the mouse does. Click to switch it off or on in every plugin that has it.");
    addAndMakeVisible (help);

    settings->addChangeListener (this);
    // The strip lets clicks pass through itself, but its children, the help button among them,
    // still take them.
    setInterceptsMouseClicks (false, true);
    startTimer (pollInterval);
}

InfoStrip::~InfoStrip()
{
    settings->removeChangeListener (this);
}

void InfoStrip::resized()
{
    // Square button at the left, centred vertically; for example a height of 30 gives y = (30 -
    // 22) / 2 = 4.
    help.setBounds (0, (getHeight() - buttonSize) / 2, buttonSize, buttonSize);
    const auto left = buttonSize + gap;
    // Clamped at zero, so a strip narrower than 34 px gets an empty text area, and paint stops
    // after the rule.
    textArea = { left, 0, std::max (0, getWidth() - left), getHeight() };
}

void InfoStrip::paint (juce::Graphics& g)
{
    const auto ruleStart = help.getRight() + gap;

    if (getWidth() > ruleStart)
    {
        g.setColour (ruleColour);
        g.fillRect (ruleStart, 0, getWidth() - ruleStart, 1);
    }

    if (textArea.isEmpty())
        return;

    // A component whose help name is empty is not shown; it falls through to the idle text or the
    // hint.
    if (active && name.isNotEmpty())
    {
        const auto width = (float) textArea.getWidth();
        // First tried at 11/12.5; if that wraps, the layout is redone at 10/11.5 and keeps every
        // line it needs.
        auto layout = helpLayout (width, 11.0f, 12.5f);

        // Too long for one line: a smaller size, and then however many lines it takes.
        if (layout.getNumLines() > 1)
            layout = helpLayout (width, 10.0f, 11.5f);

        const auto area = textArea.toFloat();
        // The text block is centred vertically, never given more height than the text area.
        const auto height = std::min (area.getHeight(), layout.getHeight());
        layout.draw (g, area.withSizeKeepingCentre (area.getWidth(), height));
        return;
    }

    // Idle text wins over the hint, and is shown even while the strip is switched off.
    if (idleText.isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (fonts::sans (12.0f, fonts::regular));
        g.drawText (idleText, textArea, juce::Justification::centredLeft, true);
        return;
    }

    // Switched off with no idle text, only the rule and the button are drawn.
    if (! active)
        return;

    static const juce::String hint { "Point at any control to see what it does. Double-click a knob to reset it." };
    g.setColour (textColour.withAlpha ((juce::uint8) 0x8C));
    const auto font = fonts::sans (12.0f, fonts::regular);

    // At 12 if it fits on one line; otherwise at 11 over up to two lines, never squeezed sideways
    // (minimum horizontal scale 1.0).
    if (font.getStringWidthFloat (hint) <= (float) textArea.getWidth())
    {
        g.setFont (font);
        g.drawText (hint, textArea, juce::Justification::centredLeft, false);
    }
    else
    {
        g.setFont (fonts::sans (11.0f, fonts::regular));
        g.drawFittedText (hint, textArea, juce::Justification::centredLeft, 2, 1.0f);
    }
}

juce::TextLayout InfoStrip::helpLayout (float width, float nameSize, float textSize) const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    // Name and description form one attributed string, so the description wraps on after the
    // upper-case name and its three-space gap.
    text.append (name.toUpperCase() + "   ", fonts::sans (nameSize, fonts::semiBold).withExtraKerningFactor (0.12f), nameColour);
    text.append (description, fonts::sans (textSize, fonts::regular), textColour);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

void InfoStrip::timerCallback()
{
    showHelpFor (helpUnderMouse());
}

void InfoStrip::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // dontSendNotification keeps this update from reaching the button's listeners; the whole strip
    // is repainted because the button's glyph colour depends on the switch.
    help.setToggleState (settings->isVisible(), juce::dontSendNotification);
    showHelpFor (helpUnderMouse());
    repaint();
}

void InfoStrip::showHelpFor (juce::Component* under)
{
    // Pointing at the help button shows its own help even while the switch is off, so its purpose
    // can still be read.
    const auto on = under == &help || settings->isVisible();

    juce::String newName, newDescription;

    // While inactive, name and description stay empty.
    if (under != nullptr && on)
    {
        newName = under->getProperties()[properties::helpName].toString();
        newDescription = under->getProperties()[properties::helpDescription].toString();
    }

    // Nothing changed, so nothing is repainted; this keeps the 66 ms poll from repainting all the
    // time.
    if (newName == name && newDescription == description && on == active)
        return;

    name = newName;
    description = newDescription;
    active = on;

    // Only the visible part of the text area is repainted; when it is empty, as in a very narrow
    // strip, nothing is.
    if (const auto dirty = textArea.getIntersection (getLocalBounds()); ! dirty.isEmpty())
        repaint (dirty);
}

juce::Component* InfoStrip::helpUnderMouse() const
{
    // A hidden host clears the help on the next tick.
    if (! host.isShowing())
        return nullptr;

    auto& desktop = juce::Desktop::getInstance();
    const auto mouse = desktop.getMainMouseSource().getScreenPosition().roundToInt();
    // Asked across every window, so a window lying over the host yields a component outside it.
    const auto* under = desktop.findComponentAt (mouse);

    // Another window, or a component outside host, lies over the pointer.
    if (under == nullptr || ! (under == &host || host.isParentOf (under)))
        return nullptr;

    // The screen point is converted into host's coordinates before the search.
    return helpAt (host, host.getLocalPoint (nullptr, mouse));
}

juce::Component* InfoStrip::helpAt (juce::Component& host, juce::Point<int> position)
{
    if (! host.getLocalBounds().contains (position))
        return nullptr;

    // The walk stops before host, so host's own help is never shown. Any component holding the
    // property, even an empty one, ends the search.
    for (auto* c = deepestAt (host, position); c != nullptr && c != &host; c = c->getParentComponent())
        if (c->getProperties().contains (properties::helpName))
            return c;

    return nullptr;
}

juce::Component* InfoStrip::deepestAt (juce::Component& component, juce::Point<int> point)
{
    auto* current = &component;

    for (;;)
    {
        juce::Component* next = nullptr;

        // Children are tried from the last to the first, front to back, so the topmost one at the
        // point wins.
        for (auto i = current->getNumChildComponents(); --i >= 0;)
        {
            auto* child = current->getChildComponent (i);
            const auto local = child->getLocalPoint (current, point);

            if (! child->isVisible() || ! child->getLocalBounds().contains (local))
                continue;

            bool takesClicks = false, childrenTakeClicks = false;
            child->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);

            // A child that ignores clicks is entered without a hit test, so the search reaches
            // help on components inside click-through containers; a child that takes clicks must
            // pass its hitTest.
            if (! takesClicks || child->hitTest (local.x, local.y))
            {
                next = child;
                point = local;
                break;
            }
        }

        // No child contains the point, so current is the deepest component there.
        if (next == nullptr)
            return current;

        current = next;
    }
}

} // namespace dacu
