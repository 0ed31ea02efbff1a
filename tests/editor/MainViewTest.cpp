// Every canned state of the main view painted in both themes, region by region, as the
// editor lays them out at the design size. Also built under UndefinedBehaviorSanitizer
// (tolva_ubsan_tests), where a float turned into an out-of-range integer or any
// other undefined step stops the run.
#include "editor/AdviceContent.h"
#include "editor/AdviceList.h"
#include "editor/MainView.h"
#include "editor/Palette.h"
#include "editor/StatusLine.h"
#include "processor/TolvaProcessor.h"
#include "style/Style.h"

#include "MainViewStates.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace mainview;

    // The plugin's layout at the design size.
    const juce::Rectangle<int> statusArea (24, 70, 902, 46), cardsArea (24, 260, 794, 148), toneArea (24, 420, 794, 52),
        adviceArea (24, 484, 902, 270), headerArea (20, 0, 910, 58);

    // Paints one snapshot in layout order: header, status bar, cards, room-tone row, advice
    // heading, then the advice list in its own box. The window fill comes first, so every pixel of
    // the design size ends up opaque, which the smoke test checks. adviceSubject may choose a
    // different snapshot and verdict than s, so the advice is built from the subject instead.
    juce::Image paintState (const Shown& s, bool withNote)
    {
        const auto verdict = verdictOf (s);
        const auto subject = Tolva::adviceSubject (s, verdict);
        const auto content = Tolva::adviceContent (subject.shown, subject.verdict, withNote, subject.note.isNotEmpty());

        TolvaEditor::AdviceList list;
        list.rebuild (content, 852);

        return render (TolvaEditor::designWidth, TolvaEditor::designHeight, [&] (juce::Graphics& g) {
            g.fillAll (Tolva::colours::window);
            Tolva::paintHeader (g, headerArea);

            Tolva::StatusBarLayout bar;
            bar.area = statusArea;
            bar.tabWell = { 58, 79, 300, 28 };
            // The status text starts right of the tab well and ends at 748 in the files view and
            // at 840 otherwise.
            bar.text = { 374, 70, (s.files ? 748 : 840) - 374, 46 };
            Tolva::paintStatusBar (g, bar, Tolva::statusLine (s, verdict, "Folder too big: stopped looking early"));

            Tolva::paintLevelCards (g, cardsArea, s, verdict);
            Tolva::paintRoomToneRow (g, toneArea, s, verdict);
            Tolva::paintAdviceHeading (g, adviceArea, content, subject.note);

            // The saved state undoes the clip and origin shift when the lambda returns. The list
            // paints in its own coordinates from (0, 0).
            const juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (42, 536, 866, 202);
            g.setOrigin (42, 536);
            list.paint (g);
        });
    }

    TEST (MainViewSmoke, EveryStatePaintsInBothThemes)
    {
        quarn::style::refined = true;

        for (const auto dark : { true, false })
        {
            Tolva::useColours (dark);

            for (const auto& state : mainViewStates())
            {
                // withNote is on only in the light theme, so the two passes cover both settings.
                const auto image = paintState (state.shown, ! dark);
                EXPECT_EQ (opaqueBounds (image), juce::Rectangle<int> (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight)) << state.name;
            }
        }
    }

    TEST (MainViewSmoke, RegionsSurviveAreasTooSmallForThem)
    {
        quarn::style::refined = true;
        Tolva::useColours (true);

        for (const auto& state : mainViewStates())
        {
            const auto verdict = verdictOf (state.shown);

            // The areas are empty, tiny and one pixel wide. Nothing is asserted here: the painters
            // running without a crash or undefined arithmetic is the check.
            for (const auto& area : { juce::Rectangle<int>(), juce::Rectangle<int> (5, 5, 30, 10), juce::Rectangle<int> (0, 0, 1, 400) })
            {
                render (200, 400, [&] (juce::Graphics& g) {
                    Tolva::paintStatusBar (g, { area, area, area }, Tolva::statusLine (state.shown, verdict));
                    Tolva::paintLevelCards (g, area, state.shown, verdict);
                    Tolva::paintRoomToneRow (g, area, state.shown, verdict);
                    Tolva::paintAdviceHeading (g, area, Tolva::adviceContent (state.shown, verdict, false, true), "note");
                    Tolva::paintHeader (g, area);
                });
            }

            TolvaEditor::AdviceList list;
            // A width of 0 makes the list lay out its rows with no room at all.
            list.rebuild (Tolva::adviceContent (state.shown, verdict, true, false), 0);
            render (10, 10, [&list] (juce::Graphics& g) { list.paint (g); });
        }
    }

    TEST (MainViewSmoke, TheOverlaysPaint)
    {
        for (const auto dark : { true, false })
        {
            Tolva::useColours (dark);

            // Zero and the quarter periods cover rest, high and low, and 1.0e12 ms probes a very
            // large time.
            for (const auto ms : { 0.0, 312.5, 937.5, 1.0e12 })
                render (120, 40, [ms] (juce::Graphics& g) { Tolva::paintPulse (g, { 0, 0, 110, 28 }, Tolva::pulseAlphas (ms)); });

            // std::max keeps the image at least 1 pixel while the overlay itself is asked to paint
            // at size 0.
            for (const auto size : { 0, 30, 950 })
                render (std::max (size, 1), std::max (size, 1), [size] (juce::Graphics& g) { Tolva::paintDropOverlay (g, size, size); });
        }
    }

    TEST (Pulse, AlphasFollowA08HzSine)
    {
        // 0.8 Hz: a quarter period is 312.5 ms.
        const auto rest = Tolva::pulseAlphas (0.0), high = Tolva::pulseAlphas (312.5), low = Tolva::pulseAlphas (937.5);
        // Alphas are fractions of 255: 0.2 * 255 = 51, and 0.75 * 255 = 191.25 becomes 191. The
        // low dot's 127.5 may round either way, hence EXPECT_NEAR.
        EXPECT_EQ (rest.halo, 51);         // 0.2
        EXPECT_EQ (rest.dot, 191);         // 0.75
        EXPECT_EQ (high.halo, 89);         // 0.35
        EXPECT_EQ (high.dot, 255);         // 1.0
        EXPECT_EQ (low.halo, 13);          // 0.05
        EXPECT_NEAR (low.dot, 127.5, 0.5); // 0.5
    }

    TEST (MainViewSmoke, TheWholeEditorPaints)
    {
        TolvaProcessor processor;
        TolvaEditor editor (processor);

        for (const auto drag : { false, true })
        {
            // The second pass paints with a drag hovering over the editor, so the drop overlay is
            // drawn over it.
            if (drag)
                editor.fileDragEnter ({ "/" }, 1, 1);

            const auto image = render (editor.getWidth(), editor.getHeight(), [&editor] (juce::Graphics& g) { editor.paintEntireComponent (g, true); });
            EXPECT_FALSE (opaqueBounds (image).isEmpty());
        }
    }
} // namespace
} // namespace TolvaTest
