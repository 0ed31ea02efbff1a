/*
 * Tests the About panel both as static texts and as a painted, clickable component. The static
 * helpers are checked directly, with a bool choosing the app's or the plugin's wording. The
 * fixture paints the panel at the design size, because painting is what sets linkArea. The click
 * and hover tests then aim at that rectangle, counting onClose calls and the URLs the test Desktop
 * records. The last test drives the panel through the editor's showAbout toggle and pumps the
 * message loop, since removal is deferred until after the click.
 */
#include "editor/Palette.h"
#include "editor/panels/AboutPanel.h"
#include "processor/TolvaProcessor.h"

#include "PanelTestSupport.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    using About = TolvaEditor::AboutPanel;

    TEST (AboutPanel, ThePluginAndTheAppEachTellTheirOwnSteps)
    {
        // false gives the plugin's wording and true the app's; both must stay at exactly four
        // steps.
        const auto plugin = About::steps (false);
        const auto app = About::steps (true);
        ASSERT_EQ (plugin.size(), 4);
        ASSERT_EQ (app.size(), 4);

        EXPECT_EQ (plugin[0], "Put it last on your output (the stereo out or master).");
        EXPECT_TRUE (plugin[1].startsWith ("Bounce a chapter, in any DAW"));
        EXPECT_EQ (app[0], "Export your chapters as MP3s (or WAVs).");
        EXPECT_EQ (app[3], "Also a plugin (VST3, LV2), to check as you mix in your DAW.");

        // The two trademark texts differ only in their subject; the leading space shows the
        // sentence is appended after another one.
        EXPECT_TRUE (About::trademarks (false).contains (" This plugin isn't made or endorsed by them."));
        EXPECT_TRUE (About::trademarks (true).contains (" This app isn't made or endorsed by them."));
        EXPECT_TRUE (About::trademarks (true).startsWith ("ACX and Audible belong to Audible, Inc. "));
    }

    TEST (AboutPanel, TheMakersLineCarriesTheVersionOfTheBuild)
    {
        // The version comes from JucePlugin_VersionString, so the line follows the build with no
        // edit here.
        EXPECT_EQ (About::makerLine(), juce::String ("FREE FROM QUARN    VERSION ") + JucePlugin_VersionString);
        EXPECT_TRUE (About::linkText().startsWith ("Finding it useful? Leave a review on "));
        // The visible text ends with the review page's domain, so the words and the page that
        // opens cannot drift apart.
        EXPECT_TRUE (About::linkText().endsWith (About::reviewPage().getDomain()));
    }

    /** A painted panel at the design size: painting places the link. */
    struct AboutTest : public testing::Test
    {
        // Declared before the panel, so the desktop and its scoped environment exist before the
        // panel is built and outlive it.
        Desktop desktop;
        EditorEnvironment::Scoped scoped { desktop.environment() };
        About panel;
        // Counts onClose calls; closing clicks are asserted by this number rather than by removal.
        int closed = 0;

        void SetUp() override
        {
            // Colours are switched on before any paint, because the pixel checks compare against
            // palette colours.
            Tolva::useColours (true);
            panel.setBounds (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight);
            panel.onClose = [this] { ++closed; };
            // linkArea stays empty until the first paint, so a click before painting could never
            // hit the link.
            EXPECT_TRUE (panel.linkArea.isEmpty()) << "no link before the first paint";
            paint();
        }

        juce::Image paint()
        {
            // Renders the whole panel into an image of its own size; each call also refreshes
            // linkArea and overLink's drawing.
            return render (panel.getWidth(), panel.getHeight(), [&] (juce::Graphics& g) { panel.paintEntireComponent (g, false); });
        }
    };

    TEST_F (AboutTest, TheLinkRowKeepsWhatTheStepsLeaveOfIt)
    {
        // The card spans 223 to 577 vertically; the plugin's steps leave the link 16 px.
        EXPECT_FLOAT_EQ (panel.linkArea.getX(), 227.0f);
        // The bottom sits at 177 + 28 + 390 = 595 px; with a height of 16 the link's top is at
        // 579.
        EXPECT_FLOAT_EQ (panel.linkArea.getBottom(), 177.0f + 28.0f + 390.0f);
        EXPECT_FLOAT_EQ (panel.linkArea.getHeight(), 16.0f);

        // Switching to the app's steps and repainting reflows the card, and they leave the link 24
        // px instead of 16.
        panel.isApp = true;
        paint();
        EXPECT_FLOAT_EQ (panel.linkArea.getHeight(), 24.0f);
    }

    TEST_F (AboutTest, AClickOnTheLinkOpensThePageAndLeavesThePanelOpenWhileItsRightAndBottomEdgesClose)
    {
        // Copied once so every click below aims at the rectangle from the fixture's paint.
        const auto link = panel.linkArea;

        // The top-left corner and a point just inside the bottom-right corner both count as the
        // link, so the page opens twice and nothing closes.
        panel.mouseUp (mouseAt (panel, link.getTopLeft()));
        panel.mouseUp (mouseAt (panel, { link.getRight() - 0.01f, link.getBottom() - 0.01f }));
        const auto page = About::reviewPage().toString (true);
        EXPECT_EQ (desktop.urls, juce::StringArray (page, page));
        EXPECT_EQ (closed, 0);

        // A point exactly on the right edge lies outside the link, so the click closes the panel
        // instead of opening the page.
        panel.mouseUp (mouseAt (panel, { link.getRight(), link.getCentreY() }));
        EXPECT_EQ (closed, 1);
        panel.mouseUp (mouseAt (panel, { link.getCentreX(), link.getBottom() }));
        EXPECT_EQ (closed, 2);
        panel.mouseUp (mouseAt (panel, { 10.0f, 10.0f }));
        EXPECT_EQ (closed, 3);
        // Closing clicks open nothing: still only the two URLs.
        EXPECT_EQ (desktop.urls.size(), 2);
    }

    TEST_F (AboutTest, OverTheLinkTheCursorPointsAndTheLinkLightsUpWithItsUnderline)
    {
        const auto link = panel.linkArea;
        // The underline row is the link's vertical centre plus 8 px; for y 579 and height 16 that
        // is 579 + 8 + 8 = 595.
        const auto underlineY = juce::roundToInt (link.getY() + link.getHeight() / 2.0f + 8.0f);
        const auto idle = paint();

        panel.mouseMove (mouseAt (panel, link.getCentre()));
        EXPECT_TRUE (panel.overLink);
        EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

        const auto lit = paint();
        // Four pixels into the link on the underline row is tealLit only while hovered; the idle
        // image differs there.
        EXPECT_EQ (lit.getPixelAt ((int) link.getX() + 4, underlineY).getARGB(), Tolva::tealLit.getARGB());
        EXPECT_NE (idle.getPixelAt ((int) link.getX() + 4, underlineY).getARGB(), Tolva::tealLit.getARGB());

        panel.mouseExit (mouseAt (panel, link.getCentre()));
        EXPECT_FALSE (panel.overLink);
        EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
        // After the mouse leaves, the repaint matches the idle image exactly, so hover leaves no
        // trace.
        EXPECT_TRUE (samePixels (paint(), idle));
    }

    TEST (AboutPanelInEditor, TheButtonTogglesThePanelAndAClickClosesItAfterTheClick)
    {
        TolvaProcessor processor;
        TolvaEditor editor (processor);

        // Each showAbout call toggles: the first adds a panel covering the whole editor, in its
        // plugin wording.
        editor.showAbout (true);
        auto* panel = childOf<About> (editor);
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
        EXPECT_FALSE (panel->isApp);

        editor.showAbout (true);
        EXPECT_EQ (childOf<About> (editor), nullptr);

        editor.showAbout (true);
        panel = childOf<About> (editor);
        ASSERT_NE (panel, nullptr);
        // A click away from the link asks to close, but the panel is still a child right after,
        // since it is not destroyed inside its own mouseUp; messages are then pumped until it
        // goes.
        panel->mouseUp (mouseAt (*panel, { 5.0f, 5.0f }));
        EXPECT_NE (childOf<About> (editor), nullptr) << "destroyed inside its own click";
        EXPECT_TRUE (runMessagesUntil (500, [&] { return childOf<About> (editor) == nullptr; }));
    }
} // namespace
} // namespace TolvaTest
