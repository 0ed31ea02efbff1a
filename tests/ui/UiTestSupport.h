#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace TolvaTest
{

/** Dispatches the message queue for about ms milliseconds, or until done() holds.
    Returns whether done() held. */
bool runMessagesUntil (int ms, const std::function<bool()>& done = {});

/** The maker's settings folder under the temporary home these tests run in. */
juce::File settingsFolder();

/** A transparent ARGB image of the size, with paint() drawn into it. */
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& paint);

/** The smallest rectangle holding every pixel of the image whose alpha is above
    threshold; empty when there is none. */
juce::Rectangle<int> opaqueBounds (const juce::Image& image, int threshold = 0);

/** Whether two images hold the same pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b);

} // namespace TolvaTest
