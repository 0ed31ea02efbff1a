// Where the editor puts its areas and children, in the 950 x 800 design, in the plugin and
// in the app, and what of the status row shows in the files view.
#include "editor/EditorLayout.h"
#include "editor/TolvaEditor.h"
#include "processor/TolvaProcessor.h"

#include "TolvaEditorTestAccess.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using R = juce::Rectangle<int>;

    // One row of a layout table: a label for failure messages plus the bounds expected in the
    // plugin and in the standalone app.
    struct Expected
    {
        const char* what;
        R plugin, app;
    };

    std::unique_ptr<TolvaProcessor> makeProcessor (bool app)
    {
        // The type set here applies to the next processor built, so a standalone processor is made
        // only when asked for.
        if (app)
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);

        auto processor = std::make_unique<TolvaProcessor>();
        // Reset right after construction, so that any processor made later, in this test or
        // another, is a plugin again.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    TEST (EditorLayout, TheChildrenLieWhereTheDesignPutsThemInThePluginAndInTheApp)
    {
        for (const auto app : { false, true })
        {
            auto processor = makeProcessor (app);
            TolvaEditor editor (*processor);
            TolvaEditorTestAccess access (editor);
            const auto areas = access.areas();

            // The app loses the 96 px meter column and its 12 px gap (830 to 926). As a result the
            // map, cards and tone grow from 794 to 794 + 12 + 96 = 902 px, and its meter area is
            // empty.
            const Expected table[] = {
                { "header", { 20, 0, 910, 58 }, { 20, 0, 910, 58 } },
                { "body", { 12, 58, 926, 708 }, { 12, 58, 926, 708 } },
                { "status", { 24, 70, 902, 46 }, { 24, 70, 902, 46 } },
                { "map area", { 24, 128, 794, 120 }, { 24, 128, 902, 120 } },
                { "cards", { 24, 260, 794, 148 }, { 24, 260, 902, 148 } },
                { "tone", { 24, 420, 794, 52 }, { 24, 420, 902, 52 } },
                { "meter area", { 830, 128, 96, 344 }, { 0, 0, 0, 0 } },
                { "advice", { 24, 484, 902, 270 }, { 24, 484, 902, 270 } },
                { "footer", { 22, 766, 906, 34 }, { 22, 766, 906, 34 } },
                { "advice bounds", { 42, 536, 866, 202 }, { 42, 536, 866, 202 } },
            };

            // Must list the areas in the same order as the table above, since the two are paired
            // by index.
            const R got[] = { areas.header, areas.body, areas.status, areas.map, areas.cards, areas.tone,
                              areas.meter, areas.advice, areas.footer, areas.adviceBounds };

            for (size_t i = 0; i < std::size (table); ++i)
                EXPECT_EQ (got[i], app ? table[i].app : table[i].plugin) << table[i].what << (app ? " (app)" : " (plugin)");

            // The cards are split into three spots with 12 px gaps: 256 + 256 + 258 in the plugin
            // and 292 + 292 + 294 in the app. The previous/next arrows sit 12 px after the files
            // tab's area (358 → 370) in the plugin. In the app they move left to x = 58, where the
            // hidden tabs would start.
            const std::pair<juce::Component*, Expected> children[] = {
                { &access.map(), { "map", { 24, 128, 794, 120 }, { 24, 128, 902, 120 } } },
                { &access.toneSpot(), { "room-tone spot", { 24, 420, 794, 52 }, { 24, 420, 902, 52 } } },
                { &access.levelSpot(), { "level spot", { 24, 260, 256, 148 }, { 24, 260, 292, 148 } } },
                { &access.peaksSpot(), { "peaks spot", { 292, 260, 256, 148 }, { 328, 260, 292, 148 } } },
                { &access.noiseSpot(), { "noise spot", { 560, 260, 258, 148 }, { 632, 260, 294, 148 } } },
                { &access.adviceView(), { "advice view", { 42, 536, 866, 202 }, { 42, 536, 866, 202 } } },
                { &access.oxbelSwitch(), { "switch", { 768, 500, 140, 26 }, { 768, 500, 140, 26 } } },
                { &access.about(), { "about", { 906, 17, 24, 24 }, { 906, 17, 24, 24 } } },
                { &access.view(), { "view", { 872, 17, 24, 24 }, { 872, 17, 24, 24 } } },
                { &access.exportSettings(), { "export settings", { 724, 15, 136, 28 }, { 724, 15, 136, 28 } } },
                { &access.sizeButton(), { "size", { 864, 770, 64, 26 }, { 864, 770, 64, 26 } } },
                { &access.infoStrip(), { "help strip", { 16, 770, 838, 26 }, { 16, 770, 838, 26 } } },
                { &access.clear(), { "clear", { 850, 80, 62, 26 }, { 850, 80, 62, 26 } } },
                { &access.allFiles(), { "all files", { 758, 80, 86, 26 }, { 758, 80, 86, 26 } } },
                { &access.previous(), { "previous", { 370, 79, 28, 28 }, { 58, 79, 28, 28 } } },
                { &access.next(), { "next", { 398, 79, 28, 28 }, { 86, 79, 28, 28 } } },
            };

            for (const auto& [child, expected] : children)
                EXPECT_EQ (child->getBounds(), app ? expected.app : expected.plugin) << expected.what << (app ? " (app)" : " (plugin)");

            if (! app)
            {
                // Each tab button is its tab area inset by 2 px on all sides, for example
                // 58,79,110,28 → 60,81,106,24. The areas follow one another with no gap.
                EXPECT_EQ (access.meter().getBounds(), R (830, 128, 96, 344));
                EXPECT_EQ (access.exportTab().getBounds(), R (60, 81, 106, 24));
                EXPECT_EQ (access.playbackTab().getBounds(), R (170, 81, 96, 24));
                EXPECT_EQ (access.filesTab().getBounds(), R (270, 81, 86, 24));
                EXPECT_EQ (areas.exportTabArea, R (58, 79, 110, 28));
                EXPECT_EQ (areas.playbackTabArea, R (168, 79, 100, 28));
                EXPECT_EQ (areas.filesTabArea, R (268, 79, 90, 28));
            }
            else
            {
                // In the app the three tab areas collapse to zero width.
                EXPECT_EQ (areas.exportTabArea.getWidth() + areas.playbackTabArea.getWidth() + areas.filesTabArea.getWidth(), 0);
            }
        }
    }

    TEST (EditorLayout, TheAppHidesTheLiveViewsAndOpensOnTheFilesViewReadyToAddFiles)
    {
        auto processor = makeProcessor (true);
        TolvaEditor editor (*processor);
        TolvaEditorTestAccess access (editor);

        EXPECT_TRUE (access.isApp());
        // The app starts in files mode. Its tabs and meter are hidden, but the files tab is still
        // toggled on to match that mode.
        EXPECT_TRUE (access.filesMode());

        for (auto* hidden : std::initializer_list<juce::Component*> { &access.exportTab(), &access.playbackTab(),
                                                                      &access.filesTab(), &access.meter() })
            EXPECT_FALSE (hidden->isVisible()) << hidden->getName();

        EXPECT_TRUE (access.filesTab().getToggleState());
        // With nothing loaded, the clear button is disabled and the all-files button asks for
        // files instead.
        EXPECT_FALSE (access.clear().isEnabled()) << "nothing to clear yet";
        EXPECT_TRUE (access.allFiles().isVisible());
        EXPECT_EQ (access.allFiles().getButtonText(), "Add files...");
        EXPECT_FALSE (access.previous().isVisible());
        EXPECT_TRUE (editor.getWantsKeyboardFocus());
        EXPECT_EQ (access.infoStrip().idleText, "Also a plugin (VST3, LV2), to check as you mix in your DAW.");
        EXPECT_EQ (access.map().getProperties()["dacuHelpDescription"].toString(),
                   "The level across the file. Drag across it to check just that part.");
    }

    TEST (StatusLayout, TheArrowsShowForTwoFilesOrMoreAndStopAtEitherEnd)
    {
        const R status (24, 70, 902, 46);

        // One status-row state in files mode or not, the current file index and the file count,
        // followed by what the row should show for it.
        struct Case
        {
            bool filesMode;
            int index, count;
            bool arrows, previous, next, allFiles;
            const char* text;
        };

        // Outside files mode the arrows and the all-files button are hidden. With no files the
        // button reads "Add files...". The arrows appear from two files on: previous is off at
        // index 0, and next is off at the last index (2 of 3).
        const Case cases[] = {
            { false, 0, 3, false, false, true, false, "All files" },
            { true, 0, 0, false, false, false, true, "Add files..." },
            { true, 0, 1, false, false, false, true, "All files" },
            { true, 0, 3, true, false, true, true, "All files" },
            { true, 2, 3, true, true, false, true, "All files" },
        };

        for (const auto& c : cases)
        {
            // The second argument is false, so every case is laid out as in the plugin.
            const auto row = Tolva::StatusLayout::of (status, false, c.filesMode, c.index, c.count);
            EXPECT_EQ (row.arrowsVisible, c.arrows) << c.index << "/" << c.count;
            EXPECT_EQ (row.previousEnabled, c.previous) << c.index << "/" << c.count;
            EXPECT_EQ (row.nextEnabled, c.next) << c.index << "/" << c.count;
            EXPECT_EQ (row.allFilesVisible, c.allFiles) << c.index << "/" << c.count;
            EXPECT_EQ (row.allFilesText, c.text) << c.index << "/" << c.count;
        }
    }

    TEST (EditorLayout, ASmallerEditorGetsNoNegativeSizes)
    {
        for (const auto app : { false, true })
        {
            // 100 × 90 is much smaller than the 950 × 800 design, so the fixed margins and sizes
            // would push some rectangles below zero unless the layout clamps them.
            const auto l = Tolva::EditorLayout::of ({ 0, 0, 100, 90 }, app);

            for (const auto& r : { l.header, l.footer, l.body, l.status, l.map, l.cards, l.tone, l.meter, l.advice,
                                   l.adviceView, l.infoStrip, l.levelSpot, l.peaksSpot, l.noiseSpot })
            {
                EXPECT_GE (r.getWidth(), 0) << r.toString();
                EXPECT_GE (r.getHeight(), 0) << r.toString();
            }

            // The status row is also checked in files mode with two files, which is when it shows
            // its most items: arrows plus the all-files button.
            const auto row = Tolva::StatusLayout::of (l.status, app, true, 0, 2);
            EXPECT_GE (row.allFiles.getWidth(), 0);
        }
    }
} // namespace
} // namespace TolvaTest
