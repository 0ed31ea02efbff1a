/*
 * Checks the dot, chips, label and text that Tolva::statusLine builds for each kind of shown
 * state, with each state built by the MainViewStates.h helpers and its verdict from verdictOf
 * passed beside it. A table of cases is compared field by field, and chips are compared through
 * describe so that a mismatch prints both lists. The later tests pin three things: where a walk
 * note goes in the text, that the running time here matches mapGeometry's measuring text, and that
 * verdictBadge takes a part's badge over a book's.
 */
#include "editor/Marks.h"
#include "editor/MapGeometry.h"
#include "editor/Snapshot.h"
#include "editor/StatusLine.h"

#include "MainViewStates.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace mainview;

    using Tolva::Chip;
    using Tolva::StatusLine;

    // The expected separators are given as UTF-8 bytes, so the compared strings hold the same
    // characters that statusLine joins its pieces with.
    const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };
    const juce::String enDash { juce::CharPointer_UTF8 ("\xe2\x80\x93") };

    // Flattens the chips into one string of text/tone pairs, with each tone as its integer, so
    // EXPECT_EQ can compare whole lists and print both on failure. An empty list gives an empty
    // string.
    std::string describe (const std::vector<Chip>& chips)
    {
        juce::StringArray texts;
        for (const auto& chip : chips)
            texts.add (chip.text + "/" + juce::String ((int) chip.tone));
        return texts.joinIntoString (", ").toStdString();
    }

    TEST (StatusLine, SaysWhatEachStateShows)
    {
        auto failing = chapter (-26.4f, -1.2f, -52.0f); // level, peaks and noise fail
        auto silent = chapter (-100.0f, -100.0f, -100.0f);
        auto m4b = file (chapter(), Tolva::FileFacts::m4b, 1, 5);
        auto unfinished = live (chapter());
        // A finishedAt of 0 is the no-finish-time case, whose expected text keeps only the length
        // and drops the finished part.
        unfinished.now.finishedAt = 0;

        struct Case
        {
            const char* what;
            Shown shown;
            StatusLine::Dot dot;
            std::vector<Chip> chips;
            juce::String label;
            juce::String text;
        };

        // The label holds one more than the file index over the count, so file (..., 1, 5) reads
        // "2 of 5", and a single file shows no count. The two measuring cases at 42.4 and 42.6
        // both read "0:42" because only whole seconds count. The 0.125 checking case reads "12%"
        // because 12.5 halves to even.
        const Case cases[] = {
            { "no export yet", live ({}), StatusLine::idle, {}, "Waiting", "Export a chapter" },
            { "no playback yet", live ({}, false), StatusLine::idle, {}, "Waiting", "Play a chapter" },
            { "an export that passes", live (chapter()), StatusLine::reading, { { "PASSES ACX", Chip::pass } }, "", "10:00 long" + dot + "finished 14:31" },
            { "a playback that passes is only a playback", live (chapter(), false), StatusLine::reading, { { "PLAYBACK ONLY", Chip::quiet } }, "", "10:00 played" + dot + "stopped 14:31" },
            { "three failures", live (failing), StatusLine::reading, { { "3 TO FIX", Chip::fail } }, "", "10:00 long" + dot + "finished 14:31" },
            { "no finish time", unfinished, StatusLine::reading, { { "PASSES ACX", Chip::pass } }, "", "10:00 long" },
            { "a silent reading has no badge", live (silent), StatusLine::reading, {}, "", "10:00 long" + dot + "finished 14:31" },
            { "measuring: no badge", measuring (42.4f), StatusLine::measuring, {}, "Measuring", "0:42 so far" },
            { "measuring over an older record", measuring (42.6f, failing), StatusLine::measuring, {}, "Measuring", "0:42 so far" },
            { "no files", file ({}, Tolva::FileFacts::wav, 0, 0), StatusLine::idle, {}, "", "" },
            { "one file: no count", file (chapter()), StatusLine::reading, { { "PASSES ACX", Chip::pass } }, "", "ch01.wav" },
            { "an M4B holds a book", m4b, StatusLine::reading, { { "BOOK PASSES", Chip::pass } }, "2 of 5", "ch02.m4b" },
            { "a part of an M4B passes as a part", withPart (m4b, 62.0f, 130.0f, false, chapter()), StatusLine::reading, { { "PART PASSES", Chip::pass } }, "2 of 5", "ch02.m4b" + dot + "part 1:02" + enDash + "2:10" },
            { "a part being checked", withPart (m4b, 62.0f, 130.0f, true), StatusLine::reading, { { "BOOK PASSES", Chip::pass } }, "2 of 5", "ch02.m4b" + dot + "checking part 1:02" + enDash + "2:10" },
            { "a file being checked, halves to even", checkingFile (0.125f, 2, 3), StatusLine::idle, {}, "3 of 3", "ch03.wav" + dot + "checking 12%" },
            { "a file that can't be read", unreadable(), StatusLine::idle, { { "CAN'T READ", Chip::quiet } }, "", "broken.wav" },
        };

        for (const auto& c : cases)
        {
            // Each field is checked with EXPECT, tagged with the case's name, so one run reports
            // every mismatch rather than stopping at the first.
            const auto line = Tolva::statusLine (c.shown, verdictOf (c.shown));
            EXPECT_EQ (line.dot, c.dot) << c.what;
            EXPECT_EQ (describe (line.chips), describe (c.chips)) << c.what;
            EXPECT_EQ (line.label, c.label) << c.what;
            EXPECT_EQ (line.text, c.text) << c.what;
        }
    }

    TEST (StatusLine, AWalkThatStoppedEarlySaysSoAfterTheNameAndWhatTheFileIsDoing)
    {
        const juce::String note ("Folder too big: stopped looking early");

        // Regression: the note came first and crowded the name out.
        const auto s = file (chapter(), Tolva::FileFacts::wav, 0, 1000);
        // With a note, the label still counts the file (index 0 of 1000 reads "1 of 1000"), and
        // the note follows the name after a separator.
        const auto line = Tolva::statusLine (s, verdictOf (s), note);
        EXPECT_EQ (line.label, "1 of 1000");
        EXPECT_EQ (line.text, "ch01.wav" + dot + note);

        const auto checking = checkingFile (0.125f, 0, 1000);
        // A check in progress keeps this order: the name, then the progress, then the note last.
        EXPECT_EQ (Tolva::statusLine (checking, {}, note).text, "ch01.wav" + dot + "checking 12%" + dot + note);

        // A walk that found nothing before it stopped still says so.
        const auto empty = file ({}, Tolva::FileFacts::wav, 0, 0);
        // With no files the text is the note alone, with no leading separator.
        EXPECT_EQ (Tolva::statusLine (empty, {}, note).text, note);
    }

    TEST (StatusLine, ARunningPassReadsTheSameTimeHereAsOnTheMap)
    {
        // Regression: 412.6 s read "6:53 so far" here and "6:52" on the map. Both count
        // the whole seconds measured, as a clock does.
        const std::pair<float, const char*> cases[] = { { 412.6f, "6:52" }, { 42.5f, "0:42" }, { 59.99f, "0:59" }, { 3599.7f, "59:59" }, { 3600.2f, "1:00:00" }, { 0.0f, "0:00" } };

        // Each figure truncates to whole seconds rather than rounding. 412.6 s becomes 412 s,
        // which is 6 × 60 + 52, so "6:52". 59.99 stays "0:59", and 3600.2 crosses the hour into
        // "1:00:00".
        for (const auto& [seconds, figure] : cases)
        {
            // Both tabs are run because measuring and measuringText each take the tab, and the two
            // views must agree on either.
            for (const auto exportTab : { true, false })
            {
                const auto s = measuring (seconds, {}, exportTab);
                EXPECT_EQ (Tolva::statusLine (s, verdictOf (s)).text, juce::String (figure) + " so far") << seconds;
                // Only the end of measuringText's result is checked, two spaces then the figure,
                // since what comes before it is not pinned here.
                EXPECT_TRUE (Tolva::mapGeometry::measuringText (exportTab, Tolva::snapshot::measuringSeconds (s), false).endsWith ("  " + juce::String (figure))) << seconds;
            }
        }
    }

    TEST (StatusLine, ThePartTestComesBeforeTheBookTest)
    {
        const auto part = withPart (file (chapter(), Tolva::FileFacts::m4b), 0.0f, 30.0f, false, chapter());
        // The table above shows the book's badge while a part is still being checked; once the
        // part is done and passes, its own badge wins.
        EXPECT_EQ (Tolva::verdictBadge (part, verdictOf (part)).text, "PART PASSES");
    }
} // namespace
} // namespace TolvaTest
