#include "UiTestSupport.h"

#include "toolkit/ScaledEditor.h"
#include "toolkit/Settings.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    struct Processor : juce::AudioProcessor
    {
        const juce::String getName() const override { return "Test"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    /** A desktop whose main display has the user area given, or none, with the mouse
        button held while *buttonDown is set (never, without one). */
    dacu::ScaledEditor::Desktop desktopWith (std::optional<juce::Rectangle<int>> userArea, const bool* buttonDown = nullptr)
    {
        dacu::ScaledEditor::Desktop desktop;
        desktop.mainUserArea = [userArea] { return userArea; };
        desktop.isMouseButtonDown = [buttonDown] { return buttonDown != nullptr && *buttonDown; };
        return desktop;
    }

    // Room for every stored zoom, even one beyond the largest (the fit comes first, the
    // limits after): the fit leaves each as it is.
    const juce::Rectangle<int> roomy { 0, 0, 7680, 4320 };

    struct ScaledEditorTest : ::testing::Test
    {
        Processor processor;
        juce::Component content;

        ScaledEditorTest() { content.setSize (950, 800); }

        // Stores a zoom as text, the way another version or a hand edit might.
        static void store (const juce::String& window, const juce::String& text)
        {
            dacu::settings::saveText (window, "zoom", text);
        }
    };

    TEST_F (ScaledEditorTest, OpensAtTheStoredZoomWithinItsLimits)
    {
        const std::tuple<const char*, const char*, double, int> cases[] = {
            { "opens.a", nullptr, 1.0, 950 },
            { "opens.b", "1.25", 1.0, 1188 },
            { "opens.c", "3", 1.0, 1900 },
            { "opens.d", "0.1", 1.0, 570 },
            { "opens.e", "nan", 1.15, 1092 }, // not a number: the default
            { "opens.f", "inf", 1.0, 950 },
            { "opens.g", "rubbish", 1.0, 570 }, // reads as 0: the smallest zoom
        };

        // The same on a display with room for all of them as with no main display: the
        // window is sized from the desktop the editor is given, whatever X server runs.
        for (const auto& userArea : { std::optional<juce::Rectangle<int>> (roomy), std::optional<juce::Rectangle<int>>() })
        {
            for (const auto& [window, stored, fallback, width] : cases)
            {
                if (stored != nullptr)
                    store (window, stored);

                dacu::ScaledEditor editor (processor, content, window, fallback, desktopWith (userArea));
                EXPECT_EQ (editor.getWidth(), width) << window;
                EXPECT_EQ (editor.getHeight(), juce::roundToInt (width * 800.0 / 950.0)) << window;
                EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 950, 800)) << "the content keeps its design size";
                EXPECT_NEAR (content.getTransform().mat00, width / 950.0, 0.001) << window;
            }
        }
    }

    TEST_F (ScaledEditorTest, OpensFittedToTheDisplayItIsGivenAndKeepsTheStoredZoom)
    {
        store ("fits", "1.25");

        // 1366 x 768: 1297.7 x 688 of room; 1.25, 1.0 and 0.9 are too tall, 0.85 fits.
        dacu::ScaledEditor editor (processor, content, "fits", 1.0, desktopWith (juce::Rectangle<int> (0, 0, 1366, 768)));
        EXPECT_EQ (editor.getWidth(), 808);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("fits", -1.0), 1.25);
    }

    TEST_F (ScaledEditorTest, ResizingStoresTheZoomToTwoDecimals)
    {
        const bool dragging = true; // the user drags the corner
        dacu::ScaledEditor editor (processor, content, "resize", 1.0, desktopWith (roomy, &dragging));

        const std::pair<int, double> cases[] = { { 1187, 1.25 }, { 1092, 1.15 }, { 570, 0.6 }, { 1900, 2.0 } };

        for (const auto& [width, zoom] : cases)
        {
            editor.setSize (width, juce::roundToInt (width * 800.0 / 950.0));
            EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("resize", -1.0), zoom) << width;
            EXPECT_FLOAT_EQ (content.getTransform().mat00, (float) (width / 950.0));
        }

        EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 570);
        EXPECT_EQ (editor.getConstrainer()->getMaximumHeight(), 1600);
        EXPECT_DOUBLE_EQ (editor.getConstrainer()->getFixedAspectRatio(), 950.0 / 800.0);
    }

    // A host that sizes the window as it opens it (jalv's Qt window gives it 950 x 698):
    // shown, and the user's zoom stays stored, until the user sizes the window.
    TEST_F (ScaledEditorTest, AHostsSizeIsShownNotStoredUntilTheUserSizesTheWindow)
    {
        store ("host", "1.25");
        bool buttonDown = false;
        dacu::ScaledEditor editor (processor, content, "host", 1.0, desktopWith (roomy, &buttonDown));
        ASSERT_EQ (editor.getWidth(), 1188);

        editor.setSize (829, 698);
        EXPECT_NEAR (content.getTransform().mat00, 0.8726, 0.001) << "shown at the host's size";
        editor.setSize (1000, 842);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("host", -1.0), 1.25) << "the host's sizes are not stored";
        EXPECT_FALSE (editor.sizedByUser());

        // The user drags the host window's frame: stored while the button is held, and the
        // drag's last size too, which may arrive once it is up.
        buttonDown = true;
        editor.setSize (1092, 920);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("host", -1.0), 1.15);
        buttonDown = false;
        editor.setSize (1140, 960);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("host", -1.0), 1.2);
        EXPECT_TRUE (editor.sizedByUser());
    }

    TEST (ScaledEditor, FitStepsDownUntilTheDesignFitsTheDisplay)
    {
        struct Case
        {
            double zoom;
            int width, height; // the display's user area
            double expected;
        };

        const Case cases[] = {
            { 1.25, 1440, 875, 0.9 },   // 1368 x 795 of room: 1.25 and 1.0 too big
            { 0.95, 1920, 1055, 0.95 }, // fits: kept between two steps
            { 0.95, 1440, 875, 0.95 },  // 902.5 x 760 fits 1368 x 795
            { 2.0, 2560, 1415, 1.0 },   // too tall: the first step that fits
            { 1.0, 800, 500, 0.6 },     // nothing fits: the last step
            { 1.0, 1000, 0, 0.6 },
            { 0.95, 1440, 820, 0.9 }, // min (1.0, 0.95) is still too big
        };

        for (const auto& c : cases)
        {
            EXPECT_DOUBLE_EQ (dacu::ScaledEditor::fitZoom (c.zoom, { 0, 0, c.width, c.height }, 950, 800), c.expected)
                << c.zoom << " on " << c.width << " x " << c.height;
        }
    }

} // namespace
} // namespace TolvaTest
