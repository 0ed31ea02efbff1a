#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A host situation some platforms have: a plugin view in a view-service window that
    another window sits over stops taking clicks until the host lays it out again.
    While that lasts, KeepClickable nudges the window (1 px taller, then back). */
namespace dacu::hostwindows
{

/** Whether this platform's hosts can leave a plugin window in that state at all.
    Where they cannot, nothing is watched. Defined by the platform layer. */
bool canBeCovered();

/** Whether another window under the mouse covers the component's window. False
    whenever a query fails, so that nothing is nudged. Defined by the platform layer. */
bool isCovered (juce::Component& component);

/** Watches a window every 50 ms while isCovered holds, nudging it at most every
    500 ms. Message thread only. */
class KeepClickable : private juce::Timer
{
public:
    explicit KeepClickable (juce::Component& windowToWatch);
    ~KeepClickable() override;

    /** Starts watching, on platforms where the window can be covered. */
    void start();
    void stop();

private:
    void timerCallback() override;

    juce::Component& window;
    juce::uint32 lastNudge = 0; // juce::Time::getMillisecondCounter() at the last nudge

    JUCE_DECLARE_NON_COPYABLE (KeepClickable)
};

} // namespace dacu::hostwindows
