/*
 * Tests how a shown state becomes advice text, and how AdviceList lays that text out and keeps its
 * scroll. adviceContent takes a Shown, its Verdict, the Oxbel switch and an older-record flag, and
 * returns headline, sentence, body, items and a key; the tests pin the wording per state, the
 * numbering of fix steps, and which inputs change the key. adviceSubject picks what to explain
 * while a new pass measures, keeping the last finished reading with a note. The fixture puts the
 * list in an AdviceViewport, so update's key check shows in the scroll position, and painted
 * pixels check bullets and badge.
 */
#include "editor/AdviceContent.h"
#include "editor/AdviceList.h"
#include "editor/Palette.h"
#include "style/Style.h"

#include "MainViewStates.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace mainview;

    using Tolva::Verdict;
    using Item = TolvaEditor::AdviceList::Item;

    // A middle dot (U+00B7) with two spaces on each side, in UTF-8, the separator between the
    // parts of a note.
    const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };

    // Uses the verdict the state itself yields; the Oxbel switch and the older-record flag default
    // to off.
    Tolva::AdviceContent contentOf (const Shown& s, bool oxbel = false, bool withNote = false)
    {
        return Tolva::adviceContent (s, verdictOf (s), oxbel, withNote);
    }

    TEST (Advice, HeadlineSentenceAndBodyForEachState)
    {
        // The same values give a verdict with three failures in a later test, so this chapter
        // always needs fixes.
        auto failing = chapter (-26.4f, -1.2f, -52.0f);
        auto silent = chapter (-100.0f, -100.0f, -100.0f);

        struct Case
        {
            const char* what;
            Tolva::AdviceContent content;
            juce::String headline, sentence, body;
            // True for a plain state text, which carries no sentence and no items.
            bool stateMode;
        };

        // A verdict state's body is exactly the verdict's message, so those cases compare against
        // it instead of repeating its text.
        const auto messageOf = [] (const Shown& s) { return verdictOf (s).message; };

        // State cases pin headline and body; verdict cases pin headline and sentence. The progress
        // 0.415 shows as 42%, and a damaged WAV's body leaves out the list of formats.
        const Case cases[] = {
            { "no files", contentOf (file ({}, Tolva::FileFacts::wav, 0, 0)), "CHECK FILES", "",
              "Each file is checked like an export, plus what only a file can show: an MP3's bit rate, CBR and sample rate. Or click Add files.", true },
            { "a file that can't be read", contentOf (unreadable ("No audio in it.")), "CAN'T READ IT", "",
              "No audio in it. Tolva reads WAV, MP3, AIFF, FLAC, M4B and M4A files.", true },
            { "a damaged WAV, whose owner needs no list of formats", contentOf (unreadable ("This WAV file is damaged or cut short.")), "CAN'T READ IT", "",
              "This WAV file is damaged or cut short.", true },
            { "a file at 41.5 %", contentOf (checkingFile (0.415f, 1, 3)), "CHECKING", "", "Checking ch02.wav: 42%.", true },
            { "nothing exported yet", contentOf (live ({})), "HOW TO USE IT", "",
              "Put it last on your output and bounce a chapter (offline is fine). The result appears here when it finishes. Or press play for a quick look.", true },
            { "an export being measured", contentOf (measuring (5.0f)), "MEASURING", "", "Results appear when the export finishes.", true },
            { "a playback being measured", contentOf (measuring (5.0f, {}, false)), "MEASURING", "", "Results appear when you stop.", true },
            { "an export that passes", contentOf (live (chapter())), "VERDICT", "Ready for ACX: this chapter meets every audio requirement.", messageOf (live (chapter())), false },
            { "a playback that passes", contentOf (live (chapter(), false)), "VERDICT", "Level, peaks and noise pass for what you played.", messageOf (live (chapter(), false)), false },
            { "an MP3 that passes", contentOf (file (chapter(), Tolva::FileFacts::mp3)), "VERDICT", "Ready for ACX: this file meets every audio requirement.",
              messageOf (file (chapter(), Tolva::FileFacts::mp3)), false },
            { "a WAV that passes", contentOf (file (chapter())), "VERDICT", "Level, peaks and noise pass. Check the MP3 too.", messageOf (file (chapter())), false },
            { "a silent reading", contentOf (live (silent)), "VERDICT", "", messageOf (live (silent)), false },
            { "an export to fix", contentOf (live (failing)), "WHAT TO FIX, IN ORDER", "", messageOf (live (failing)), false },
            { "an older export under a new pass", contentOf (live (failing), false, true), "FROM THE LAST EXPORT", "", messageOf (live (failing)), false },
            { "an older playback under a new pass", contentOf (live (chapter(), false), false, true), "FROM THE LAST PLAYBACK",
              "Level, peaks and noise pass for what you played.", messageOf (live (chapter(), false)), false },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (c.content.headline, c.headline) << c.what;
            EXPECT_EQ (c.content.sentence, c.sentence) << c.what;
            EXPECT_EQ (c.content.body, c.body) << c.what;
            EXPECT_EQ (c.content.stateMode, c.stateMode) << c.what;

            // A state text never carries steps.
            if (c.stateMode)
            {
                EXPECT_TRUE (c.content.items.empty()) << c.what;
            }
        }

        // The sentence is green for a passing export or file but not for a passing playback.
        EXPECT_TRUE (contentOf (live (chapter())).sentenceGreen);
        EXPECT_FALSE (contentOf (live (chapter(), false)).sentenceGreen);
        EXPECT_TRUE (contentOf (file (chapter())).sentenceGreen);
    }

    TEST (Advice, FixesAreNumberedAndOtherStepsAreNot)
    {
        Verdict verdict;
        verdict.level = { true, false };
        // Only the first step has sibling lines; the third has two lines of its own.
        verdict.steps = { { Verdict::Step::fix, "Noise", { "a" }, { "as Oxbel" } },
                          { Verdict::Step::caution, "Peaks just over", { "b" }, {} },
                          { Verdict::Step::fix, "Level", { "c", "d" }, {} },
                          { Verdict::Step::note, "Length fine", {}, {} } };

        const auto content = Tolva::adviceContent (live (chapter (-26.0f)), verdict, false, false);
        ASSERT_EQ (content.items.size(), 4u);
        EXPECT_EQ (content.headline, "WHAT TO FIX, IN ORDER");

        // Only fix steps are numbered, counting fixes alone: the fixes at 0 and 2 become 1 and 2,
        // while the caution and the note get 0.
        const int numbers[] = { 1, 0, 2, 0 };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (content.items[i].stepNumber, numbers[i]) << i;

        EXPECT_FALSE (content.items[0].asOxbel);
        EXPECT_EQ (content.items[0].lines, juce::StringArray ("a"));

        // With the switch on, only the steps with sibling lines change their words.
        const auto oxbel = Tolva::adviceContent (live (chapter (-26.0f)), verdict, true, false);
        // The switch swaps in sibling lines only where a step has them; the third step keeps its
        // own two lines, and the key changes so a list would rebuild.
        EXPECT_TRUE (oxbel.items[0].asOxbel);
        EXPECT_EQ (oxbel.items[0].lines, juce::StringArray ("as Oxbel"));
        EXPECT_FALSE (oxbel.items[2].asOxbel);
        EXPECT_EQ (oxbel.items[2].lines, juce::StringArray ("c", "d"));
        EXPECT_NE (oxbel.key, content.key);
    }

    TEST (Advice, TheKeyFollowsTheContentButNotTheNote)
    {
        const auto s = live (chapter (-26.4f, -1.2f, -52.0f));
        // The key is stable for the same input, and changes with the switch and with a 0.1 dB
        // change in the level.
        EXPECT_EQ (contentOf (s).key, contentOf (s).key);
        EXPECT_NE (contentOf (s).key, contentOf (s, true).key);
        EXPECT_NE (contentOf (s).key, contentOf (live (chapter (-26.5f, -1.2f, -52.0f))).key);

        // The note's time text is not in the key: the list keeps its scroll while it ticks.
        const auto a = Tolva::adviceSubject (measuring (5.0f, chapter()), {});
        auto later = measuring (6.0f, chapter());
        later.before.finishedAt += 60000;
        const auto b = Tolva::adviceSubject (later, {});
        // The later pass moves the note's time by 60000, which changes the note but leaves the key
        // alone.
        EXPECT_NE (a.note, b.note);
        EXPECT_EQ (Tolva::adviceContent (a.shown, a.verdict, false, true).key, Tolva::adviceContent (b.shown, b.verdict, false, true).key);
    }

    TEST (Advice, ANewPassKeepsExplainingTheOlderRecord)
    {
        const auto failing = chapter (-26.4f, -1.2f, -52.0f);
        const auto subject = Tolva::adviceSubject (measuring (42.0f, failing), {});

        // While a new pass measures, the subject shows the older finished reading instead, not
        // measuring, with its three failures.
        EXPECT_FALSE (subject.shown.measuring);
        EXPECT_FLOAT_EQ (subject.shown.now.reading.rms, -26.4f);
        EXPECT_EQ (subject.verdict.failures(), 3);
        EXPECT_EQ (subject.note, "10:00 export" + dot + "14:31" + dot + "measuring a new one");

        const auto playback = Tolva::adviceSubject (measuring (42.0f, live (chapter(), false).now.reading, false), {});
        // A playback's note says "played" where an export's says "export".
        EXPECT_EQ (playback.note, "10:00 played" + dot + "14:31" + dot + "measuring a new one");

        // The first pass of a tab has nothing older to explain.
        const auto first = measuring (42.0f);
        // Without an older record there is no note, and the subject stays measuring.
        EXPECT_TRUE (Tolva::adviceSubject (first, verdictOf (first)).note.isEmpty());
        EXPECT_TRUE (Tolva::adviceSubject (first, verdictOf (first)).shown.measuring);
    }

    //==============================================================================
    class AdviceListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Tolva::useColours (true);
            // Both style switches are set before any layout, so the measured sizes below follow
            // them.
            quarn::style::refined = true;
            // The viewport does not own the list; both are fixture members.
            view.setViewedComponent (&list, false);
            view.setScrollBarsShown (true, false, true, false);
            // 14 px wider than the list to fit the vertical scroll bar, and only 120 px tall so a
            // long list must scroll.
            view.setBounds (0, 0, width + 14, 120);
        }

        static constexpr int width = 500;
        TolvaEditor::AdviceViewport view;
        TolvaEditor::AdviceList list;
        // The last key that update saw; update compares against it and stores the new one.
        juce::String key;
    };

    TEST_F (AdviceListTest, ItemsKeepTheirSpacingAndTheListItsWidth)
    {
        Verdict verdict;
        verdict.message = "Fix the two, then export again.";
        verdict.steps = { { Verdict::Step::fix, "Short", {}, {} },
                          { Verdict::Step::fix, "With lines", { "One line of advice.", "Another." }, {} } };

        list.rebuild (Tolva::adviceContent (live (chapter (-26.0f)), verdict, false, false), width);

        ASSERT_EQ (list.laid.size(), 2u);
        EXPECT_FLOAT_EQ (list.laid[0].y, 4.0f);
        // Item spacing: the first item at y 4, 24 px tall, so the second starts at 4 + 24 + 11 =
        // 39.
        EXPECT_FLOAT_EQ (list.laid[0].height, 24.0f); // a bare title is still as tall as its mark
        EXPECT_FLOAT_EQ (list.laid[1].y, list.laid[0].y + list.laid[0].height + 11.0f);
        EXPECT_FLOAT_EQ (list.laid[1].offsets[0], list.laid[1].title.getHeight() + 3.0f);
        EXPECT_FLOAT_EQ (list.bodyY, list.laid[1].y + list.laid[1].height + 11.0f + 2.0f); // 2 px lower after steps
        EXPECT_EQ (list.getWidth(), width);
        // The list's height is the body's bottom, rounded, plus a 4 px margin.
        EXPECT_EQ (list.getHeight(), juce::roundToInt (list.bodyY + list.bodyLayout.getHeight()) + 4);

        // A state text has no steps before it, and the larger face.
        list.rebuild (contentOf (live ({})), width);
        EXPECT_FLOAT_EQ (list.bodyY, 4.0f);
        EXPECT_TRUE (list.laid.empty());
    }

    TEST_F (AdviceListTest, TheSwitchRebuildsTheListAndScrollsItToTheTop)
    {
        const auto s = live (chapter (-26.4f, -1.2f, -52.0f));
        const auto verdict = verdictOf (s);
        // Precondition: some step must have sibling lines, or the switch would change nothing.
        ASSERT_TRUE (std::any_of (verdict.steps.begin(), verdict.steps.end(), [] (const auto& step) { return ! step.sibling.isEmpty(); }));

        // update returns true when it rebuilds; with an empty key the first call always does, and
        // the list must be taller than the view for scrolling to be tested.
        EXPECT_TRUE (list.update (Tolva::adviceContent (s, verdict, false, false), key, width));
        ASSERT_GT (list.getHeight(), view.getHeight());

        view.setViewPosition (0, 40);
        // The same content leaves the key alone, so update reports no rebuild and the scroll
        // stays.
        EXPECT_FALSE (list.update (Tolva::adviceContent (s, verdict, false, false), key, width));
        EXPECT_EQ (view.getViewPositionY(), 40); // the same content keeps its layout and scroll

        // A changed key rebuilds and scrolls back to the top, in either direction of the switch.
        EXPECT_TRUE (list.update (Tolva::adviceContent (s, verdict, true, false), key, width));
        EXPECT_EQ (view.getViewPositionY(), 0);
        EXPECT_TRUE (std::any_of (list.items.begin(), list.items.end(), [] (const Item& item) { return item.asOxbel; }));

        view.setViewPosition (0, 40);
        EXPECT_TRUE (list.update (Tolva::adviceContent (s, verdict, false, false), key, width));
        EXPECT_EQ (view.getViewPositionY(), 0);
        EXPECT_FALSE (std::any_of (list.items.begin(), list.items.end(), [] (const Item& item) { return item.asOxbel; }));
    }

    TEST_F (AdviceListTest, OxbelLinesGetTheBadgeAndLitBulletsFurtherIn)
    {
        Verdict verdict;
        verdict.steps = { { Verdict::Step::fix, "Noise", { "Use noise reduction." }, { "Turn DENOISE to 40." } },
                          { Verdict::Step::caution, "Peaks", { "Use a limiter." }, {} } };

        list.rebuild (Tolva::adviceContent (live (chapter (-26.0f)), verdict, true, false), width);
        const auto image = render (list.getWidth(), list.getHeight(), [this] (juce::Graphics& g) { list.paint (g); });

        // A bullet is centred 10 px left of an item's text and 8.5 px below its first line's top,
        // rounded to a pixel.
        const auto bulletCentre = [this] (size_t item, float left) {
            return juce::Point<int> (juce::roundToInt (left - 10.0f), juce::roundToInt (list.laid[item].y + list.laid[item].offsets[0] + 8.5f));
        };

        // Oxbel text starts at 92, so its lit bullet is at x 82; a plain item starts at 52, with
        // its muted bullet at x 42.
        const auto lit = bulletCentre (0, 92.0f);
        EXPECT_EQ (image.getPixelAt (lit.x, lit.y).getARGB(), Tolva::tealLit.getARGB());
        const auto plain = bulletCentre (1, 52.0f);
        EXPECT_EQ (image.getPixelAt (plain.x, plain.y).getARGB(), Tolva::colours::muted.getARGB());

        // The badge sits where the plain bullets would be, in the text colour.
        EXPECT_EQ (image.getPixelAt (38, juce::roundToInt (list.laid[0].y + list.laid[0].offsets[0] + 2.0f)).getARGB(), Tolva::colours::text.getARGB());
    }
} // namespace
} // namespace TolvaTest
