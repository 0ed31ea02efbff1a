#include "UiTestSupport.h"

#include "toolkit/InfoStrip.h"
#include "toolkit/Settings.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    using dacu::InfoStrip;

    struct Rejecting : juce::Component
    {
        bool hitTest (int, int) override { return false; }
    };

    // host 300 x 100:
    //   panel (0, 0, 200, 100), help "Panel"
    //     knob (10, 10, 80, 80), no help
    //       overlay (0, 0, 40, 40) in knob, lets clicks through, help "Overlay"
    //     blank (100, 10, 60, 60), help present but empty
    //       dot (10, 10, 20, 20) in blank, help "Dot"
    //   hidden (0, 0, 100, 100) in front of panel, invisible, help "Hidden"
    //   glass (220, 0, 80, 100) in front, rejects every hit, help "Glass"
    //     under it: back (200, 0, 100, 100), help "Back"
    struct Tree
    {
        juce::Component host, panel, knob, overlay, blank, dot, hidden, back;
        Rejecting glass;

        Tree()
        {
            host.setSize (300, 100);
            add (host, panel, { 0, 0, 200, 100 }, "Panel");
            add (panel, knob, { 10, 10, 80, 80 }, nullptr);
            add (knob, overlay, { 0, 0, 40, 40 }, "Overlay");
            overlay.setInterceptsMouseClicks (false, false);
            add (panel, blank, { 100, 10, 60, 60 }, "");
            add (blank, dot, { 10, 10, 20, 20 }, "Dot");
            add (host, back, { 200, 0, 100, 100 }, "Back");
            add (host, hidden, { 0, 0, 100, 100 }, "Hidden");
            hidden.setVisible (false);
            add (host, glass, { 220, 0, 80, 100 }, "Glass");
        }

        static void add (juce::Component& parent, juce::Component& child, juce::Rectangle<int> bounds, const char* help)
        {
            parent.addAndMakeVisible (child);
            child.setBounds (bounds);

            if (help != nullptr)
                dacu::setHelp (child, help, juce::String (help) + " does things.");
        }
    };

    TEST (InfoStrip, FindsTheNearestHelpAboveTheDeepestComponentAtAPoint)
    {
        Tree tree;

        const std::pair<juce::Point<int>, juce::Component*> cases[] = {
            { { 15, 15 }, &tree.overlay }, // a click-through overlay still counts
            { { 60, 60 }, &tree.panel },   // the knob has no help: its parent's shows
            { { 5, 95 }, &tree.panel },
            { { 115, 15 }, &tree.blank },
            { { 125, 25 }, &tree.dot },
            { { 105, 65 }, &tree.blank }, // present but empty ends the search
            { { 250, 50 }, &tree.back },  // a component that rejects the hit is passed over
            { { 90, 9 }, &tree.panel },   // edges: left and top inside,
            { { 10, 10 }, &tree.overlay },
            { { 200, 50 }, &tree.back }, // right and bottom outside
            { { 300, 50 }, nullptr },    // outside the host
            { { -1, 50 }, nullptr },
        };

        for (const auto& [point, expected] : cases)
            EXPECT_EQ (InfoStrip::helpAt (tree.host, point), expected) << point.toString();

        EXPECT_EQ (InfoStrip::deepestAt (tree.host, { 250, 50 }), &tree.back);
        EXPECT_EQ (InfoStrip::deepestAt (tree.knob, { 70, 70 }), &tree.knob);
    }

    TEST (InfoStrip, HelpOfTheHostItselfIsNeverShown)
    {
        Tree tree;
        dacu::setHelp (tree.host, "Host", "The whole window.");
        tree.panel.setVisible (false);

        EXPECT_EQ (InfoStrip::helpAt (tree.host, { 50, 50 }), nullptr);
    }

    void startSwitchedOn()
    {
        TolvaTest::settingsFolder().getChildFile ("Settings.settings").deleteFile();
    }

    juce::Button& helpButtonOf (InfoStrip& strip)
    {
        return *dynamic_cast<juce::Button*> (strip.getChildComponent (0));
    }

    TEST (InfoStrip, ShowsHelpWhileOnAndOnlyItsOwnWhileOff)
    {
        startSwitchedOn();
        Tree tree;
        InfoStrip strip (tree.host);
        auto& help = helpButtonOf (strip);

        strip.showHelpFor (&tree.dot);
        EXPECT_TRUE (strip.isActive());
        EXPECT_EQ (strip.shownName(), "Dot");
        EXPECT_EQ (strip.shownDescription(), "Dot does things.");

        help.onClick();
        ASSERT_TRUE (TolvaTest::runMessagesUntil (1000, [&] { return ! help.getToggleState(); }));

        strip.showHelpFor (&tree.dot);
        EXPECT_FALSE (strip.isActive());
        EXPECT_EQ (strip.shownName(), "");

        strip.showHelpFor (&help);
        EXPECT_TRUE (strip.isActive()) << "pointing at the switch explains it even while off";
        EXPECT_EQ (strip.shownName(), "Info");

        help.onClick(); // back on, for the next strip of this process
    }

    TEST (InfoStrip, SwitchReachesEveryStripAtOnceAndOtherProcessesWithinASecond)
    {
        startSwitchedOn();
        juce::Component host;
        InfoStrip first (host), second (host);
        auto& firstHelp = helpButtonOf (first);
        auto& secondHelp = helpButtonOf (second);
        ASSERT_TRUE (firstHelp.getToggleState() && secondHelp.getToggleState());

        // Flipped in this process: a change message, no file polling needed.
        firstHelp.onClick();
        EXPECT_TRUE (TolvaTest::runMessagesUntil (200, [&] { return ! secondHelp.getToggleState(); }));

        // Flipped by another plugin: only the file changes. Its time stamp must differ
        // from our own write's.
        juce::Thread::sleep (5);
        const auto other = dacu::settings::open ("Settings");
        other->setValue ("infoStrip", true);
        dacu::settings::saveNow (*other);

        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (TolvaTest::runMessagesUntil (1500, [&] { return firstHelp.getToggleState() && secondHelp.getToggleState(); }));
        EXPECT_LE (juce::Time::getMillisecondCounter() - start, 1400u) << "seen within about a second";

        // A file removed by another process reads as on again.
        firstHelp.onClick();
        ASSERT_TRUE (TolvaTest::runMessagesUntil (200, [&] { return ! secondHelp.getToggleState(); }));
        juce::Thread::sleep (5);
        ASSERT_TRUE (TolvaTest::settingsFolder().getChildFile ("Settings.settings").deleteFile());
        EXPECT_TRUE (TolvaTest::runMessagesUntil (1500, [&] { return secondHelp.getToggleState(); }));
    }

    TEST (InfoStrip, RuleAndButtonSitAtTheLeftAndTextFillsTheRest)
    {
        juce::Component host;
        InfoStrip strip (host);
        strip.setBounds (0, 0, 300, 30);

        EXPECT_EQ (helpButtonOf (strip).getBounds(), juce::Rectangle<int> (0, 4, 22, 22));

        strip.ruleColour = juce::Colours::red;
        const auto image = TolvaTest::render (300, 30, [&] (juce::Graphics& g) { strip.paint (g); });
        EXPECT_EQ (image.getPixelAt (33, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (34, 0), juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (299, 0), juce::Colours::red);
    }

} // namespace
} // namespace TolvaTest
