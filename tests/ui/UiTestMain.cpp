// Runs the UI tests with JUCE's GUI initialised (no display needed: everything
// renders with the software renderer) and in a home folder of their own, so that no
// test reads or writes the user's settings.
#include "UiTestSupport.h"

#include "tools/home/TemporaryHome.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own loop step (what its modal loops run); public in all but the header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace TolvaTest
{

bool runMessagesUntil (int ms, const std::function<bool()>& done)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (done && done())
            return true;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return done && done();
}

juce::File settingsFolder()
{
    return juce::File ("~/.config/divedaroz");
}

juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, std::max (width, 1), std::max (height, 1), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

juce::Rectangle<int> opaqueBounds (const juce::Image& image, int threshold)
{
    juce::Rectangle<int> bounds;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() > threshold)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

} // namespace TolvaTest

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const TolvaTools::TemporaryHome home ("tolva-ui-tests");

    if (! home.made())
        return 1;

    const juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
