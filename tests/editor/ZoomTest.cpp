// The window and its zoom: the keys, the default and largest zoom from the display, the
// size menu, the centring of a wide window and the zoom it stores and shows.
#include "editor/EditorEnvironment.h"
#include "editor/TolvaWindow.h"
#include "editor/Zoom.h"
#include "processor/TolvaProcessor.h"
#include "toolkit/Settings.h"

#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    namespace zoom = Tolva::zoom;
    using juce::KeyPress;
    using juce::ModifierKeys;

    // Shorthand for the Ctrl modifier, used alone or combined with Shift below.
    constexpr auto ctrl = ModifierKeys::ctrlModifier;

    // Builds a w by h display area at the origin, in the optional form the zoom functions take,
    // where std::nullopt stands for no display.
    std::optional<juce::Rectangle<int>> area (int w, int h)
    {
        return juce::Rectangle<int> (0, 0, w, h);
    }

    //==============================================================================
    TEST (ZoomKeys, OnlyCtrlWithPlusMinusOrZeroAreZoomKeys)
    {
        struct Case
        {
            KeyPress key;
            zoom::Key expected;
        };

        // Shift with '-' gives '_' and still counts as down, and the number-pad keys carry no text
        // character. Alt alone, no modifier, or Ctrl with another digit all give none.
        const Case cases[] = {
            { KeyPress ('=', ctrl, '='), zoom::Key::up },
            { KeyPress ('+', ctrl | ModifierKeys::shiftModifier, '+'), zoom::Key::up },
            { KeyPress (KeyPress::numberPadAdd, ctrl, 0), zoom::Key::up },
            { KeyPress ('-', ctrl, '-'), zoom::Key::down },
            { KeyPress ('-', ctrl | ModifierKeys::shiftModifier, '_'), zoom::Key::down },
            { KeyPress (KeyPress::numberPadSubtract, ctrl, 0), zoom::Key::down },
            { KeyPress ('0', ctrl, '0'), zoom::Key::reset },
            { KeyPress ('=', ModifierKeys(), '='), zoom::Key::none }, // without Ctrl the key goes on
            { KeyPress ('=', ModifierKeys::altModifier, '='), zoom::Key::none },
            { KeyPress ('9', ctrl, '9'), zoom::Key::none },
        };

        for (const auto& c : cases)
            EXPECT_EQ (zoom::keyOf (c.key), c.expected) << c.key.getTextDescription();
    }

    TEST (ZoomKeys, StepsCountAZoomWithinHalfAPercentOfAStepAsThatStep)
    {
        struct Case
        {
            zoom::Key key;
            double current, fit, expected;
        };

        // From 1.0, up steps to 1.15 and down to 0.85. A zoom within half a percent of a step
        // counts as that step: 0.997 counts as 1.0, and 1.1494 counts as 1.15, so up goes on to
        // 1.25. Up stops at the fit but down does not, and reset gives 1.0 unless the fit is
        // lower.
        const Case cases[] = {
            { zoom::Key::up, 1.0, 2.0, 1.15 },
            { zoom::Key::down, 1.0, 2.0, 0.85 },
            { zoom::Key::reset, 1.5, 2.0, 1.0 },
            { zoom::Key::up, 0.997, 2.0, 1.15 }, // counts as 100 %
            { zoom::Key::down, 1.003, 2.0, 0.85 },
            { zoom::Key::up, 1.1494, 2.0, 1.25 }, // a window 1092 wide counts as 115 %
            { zoom::Key::up, 2.0, 2.0, 2.0 },     // no step beyond
            { zoom::Key::down, 0.6, 2.0, 0.6 },
            { zoom::Key::up, 1.0, 1.04375, 1.04375 }, // the app on a 1440 x 875 display: at most the fit
            { zoom::Key::reset, 1.0, 1.04375, 1.0 },
            { zoom::Key::reset, 1.0, 0.6, 0.6 }, // a display too small for 100 %
            { zoom::Key::down, 1.5, 0.6, 1.25 }, // down is never held to the fit
        };

        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ (zoom::afterKey (c.key, c.current, c.fit), c.expected) << (int) c.key << " from " << c.current;
    }

    TEST (DefaultZoom, ThePluginOpensAtOneTheAppAtTheLargestTwentiethThatFitsUpToOneAndAHalf)
    {
        struct Case
        {
            bool isApp;
            std::optional<juce::Rectangle<int>> display;
            double expected;
        };

        // The plugin gets 1.0 whatever the display. In the 1920 case, 1.21875 × 20 is 24.375,
        // floored to 24, and 24 / 20 is 1.2. The 2560 display would give 1.65, which is held to
        // 1.5. No display falls back to 1.0.
        const Case cases[] = {
            { false, area (2560, 1415), 1.0 },
            { true, area (1920, 1055), 1.2 }, // floor (min (1.9368, 1.21875) x 20) / 20
            { true, area (1440, 875), 1.0 },  // 0.95 fits: still 1.0, which fitting lowers as it opens
            { true, area (2560, 1415), 1.5 }, // 1.65, held to 1.5
            { true, area (1100, 900), 1.0 },
            { true, std::nullopt, 1.0 },
        };

        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ (zoom::defaultZoom (c.isApp, c.display), c.expected) << c.isApp << " " << (c.display ? c.display->toString() : "none");
    }

    TEST (MaxZoom, ThePluginGoesToTwoTheAppToWhatFitsItsDisplay)
    {
        // The plugin's maximum is 2.0 on any display. For the app, 1.04375 × 800 is 835 on the
        // 875-high display, 800 × 500 gives 0.6 (the smallest step), and both a 3840 × 2160
        // display and no display give 2.0.
        EXPECT_DOUBLE_EQ (zoom::maxZoom (false, area (800, 500)), 2.0);
        EXPECT_DOUBLE_EQ (zoom::maxZoom (true, area (1440, 875)), 1.04375);
        EXPECT_DOUBLE_EQ (zoom::maxZoom (true, area (800, 500)), 0.6);
        EXPECT_DOUBLE_EQ (zoom::maxZoom (true, area (3840, 2160)), 2.0);
        EXPECT_DOUBLE_EQ (zoom::maxZoom (true, std::nullopt), 2.0);
    }

    TEST (SizeMenu, TicksTheStepWithinHalfAPercentAndEnablesTheStepsThatFit)
    {
        // Joins the percents of the ticked items with commas, so a whole menu compares as one
        // string. The enabled lambda below does the same for enabled items.
        const auto ticked = [] (const std::vector<zoom::MenuItem>& items) {
            juce::StringArray t;
            for (const auto& item : items)
                if (item.ticked)
                    t.add (juce::String (item.percent));
            return t.joinIntoString (",");
        };

        const auto enabled = [] (const std::vector<zoom::MenuItem>& items) {
            juce::StringArray t;
            for (const auto& item : items)
                if (item.enabled)
                    t.add (juce::String (item.percent));
            return t.joinIntoString (",");
        };

        // 1092 / 950 ≈ 1.1495 lies within half a percent of 1.15, so 115 is ticked. 1100 / 950 ≈
        // 1.158 lies outside every step, so nothing is ticked.
        const auto plugin = zoom::sizeMenu (1092.0 / 950.0, 2.0);
        EXPECT_EQ (ticked (plugin), "115");
        EXPECT_EQ (enabled (plugin), "60,75,85,100,115,125,150,175,200");
        EXPECT_EQ (ticked (zoom::sizeMenu (1100.0 / 950.0, 2.0)), "");

        // With the app's fit of 1.04375, every step above 100 is disabled. A current zoom equal to
        // that fit sits on no step, so nothing is ticked.
        const auto app = zoom::sizeMenu (1.04375, zoom::maxZoom (true, area (1440, 875)));
        EXPECT_EQ (enabled (app), "60,75,85,100");
        EXPECT_EQ (ticked (app), "");

        const auto small = zoom::sizeMenu (0.6, zoom::maxZoom (true, area (800, 500)));
        EXPECT_EQ (enabled (small), "60") << "a maximum exactly on a step keeps that step";

        // With no current zoom, every item is disabled and 100 is ticked.
        const auto windowless = zoom::sizeMenu (std::nullopt, 2.0);
        EXPECT_EQ (enabled (windowless), "");
        EXPECT_EQ (ticked (windowless), "100");
    }

    TEST (Placement, AWindowWiderThanTheDesignShowsItAtItsHeightsScaleCentredAcross)
    {
        // The 800 height gives a scale of 1.0, and (1400 − 950) / 2 gives the offset of 225.
        const auto wide = zoom::placement (1400, 800);
        EXPECT_TRUE (wide.centred);
        EXPECT_DOUBLE_EQ (wide.scale, 1.0);
        EXPECT_FLOAT_EQ (wide.offsetX, 225.0f);

        // 1187 / 950 ≈ 1.2495 is below 1000 / 800 = 1.25, so the width's scale is used and there
        // is no offset.
        const auto tall = zoom::placement (1187, 1000);
        EXPECT_FALSE (tall.centred);
        EXPECT_NEAR (tall.scale, 1187.0 / 950.0, 1.0e-12);
        EXPECT_FLOAT_EQ (tall.offsetX, 0.0f);

        // A constrained size that rounds a pixel short is not centred.
        EXPECT_FALSE (zoom::placement (1093, 920).centred);
    }

    //==============================================================================
    /** The processor, its window and the settings store, with the display faked. */
    class WindowTest : public ::testing::Test
    {
    protected:
        // The standalone type is set before the processor is made so that it opens as the app. It
        // is reset to Undefined at once so that later processors open as plugins. Each call
        // replaces processor and returns its editor cast to TolvaWindow.
        std::unique_ptr<TolvaWindow> open (bool app = false)
        {
            if (app)
                juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);

            processor = std::make_unique<TolvaProcessor>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            return std::unique_ptr<TolvaWindow> (dynamic_cast<TolvaWindow*> (processor->createEditor()));
        }

        // The faked environment reads this through a reference, so setting it during a test
        // changes at once what the window sees.
        bool buttonDown = false; // a mouse button is held (the user drags a frame or the corner)
        // Declared after buttonDown, so that field exists before withDisplay captures it. Declared
        // before processor, so the faked display is torn down only after the processor.
        EditorEnvironment::Scoped display { withDisplay (1440, 875, buttonDown) };
        std::unique_ptr<TolvaProcessor> processor;

        // Starts from the system environment and replaces only the display's user area and the
        // mouse-button check.
        static EditorEnvironment withDisplay (int w, int h, const bool& button)
        {
            auto e = EditorEnvironment::system();
            e.mainUserArea = [w, h] { return area (w, h); };
            e.isMouseButtonDown = [&button] { return button; };
            return e;
        }
    };

    // Returns the first direct child of the window that is a TolvaEditor, or null if there is
    // none.
    TolvaEditor* contentOf (TolvaWindow& window)
    {
        for (auto* child : window.getChildren())
            if (auto* editor = dynamic_cast<TolvaEditor*> (child))
                return editor;

        return nullptr;
    }

    TEST_F (WindowTest, TheKeysStepTheWindowAndLeaveOtherKeysToOthers)
    {
        auto window = open();
        window->setSize (950, 800);

        EXPECT_TRUE (window->keyPressed (KeyPress ('=', ctrl, '=')));
        // 950 × 800 is the design size, and each step scales both sides, here by 1.15.
        EXPECT_EQ (window->getWidth(), juce::roundToInt (950 * 1.15));
        EXPECT_EQ (window->getHeight(), juce::roundToInt (800 * 1.15));

        EXPECT_TRUE (window->keyPressed (KeyPress ('0', ctrl, '0')));
        EXPECT_EQ (window->getWidth(), 950);

        EXPECT_TRUE (window->keyPressed (KeyPress ('-', ctrl, '-')));
        EXPECT_EQ (window->getWidth(), juce::roundToInt (950 * 0.85));

        // Without Ctrl the window returns false and the width stays at the 0.85 step.
        EXPECT_FALSE (window->keyPressed (KeyPress ('-', ModifierKeys(), '-')));
        EXPECT_EQ (window->getWidth(), juce::roundToInt (950 * 0.85));
    }

    TEST_F (WindowTest, TheAppsKeysStopAtTheSizeThatFitsItsDisplay)
    {
        auto window = open (true);
        window->setSize (950, 800);

        EXPECT_TRUE (window->keyPressed (KeyPress ('=', ctrl, '=')));
        // 950 × 1.04375 ≈ 991.6, which rounds to 992, because up stops at the fit rather than at
        // 1.15.
        EXPECT_EQ (window->getWidth(), 992); // 1.04375 on a 1440 x 875 display
        EXPECT_NEAR (window->zoom(), 1.04375, 0.001);
        EXPECT_DOUBLE_EQ (window->maxZoom(), 1.04375);

        EXPECT_TRUE (window->keyPressed (KeyPress ('0', ctrl, '0')));
        EXPECT_EQ (window->getWidth(), 950);
    }

    TEST_F (WindowTest, SetZoomKeepsTheWindowWithinItsRange)
    {
        auto window = open();
        // Both values are held to the range: 570 is 950 × 0.6, and 1900 × 1600 is the design
        // doubled.
        window->setZoom (0.2);
        EXPECT_EQ (window->getWidth(), 570);
        window->setZoom (3.0);
        EXPECT_EQ (window->getWidth(), 1900);
        EXPECT_EQ (window->getHeight(), 1600);
    }

    TEST_F (WindowTest, AWindowWiderThanTheDesignStoresAndShowsTheZoomItShows)
    {
        auto window = open();
        auto* editor = contentOf (*window);
        ASSERT_NE (editor, nullptr);
        TolvaEditorTestAccess access (*editor);

        // The user makes the window wider than the design: it is shown at 100 %, centred,
        // and that is what is stored and labelled.
        buttonDown = true;
        // With buttonDown set, the resize counts as the user's, so its zoom is stored.
        window->setSize (1400, 800);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 1.0);
        // A scale of 1.0 shifted by 225, which is (1400 − 950) / 2.
        EXPECT_EQ (editor->getTransform(), juce::AffineTransform::scale (1.0f).translated (225.0f, 0.0f));
        // The size label is read after a tick, since the editor's timer is what updates it.
        access.tick();
        EXPECT_EQ (access.sizeButton().getButtonText(), "100%");

        // Taller than the design: the width's scale, as a plain scale.
        window->setSize (1187, 1000);
        // 1187 / 950 ≈ 1.2495 is stored as 1.25, the step it lies within half a percent of.
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 1.25);
        EXPECT_EQ (editor->getTransform(), juce::AffineTransform::scale ((float) (1187.0 / 950.0)));

        // 1092 / 950 ≈ 1.1495 reads as 115%.
        window->setSize (1092, 920);
        access.tick();
        EXPECT_EQ (access.sizeButton().getButtonText(), "115%");
        EXPECT_TRUE (access.sizeButton().isVisible());

        // The design itself never changes size.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 950, 800));
    }

    TEST_F (WindowTest, ThePluginAndTheAppKeepTheirOwnZoom)
    {
        {
            // Each block closes its window before the next one opens. The plugin's zoom lands
            // under "Tolva" and the app's under "Tolva app".
            auto window = open();
            window->setZoom (1.25);
        }
        {
            auto window = open (true);
            window->setZoom (0.75);
        }

        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 1.25);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva app", -1.0), 0.75);
    }

    // jalv's Qt window gives the editor 950 x 698 as it opens it: shown at 87 %, and the
    // user's zoom stays stored for the next host; the keys and the size menu store theirs.
    TEST_F (WindowTest, AZoomTheHostImposesIsShownTheOneTheUserChoosesIsStored)
    {
        // 1.25 is stored before opening so the window starts from it.
        dacu::settings::saveZoom ("Tolva", 1.25);
        auto window = open();
        ASSERT_EQ (window->getWidth(), 855) << "1.25 fitted to the display: 0.9";

        // buttonDown is false here, so this resize is the host's. It is shown at 698 / 800 ≈ 0.87,
        // and the stored zoom stays at 1.25.
        window->setSize (950, 698);
        EXPECT_NEAR (window->zoom(), 0.87, 0.005);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 1.25) << "the host's size is not the user's";

        window = open();
        EXPECT_EQ (window->getWidth(), 855) << "the user's zoom again, not the host's";

        // A key, then the size menu.
        window->setSize (950, 698);
        // A key press is the user's choice, so 0.85 is stored even though the host set the current
        // size.
        EXPECT_TRUE (window->keyPressed (KeyPress ('-', ctrl, '-')));
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 0.85);
        window->setZoom (0.6);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 0.6);

        // A step chosen on the very size the host had set.
        window = open();
        // Still no button is held, so the host's 1092 × 920 leaves 0.6 stored. Choosing 1.15, the
        // step that size already shows, is stored all the same.
        window->setSize (1092, 920);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 0.6);
        window->setZoom (1.15);
        EXPECT_DOUBLE_EQ (dacu::settings::zoomFor ("Tolva", -1.0), 1.15);
    }

    TEST_F (WindowTest, WithoutAWindowAroundItTheEditorHidesTheZoomLabel)
    {
        // An editor built on its own, with no TolvaWindow around it.
        TolvaProcessor alone;
        TolvaEditor editor (alone);
        TolvaEditorTestAccess access (editor);
        access.tick();
        EXPECT_FALSE (access.sizeButton().isVisible());
    }

    TEST_F (WindowTest, TheCornerGripDrawsThreeFaintLines)
    {
        auto window = open();
        TolvaWindowParts::GripLook grip;
        // render and opaqueBounds come from UiTestSupport. The two flags after the size are
        // drawCornerResizer's mouse-over and mouse-dragging states.
        const auto image = render (16, 16, [&] (juce::Graphics& g) { grip.drawCornerResizer (g, 16, 16, false, false); });
        const auto drawn = opaqueBounds (image);

        // From (4.8, 14) to (14, 4.8) at the outside, 1.2 px thick.
        EXPECT_GE (drawn.getX(), 4);
        EXPECT_LE (drawn.getRight(), 15);
        EXPECT_LE (drawn.getBottom(), 15);
        EXPECT_GE (drawn.getY(), 4);
        EXPECT_LE (image.getPixelAt (14, 14).getAlpha(), 20) << "the corner itself stays clear";

        const auto hot = render (16, 16, [&] (juce::Graphics& g) { grip.drawCornerResizer (g, 16, 16, true, false); });
        // Takes the largest alpha over every pixel of each image, so the hovered grip must reach a
        // higher peak than the plain one.
        int quiet = 0, loud = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                quiet = std::max (quiet, (int) image.getPixelAt (x, y).getAlpha());
                loud = std::max (loud, (int) hot.getPixelAt (x, y).getAlpha());
            }

        EXPECT_GT (loud, quiet) << "brighter under the mouse";
    }
} // namespace
} // namespace TolvaTest
