#include "toolkit/HostWindows.h"

namespace dacu::hostwindows
{

namespace
{
    constexpr int watchInterval = 50;          // ms between checks
    constexpr juce::int32 nudgeInterval = 500; // ms at least between two nudges
} // namespace

KeepClickable::KeepClickable (juce::Component& windowToWatch)
    : window (windowToWatch)
{
}

KeepClickable::~KeepClickable()
{
    stopTimer();
}

void KeepClickable::start()
{
    if (canBeCovered())
        startTimer (watchInterval);
}

void KeepClickable::stop()
{
    stopTimer();
}

void KeepClickable::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    if ((juce::int32) (now - lastNudge) < nudgeInterval || ! isCovered (window))
        return;

    lastNudge = now;
    const auto width = window.getWidth();
    const auto height = window.getHeight();
    window.setBounds (window.getX(), window.getY(), width, height + 1);

    // Restored on the next turn of the message loop, so the host sees two layouts.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&window), width, height] {
        if (auto* w = safe.getComponent())
            w->setBounds (w->getX(), w->getY(), width, height);
    });
}

} // namespace dacu::hostwindows
