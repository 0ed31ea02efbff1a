// The whole editor painted in every canned state, in both themes and at both ends of the
// zoom, and the editor's look drawing every button and menu form it has. Also built with
// UndefinedBehaviorSanitizer (tolva_ubsan_tests).
#include "editor/Palette.h"
#include "editor/TolvaWindow.h"
#include "processor/TolvaProcessor.h"

#include "CannedEditors.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    // Pixels that differ from the window's background.
    int drawnPixels (const juce::Image& image)
    {
        // The background is sampled at x = 1 halfway down, taken to be bare window. Only every
        // second pixel in each direction is tested, so a count of 500 stands for about 2000
        // pixels.
        const auto background = image.getPixelAt (1, image.getHeight() / 2);
        int drawn = 0;

        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                drawn += image.getPixelAt (x, y) != background ? 1 : 0;

        return drawn;
    }

    TEST (EditorSmoke, TheProcessorMakesAWindowThatPaints)
    {
        TolvaProcessor processor;
        // createEditor hands over a new editor; the unique_ptr deletes it at the end of the test.
        std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
        ASSERT_NE (dynamic_cast<TolvaWindow*> (window.get()), nullptr);

        const auto image = render (window->getWidth(), window->getHeight(), [&] (juce::Graphics& g) { window->paintEntireComponent (g, true); });
        EXPECT_FALSE (opaqueBounds (image).isEmpty());
    }

    TEST (EditorSmoke, EveryCannedStatePaintsInBothThemesAndAtBothEndsOfTheZoom)
    {
        for (const auto& [state, name] : cannedStates)
        {
            // Each canned state is ticked once, so the editor takes its snapshot before painting.
            CannedEditor canned (state);
            canned.access().tick();

            for (const auto theme : { 0, 1 })
            {
                // The editor paints at 950 x 800 whatever the theme. Its left edge gives a
                // background colour that differs between theme 0 and theme 1.
                const auto editor = canned.paintEditor (theme);
                EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 950, 800)) << name;
                EXPECT_EQ (editor.getPixelAt (4, 400), theme == 0 ? juce::Colour (0xFF0F1012) : juce::Colour (0xFFE4E2DD)) << name;
                EXPECT_GT (drawnPixels (editor), 500) << name << " " << theme;

                for (const auto zoom : { 0.6, 1.5, 2.0 })
                {
                    // The window scales its width with zoom: at 0.6, 950 * 0.6 gives 570.
                    const auto window = canned.paintWindow (zoom, theme);
                    EXPECT_EQ (window.getWidth(), juce::roundToInt (950 * zoom)) << name;
                    EXPECT_GT (drawnPixels (window), 100) << name << " " << zoom;
                }
            }
        }

        // Restores the process-wide colour set that the fixture destructor also restores, since
        // painting in theme 1 changed it.
        Tolva::useColours (true);
    }

    TEST (EditorSmoke, TheLookDrawsEveryButtonFormAndMenuItemInBothThemes)
    {
        CannedEditor canned (Canned::noReading);
        auto& look = dynamic_cast<TolvaEditor::Look&> (canned.editor().getLookAndFeel());

        juce::TextButton listen ("Export settings"), segment ("Last export"), round;
        listen.getProperties().set ("voiceStyle", "listen");
        segment.getProperties().set ("voiceStyle", "segment");

        for (const auto theme : { 0, 1 })
        {
            canned.access().setTheme (theme);

            for (auto* button : { &listen, &segment, &round })
            {
                // Tiny and zero sizes are drawn too. The render is at least 1 x 1, because an
                // image needs a positive size.
                for (const auto size : { juce::Point<int> (136, 28), juce::Point<int> (5, 5), juce::Point<int> (0, 0) })
                {
                    button->setSize (size.x, size.y);

                    // Bit 1 is highlighted, bit 2 is down and bit 4 is toggled on, so all eight
                    // combinations are drawn.
                    for (int flags = 0; flags < 8; ++flags)
                    {
                        button->setToggleState ((flags & 4) != 0, juce::dontSendNotification);
                        render (std::max (size.x, 1), std::max (size.y, 1), [&] (juce::Graphics& g) {
                            look.drawButtonBackground (g, *button, juce::Colours::transparentBlack, (flags & 1) != 0, (flags & 2) != 0);
                            look.drawButtonText (g, *button, (flags & 1) != 0, (flags & 2) != 0);
                        });
                    }
                }
            }

            for (const auto width : { 220, 45, 20, 0 })
            {
                // In JUCE's drawPopupMenuItem, bit 8 makes a separator, bit 1 active, bit 2
                // highlighted and bit 4 ticked. A ticked item also gets a shortcut text, so all
                // sixteen combinations are drawn.
                for (int flags = 0; flags < 16; ++flags)
                {
                    render (std::max (width, 1), 24, [&] (juce::Graphics& g) {
                        look.drawPopupMenuBackground (g, width, 24);
                        look.drawPopupMenuItem (g, { 0, 0, width, 24 }, (flags & 8) != 0, (flags & 1) != 0, (flags & 2) != 0,
                                                (flags & 4) != 0, false, "115%", (flags & 4) != 0 ? "Ctrl =" : "", nullptr, nullptr);
                    });
                }
            }
        }

        Tolva::useColours (true);
    }

    TEST (EditorLook, ADisabledButtonIsDrawnDimmedInEveryFormAndBothThemes)
    {
        CannedEditor canned (Canned::noReading);
        auto& look = dynamic_cast<TolvaEditor::Look&> (canned.editor().getLookAndFeel());

        juce::TextButton listen ("Clear"), segment ("Last export"), round;
        listen.getProperties().set ("voiceStyle", "listen");
        segment.getProperties().set ("voiceStyle", "segment");

        // The most opaque pixel the button leaves on a clear image: its ink at full strength.
        const auto strongest = [&look] (juce::TextButton& button) {
            const auto image = render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g) {
                look.drawButtonBackground (g, button, juce::Colours::transparentBlack, false, false);
                look.drawButtonText (g, button, false, false);
            });

            int most = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    most = std::max (most, (int) image.getPixelAt (x, y).getAlpha());

            return most;
        };

        // Regression: Clear, ‹ and › looked the same enabled and disabled.
        for (const auto theme : { 0, 1 })
        {
            canned.access().setTheme (theme);

            for (auto* button : { &listen, &segment, &round })
            {
                for (const auto on : { false, true })
                {
                    button->setSize (62, 26);
                    button->setToggleState (on, juce::dontSendNotification);
                    button->setEnabled (true);
                    const auto enabled = strongest (*button);
                    button->setEnabled (false);
                    const auto disabled = strongest (*button);

                    // The disabled ink may be at most half as opaque as the enabled ink, yet must
                    // not vanish.
                    EXPECT_LE (disabled * 2, enabled) << theme << " " << button->getProperties()["voiceStyle"].toString() << " " << on;
                    EXPECT_GT (disabled, 0) << "still there, only dimmed";
                }
            }
        }

        Tolva::useColours (true);
    }

    TEST (EditorSmoke, TheSelectedTabInTheLightThemeIsFilledWithItsAccent)
    {
        CannedEditor canned (Canned::passingExport);
        canned.access().setTheme (1);
        auto& look = canned.editor().getLookAndFeel();
        auto& tab = canned.access().exportTab();
        ASSERT_TRUE (tab.getToggleState());

        // Samples the tab's fill at its centre, resting or hovered.
        const auto pixel = [&] (bool highlighted) {
            return render (tab.getWidth(), tab.getHeight(), [&] (juce::Graphics& g) { look.drawButtonBackground (g, tab, juce::Colours::transparentBlack, highlighted, false); })
                .getPixelAt (tab.getWidth() / 2, tab.getHeight() / 2);
        };

        // The image keeps premultiplied pixels: the colour comes back within a few steps.
        const auto near = [] (juce::Colour got, juce::Colour expected) {
            return got.getAlpha() == expected.getAlpha() && std::abs (got.getRed() - expected.getRed()) <= 3
                   && std::abs (got.getGreen() - expected.getGreen()) <= 3 && std::abs (got.getBlue() - expected.getBlue()) <= 3;
        };

        // The hovered fill has the same accent as the resting one but is more opaque.
        EXPECT_TRUE (near (pixel (false), juce::Colour (0x2E0F766E))) << pixel (false).toDisplayString (true);
        EXPECT_TRUE (near (pixel (true), juce::Colour (0x3D0F766E))) << pixel (true).toDisplayString (true);

        auto& other = canned.access().playbackTab();
        const auto idle = render (other.getWidth(), other.getHeight(), [&] (juce::Graphics& g) { look.drawButtonBackground (g, other, juce::Colours::transparentBlack, false, false); });
        // The playback tab, not selected, is drawn as fully transparent.
        EXPECT_TRUE (opaqueBounds (idle).isEmpty()) << "an unselected tab shows nothing until hovered";

        Tolva::useColours (true);
    }
} // namespace
} // namespace TolvaTest
