/*
 * Tests the seven export rules that FileRule::rulesFor builds from a reading and optional file
 * facts, the panel's footer text, and how the editor opens and closes the ExportPanel. A table of
 * cases fixes each rule's state and detail text for various sample rates, lengths, bit rates and
 * channel layouts. The panel tests check four things: showExportSettings toggles a child that
 * covers the editor, a click inside closes it only after the click returns, in the files view the
 * panel judges the whole selected file rather than its measured part, and a file still in progress
 * leaves the panel without facts.
 */
#include "core/FileRule.h"
#include "editor/panels/ExportPanel.h"
#include "processor/TolvaProcessor.h"

#include "PanelTestSupport.h"
#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    using Tolva::FileFacts;
    using Tolva::FileRule;

    // Put between facts in the expected file summaries so they match the rule text exactly.
    const juce::String dot { juce::CharPointer_UTF8 ("\xc2\xb7") };

    // Indexes into the rules vector, in the order the first test asserts.
    enum Rule
    {
        mp3 = 0,
        sampleRate,
        channels,
        length,
        roomTone,
        naming,
        credits
    };

    // A good reading from the support helpers with only its length changed; by default it is 44100
    // Hz mono.
    Tolva::Reading exportOf (float seconds, float sampleRate = 44100.0f, int channelCount = 1)
    {
        auto r = goodReading (sampleRate, channelCount);
        r.seconds = seconds;
        return r;
    }

    TEST (ExportRules, SevenRulesInOrderAndTheLastThreeAreForInformation)
    {
        // With an empty reading and no facts, all seven rules are still built, but none is judged.
        const auto rules = FileRule::rulesFor ({}, std::nullopt);
        ASSERT_EQ (rules.size(), 7u);

        EXPECT_EQ (rules[mp3].title, "MP3, 192 kbps or higher, at a constant bit rate (CBR), not variable (VBR)");
        EXPECT_EQ (rules[sampleRate].title, "44.1 kHz");
        EXPECT_EQ (rules[channels].title, "All mono or all stereo, the same for every file in the book");
        EXPECT_EQ (rules[length].title, "One chapter or section per file, 120 minutes at most");
        EXPECT_EQ (rules[roomTone].detail, "Measured on every export: see ROOM TONE in the window.");
        EXPECT_EQ (rules[naming].title, "Each file named with its section header, such as \"Chapter 1\", in plain letters and numbers");
        EXPECT_EQ (rules[credits].title, "The book also needs opening and closing credits, and a retail sample of 5 minutes or less");

        // Nothing measured: nothing judged, and the MP3 rule has the DAW hint.
        for (const auto& rule : rules)
            EXPECT_EQ (rule.state, FileRule::info) << rule.title;

        EXPECT_EQ (rules[mp3].detail, "Most DAWs export WAV; if yours can't make MP3s, convert the WAV with an MP3 encoder.");
        EXPECT_EQ (rules[sampleRate].detail, "");
        EXPECT_EQ (rules[length].detail, "");
    }

    // One table row: the inputs to rulesFor, which rule to look at, and that rule's expected state
    // and detail.
    struct Case
    {
        const char* name;
        Tolva::Reading reading;
        std::optional<FileFacts> facts;
        int rule;
        FileRule::State state;
        juce::String detail;
    };

    TEST (ExportRules, EachRuleIsJudgedFromTheShownFileOrExport)
    {
        // A 30 s stereo playback at 48 kHz: its length is left unjudged, but its rate and channels
        // are judged.
        auto playback = exportOf (30.0f, 48000.0f, 2);
        playback.kind = Tolva::Reading::playback;

        // A stereo export flagged sameChannels, which the channels rule reads as mono in a stereo
        // channel.
        auto twin = exportOf (600.0f, 44100.0f, 2);
        twin.sameChannels = true;

        // As the rows show, these are the format, rate and channels, then two bit rates and a
        // constant-rate flag: (128, 128, true) reads 128 kbps CBR and (320, 320, false) reads
        // 320–320 kbps VBR.
        const auto mp3At48 = factsOf (FileFacts::mp3, 48000.0f, 1, 128, 128, true);
        const auto vbr320 = factsOf (FileFacts::mp3, 44100.0f, 1, 320, 320, false);
        const auto m4b = factsOf (FileFacts::m4b, 44100.0f, 1);

        // Worked lengths: 7200 s is exactly 120 minutes and met, while 7201 s is unmet though
        // still written as 120. 29 s shows as 1 minute, not 0. 90 s and 150 s both show as 2, so
        // 1.5 and 2.5 minutes round half to even. A 36000 s M4B gets info only.
        const Case cases[] = {
            { "a 48 kHz MP3 at 128 kbps", exportOf (600.0f, 48000.0f), mp3At48, mp3, FileRule::unmet, "This file: MP3 " + dot + " 128 kbps CBR " + dot + " 48 kHz " + dot + " mono." },
            { "its rate", exportOf (600.0f, 48000.0f), mp3At48, sampleRate, FileRule::unmet, "This file is 48 kHz: choose 44.1 kHz when you export." },
            { "its length", exportOf (600.0f, 48000.0f), mp3At48, length, FileRule::met, "This file is 10 minutes." },
            { "VBR even at 320 kbps", exportOf (600.0f), vbr320, mp3, FileRule::unmet, "This file: MP3 " + dot + " 320" + juce::String::fromUTF8 ("\xe2\x80\x93") + "320 kbps VBR " + dot + " 44.1 kHz " + dot + " mono." },
            { "192 kbps CBR", exportOf (600.0f), mp3Facts(), mp3, FileRule::met, "This file: MP3 " + dot + " 192 kbps CBR " + dot + " 44.1 kHz " + dot + " mono." },
            { "an MP3 without frames", exportOf (600.0f), mp3Facts (44100.0f, 0), mp3, FileRule::unmet, "This file: MP3 " + dot + " 44.1 kHz " + dot + " mono." },
            { "a WAV", exportOf (600.0f), wavFacts(), mp3, FileRule::unmet, "This file: WAV " + dot + " 44.1 kHz " + dot + " mono. Make the MP3 from it." },
            { "44 100 Hz", exportOf (600.0f, 44100.0f), wavFacts(), sampleRate, FileRule::met, "This file is 44.1 kHz." },
            // Within 1 Hz counts as 44.1 kHz, but only 44 100 Hz is written so.
            { "44 100.5 Hz counts as 44.1 kHz", exportOf (600.0f, 44100.5f), std::nullopt, sampleRate, FileRule::met, "This project runs at 44.1005 kHz." },
            { "so does a file at 44 101 Hz", exportOf (600.0f, 44101.0f), wavFacts (44101.0f), sampleRate, FileRule::met, "This file is 44.101 kHz." },
            { "44 102 Hz does not", exportOf (600.0f, 44102.0f), std::nullopt, sampleRate, FileRule::unmet, "This project runs at 44.102 kHz: choose 44.1 kHz when you export." },
            { "a file at 44 056 Hz", exportOf (600.0f, 44056.0f), wavFacts (44056.0f), sampleRate, FileRule::unmet, "This file is 44.056 kHz: choose 44.1 kHz when you export." },
            { "its summary", exportOf (600.0f, 44056.0f), wavFacts (44056.0f), mp3, FileRule::unmet, "This file: WAV " + dot + " 44.056 kHz " + dot + " mono. Make the MP3 from it." },
            { "7200 s is met", exportOf (7200.0f), std::nullopt, length, FileRule::met, "This export is 120 minutes." },
            { "7201 s is not", exportOf (7201.0f), std::nullopt, length, FileRule::unmet, "This export is 120 minutes. Split it into two files." },
            { "29 s is one minute", exportOf (29.0f), std::nullopt, length, FileRule::met, "This export is 1 minute." },
            { "90 s rounds to even", exportOf (90.0f), std::nullopt, length, FileRule::met, "This export is 2 minutes." },
            { "150 s rounds to even", exportOf (150.0f), std::nullopt, length, FileRule::met, "This export is 2 minutes." },
            { "a 10-hour M4B book", exportOf (36000.0f), m4b, mp3, FileRule::info, "This file: M4B " + dot + " 44.1 kHz " + dot + " mono, a whole audiobook. ACX takes one MP3 per chapter; other stores take M4B." },
            { "its length", exportOf (36000.0f), m4b, length, FileRule::info, "This book is 10:00:00 long. The limit is for each chapter file, so it doesn't apply to a whole book." },
            { "a playback's length", playback, std::nullopt, length, FileRule::info, "" },
            { "a playback's channels", playback, std::nullopt, channels, FileRule::met, "This chapter is stereo: export every chapter as stereo." },
            { "a playback's rate", playback, std::nullopt, sampleRate, FileRule::unmet, "This project runs at 48 kHz: choose 44.1 kHz when you export." },
            { "mono", exportOf (600.0f), std::nullopt, channels, FileRule::met, "This chapter is mono." },
            { "identical channels", twin, std::nullopt, channels, FileRule::met, "This chapter is mono in a stereo channel (left and right are identical). Export mono or stereo, as long as every chapter matches." },
        };

        // Rows are indexed by the Rule enum, and each failure names its row.
        for (const auto& c : cases)
        {
            const auto rules = FileRule::rulesFor (c.reading, c.facts);
            EXPECT_EQ (rules[(size_t) c.rule].state, c.state) << c.name;
            EXPECT_EQ (rules[(size_t) c.rule].detail, c.detail) << c.name;
        }
    }

    TEST (ExportRules, TheFooterSaysWhatWasChecked)
    {
        // With a checked file, the second argument changes nothing. Without one, the (false, true)
        // form ends with the drop hint.
        EXPECT_EQ (TolvaEditor::ExportPanel::footer (true, false), "From ACX's audio submission requirements (updated April 2026). Checked from the file itself.");
        EXPECT_EQ (TolvaEditor::ExportPanel::footer (true, true), TolvaEditor::ExportPanel::footer (true, false));
        EXPECT_TRUE (TolvaEditor::ExportPanel::footer (false, true).endsWith ("Drop a finished file on the window to check it against these."));
        EXPECT_TRUE (TolvaEditor::ExportPanel::footer (false, false).startsWith ("From ACX's audio submission requirements (April 2026). The plugin hears your project"));
    }

    TEST (ExportPanel, TheButtonTogglesThePanelAndAnyClickClosesItAfterTheClick)
    {
        TolvaProcessor processor;
        TolvaEditor editor (processor);

        // Each call with true toggles: the first opens the panel, the next closes it, and the
        // third opens it again.
        editor.showExportSettings (true);
        auto* panel = childOf<TolvaEditor::ExportPanel> (editor);
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
        EXPECT_FALSE (panel->facts.has_value()); // a live view: no file

        editor.showExportSettings (true);
        EXPECT_EQ (childOf<TolvaEditor::ExportPanel> (editor), nullptr);

        editor.showExportSettings (true);
        panel = childOf<TolvaEditor::ExportPanel> (editor);
        ASSERT_NE (panel, nullptr);
        // A mouse-up inside the card still closes the panel, but its removal is posted: the panel
        // is still a child right after mouseUp and is gone once messages run, within 500 ms.
        panel->mouseUp (mouseAt (*panel, { 475.0f, 400.0f })); // inside the card
        EXPECT_NE (childOf<TolvaEditor::ExportPanel> (editor), nullptr) << "destroyed inside its own click";
        EXPECT_TRUE (runMessagesUntil (500, [&] { return childOf<TolvaEditor::ExportPanel> (editor) == nullptr; }));

        // False closes without toggling: with nothing open, nothing opens.
        editor.showExportSettings (false);
        EXPECT_EQ (childOf<TolvaEditor::ExportPanel> (editor), nullptr);
    }

    TEST (ExportPanel, InTheFilesViewTheRulesAreAboutTheWholeSelectedFile)
    {
        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);

        // A 10-minute chapter with a finished 10 s part on screen: a part of a file would
        // read as a one-minute file of its own.
        auto chapter = measured ("Chapter 01.mp3", mp3Facts (48000.0f, 128));
        // The part spans 100 to 110 s, is done, and has a 10 s reading of its own; the file's own
        // result is the full 600 s chapter.
        chapter.partFrom = 100.0f;
        chapter.partTo = 110.0f;
        chapter.partState = Tolva::FileBatch::done;
        chapter.part.facts = chapter.result.facts;
        chapter.part.facts.partFrom = 100.0f;
        chapter.part.facts.partTo = 110.0f;
        chapter.part.reading = goodReading (48000.0f);
        chapter.part.reading.seconds = 10.0f;

        // Shows two files, the first measured and the second still busy, selects the given one and
        // opens the panel.
        const auto opened = [&] (int file) {
            access.showFiles ({ chapter, checking ("Chapter 02.mp3", Tolva::FileBatch::busy, 0.3f) }, file);
            editor.showExportSettings (true);
            return childOf<TolvaEditor::ExportPanel> (editor);
        };

        const auto* panel = opened (0);
        ASSERT_NE (panel, nullptr);
        EXPECT_FLOAT_EQ (panel->reading.seconds, 600.0f);
        ASSERT_TRUE (panel->facts.has_value());
        // A negative partFrom marks facts that cover no part range.
        EXPECT_LT (panel->facts->partFrom, 0.0f) << "the part's facts, not the file's";

        const auto rules = FileRule::rulesFor (panel->reading, panel->facts);
        // The length detail reads 10 minutes from the 600 s file, not 1 minute from the 10 s part.
        EXPECT_EQ (rules[length].detail, "This file is 10 minutes.");
        EXPECT_EQ (rules[sampleRate].detail, "This file is 48 kHz: choose 44.1 kHz when you export.");
        editor.showExportSettings (false);

        // A file still being measured: nothing to judge it by, so the texts without a file.
        panel = opened (1);
        ASSERT_NE (panel, nullptr);
        // With no result yet, the panel has no facts and an empty reading of kind none.
        EXPECT_FALSE (panel->facts.has_value());
        EXPECT_EQ (panel->reading.kind, Tolva::Reading::none);
        editor.showExportSettings (false);
    }
} // namespace
} // namespace TolvaTest
