#include "editor/TolvaWindow.h"
#include "processor/TolvaProcessor.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace tolva::test
{
namespace
{
    TEST (EditorSmoke, TheProcessorMakesAWindowThatPaints)
    {
        TolvaProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        ASSERT_NE (dynamic_cast<TolvaWindow*> (window.get()), nullptr);

        const auto image = render (window->getWidth(), window->getHeight(), [&] (juce::Graphics& g) { window->paintEntireComponent (g, true); });
        EXPECT_FALSE (opaqueBounds (image).isEmpty());
    }
} // namespace
} // namespace tolva::test
