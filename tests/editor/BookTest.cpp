/*
 * Checks the book panel's pure text and judging functions. specOf turns a file's facts into four
 * cells: format, bit rate, sample rate and channels. specText joins the cells that are not empty.
 * Book::of finds the majority make among measured whole files and writes a mismatch note for each
 * entry. BookCounts::of, bookSummary, bookConsistency and FileRow::of then read the book's
 * verdicts and notes by entry position, so every test runs Book::of first on the same entry list
 * and passes index i of each result along with entries[i].
 */
#include "editor/panels/Book.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    using Tolva::FileFacts;
    using Tone = Tolva::FileRow::Tone;
    using Mark = Tolva::FileRow::Mark;

    // Separator between spec cells and between summary counts; the expected strings are built from
    // these same bytes so they match the panel's text exactly.
    const juce::String dot { juce::CharPointer_UTF8 ("\xc2\xb7") };
    // The row writes negative figures with this sign in front, so expected level, peak and noise
    // texts are built with it.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

    // The bit rate cell is filled only for an MP3 whose rate is known: CBR at 192 gives "192 kbps
    // CBR", VBR gives "VBR", and a rate of 0 leaves it empty. Rates print in kHz with trailing
    // zeros dropped: 44100 gives 44.1, 48000 gives 48 and 44056 gives 44.056. The other and none
    // formats give "audio" and blank cells, even with zero or negative rate and channels.
    TEST (Book, SpecCellsSayFormatBitRateSampleRateAndChannels)
    {
        const std::pair<FileFacts, juce::StringArray> cases[] = {
            { mp3Facts (44100.0f, 192, true), { "MP3", "192 kbps CBR", "44.1 kHz", "mono" } },
            { mp3Facts (44100.0f, 128, false, 2), { "MP3", "VBR", "44.1 kHz", "stereo" } },
            { mp3Facts (48000.0f, 0, true), { "MP3", "", "48 kHz", "mono" } }, // no frame found
            { wavFacts (22050.0f), { "WAV", "", "22.05 kHz", "mono" } },
            { wavFacts (44056.0f), { "WAV", "", "44.056 kHz", "mono" } },                                 // not 44.1 kHz: that is another rate
            { factsOf (FileFacts::wav, 48000.0f, 2, 192, 192, true), { "WAV", "", "48 kHz", "stereo" } }, // a bit rate only counts for an MP3
            { factsOf (FileFacts::aiff, 96000.0f, 2), { "AIFF", "", "96 kHz", "stereo" } },
            { factsOf (FileFacts::flac, 88200.0f, 1), { "FLAC", "", "88.2 kHz", "mono" } },
            { factsOf (FileFacts::m4b, 44100.0f, 1), { "M4B", "", "44.1 kHz", "mono" } },
            { factsOf (FileFacts::m4a, 44100.0f, 2), { "M4A", "", "44.1 kHz", "stereo" } },
            { factsOf (FileFacts::other, 0.0f, 0), { "audio", "", "", "" } },
            { factsOf (FileFacts::none, -1.0f, -1), { "audio", "", "", "" } },
        };

        // The joined cells are streamed into the failure message so a failing case names itself.
        for (const auto& [facts, cells] : cases)
            EXPECT_EQ (Tolva::specOf (facts), cells) << cells.joinIntoString ("|");
    }

    // Empty cells are dropped rather than leaving doubled separators: the WAV case with no bit
    // rate and no channels yields two parts, and four empty cells yield an empty string.
    TEST (Book, SpecTextJoinsTheCellsThatSaySomething)
    {
        EXPECT_EQ (Tolva::specText ({ "MP3", "192 kbps CBR", "44.1 kHz", "mono" }), "MP3 " + dot + " 192 kbps CBR " + dot + " 44.1 kHz " + dot + " mono");
        EXPECT_EQ (Tolva::specText ({ "WAV", "", "44.1 kHz", "" }), "WAV " + dot + " 44.1 kHz");
        EXPECT_EQ (Tolva::specText ({ "", "", "", "" }), "");
    }

    // One book per row: the files in batch order, the majority it must find and the note
    // each file must carry.
    TEST (Book, TheMostCommonWholeMakeIsTheMajorityAndEveryOtherFileSaysHowItDiffers)
    {
        const auto a = wavFacts (44100.0f);
        const auto b = wavFacts (48000.0f);
        const auto mp3 = mp3Facts();
        const auto mp3NoRate = mp3Facts (44100.0f, 0);
        const auto mp3At48 = factsOf (FileFacts::mp3, 48000.0f, 1, 192, 192, true);

        // The majority is compared as cells joined by "|", so an empty bit rate shows as "||".
        struct Case
        {
            const char* name;
            std::vector<FileFacts> files;
            juce::String majority;           // cells joined by "|"
            std::vector<juce::String> notes; // one per file
        };

        // The winner is the make that first reaches the highest count while walking the files in
        // order. In A B B A, B reaches two at index 2 before A's second at index 3, so B wins
        // although both end with two. Notes read "mine, not majority's" per differing cell, joined
        // by "; ". When the formats differ, the bit rate part is left out. When only one side has
        // a rate, the note says "none" or "no bit rate".
        const Case cases[] = {
            { "A B B A: B reached two first", { a, b, b, a }, "WAV||48 kHz|mono", { "44.1 kHz, not 48 kHz", "", "", "44.1 kHz, not 48 kHz" } },
            { "A B A B: A reached two first", { a, b, a, b }, "WAV||44.1 kHz|mono", { "", "48 kHz, not 44.1 kHz", "", "48 kHz, not 44.1 kHz" } },
            { "A B: a tie of ones keeps the first", { a, b }, "WAV||44.1 kHz|mono", { "", "48 kHz, not 44.1 kHz" } },
            { "one file: its own make, no note", { b }, "WAV||48 kHz|mono", { "" } },
            { "an MP3 among WAVs: format, no bit rate part", { a, a, mp3 }, "WAV||44.1 kHz|mono", { "", "", "MP3, not WAV" } },
            { "the MP3's other cells are still compared", { a, a, mp3At48 }, "WAV||44.1 kHz|mono", { "", "", "MP3, not WAV; 48 kHz, not 44.1 kHz" } },
            { "a rate where the majority has none", { mp3NoRate, mp3NoRate, mp3 }, "MP3||44.1 kHz|mono", { "", "", "192 kbps CBR, not none" } },
            { "no rate where the majority has one", { mp3, mp3, mp3NoRate }, "MP3|192 kbps CBR|44.1 kHz|mono", { "", "", "no bit rate, not 192 kbps CBR" } },
            { "mono among stereo", { wavFacts (44100.0f, 2), wavFacts (44100.0f, 2), a }, "WAV||44.1 kHz|stereo", { "", "", "mono, not stereo" } },
            { "every cell differs", { mp3, mp3, factsOf (FileFacts::flac, 48000.0f, 2) }, "MP3|192 kbps CBR|44.1 kHz|mono", { "", "", "FLAC, not MP3; 48 kHz, not 44.1 kHz; stereo, not mono" } },
            { "a rate a hair from 44.1 kHz is another rate", { a, a, wavFacts (44056.0f) }, "WAV||44.1 kHz|mono", { "", "", "44.056 kHz, not 44.1 kHz" } },
            { "so are two rates a hair apart", { wavFacts (22050.0f), wavFacts (22050.0f), wavFacts (22000.0f) }, "WAV||22.05 kHz|mono", { "", "", "22 kHz, not 22.05 kHz" } },
        };

        for (const auto& c : cases)
        {
            std::vector<Tolva::FileBatch::Entry> entries;

            // Names are numbered from 1 and end in ".x"; the majority still reads WAV or MP3, so
            // the format comes from the facts, not the name.
            for (size_t i = 0; i < c.files.size(); ++i)
                entries.push_back (measured ("Chapter " + juce::String ((int) i + 1) + ".x", c.files[i]));

            const auto book = Tolva::Book::of (entries);
            EXPECT_EQ (book.majority.joinIntoString ("|"), c.majority) << c.name;
            EXPECT_EQ (book.mismatch, c.notes) << c.name;
            // Every entry gets a verdict, measured or not, so verdicts line up with entries by
            // index.
            EXPECT_EQ (book.verdicts.size(), entries.size()) << c.name;
        }
    }

    TEST (Book, OnlyMeasuredWholeFilesTakePartInTheComparison)
    {
        // A part range in the facts marks a check of part of the file, so this 96 kHz file is left
        // out of the majority and gets no note.
        auto part = measured ("Chapter 3.wav", wavFacts (96000.0f));
        part.result.facts.partFrom = 10.0f;
        part.result.facts.partTo = 20.0f;

        const std::vector entries {
            unreadable ("Chapter 0.mp3"),
            measured ("Chapter 1.wav", wavFacts (48000.0f)),
            checking ("Chapter 2.wav", Tolva::FileBatch::busy, 0.5f),
            part,
            checking ("Chapter 4.wav", Tolva::FileBatch::idle, 0.0f),
            measured ("Chapter 5.wav", wavFacts (44100.0f)),
        };

        // Only Chapter 1 (48 kHz) and Chapter 5 (44.1 kHz) count: a tie of ones keeps the first,
        // so the majority is 48 kHz. The note list still has one slot per entry, empty for those
        // left out.
        const auto book = Tolva::Book::of (entries);
        EXPECT_EQ (book.majority.joinIntoString ("|"), "WAV||48 kHz|mono");
        EXPECT_EQ (book.mismatch, (std::vector<juce::String> { "", "", "", "", "", "44.1 kHz, not 48 kHz" }));
        // mismatches() counts the notes that are not empty, here just Chapter 5's.
        EXPECT_EQ (book.mismatches(), 1);

        // Only measured entries are judged.
        EXPECT_FALSE (book.verdicts[0].level.measured);
        EXPECT_TRUE (book.verdicts[1].level.measured);
        EXPECT_FALSE (book.verdicts[2].level.measured);

        // With no measured entry, or no entry at all, there is no majority.
        EXPECT_TRUE (Tolva::Book::of ({ unreadable ("x.mp3"), checking ("y.mp3", Tolva::FileBatch::idle, 0.0f) }).majority.isEmpty());
        EXPECT_TRUE (Tolva::Book::of ({}).majority.isEmpty());
    }

    TEST (Book, TheSummaryCountsEachStateAndTheConsistencyLineNeedsTwoMeasuredFiles)
    {
        const auto entries = mixedBook();
        const auto book = Tolva::Book::of (entries);
        const auto counts = Tolva::BookCounts::of (entries, book.verdicts);

        // mixedBook's eight entries split 2 pass, 3 to fix, 2 checking and 1 unreadable. Two of
        // its measured files differ from the majority, which the consistency line reports.
        EXPECT_EQ (Tolva::bookSummary (counts), "8 files  " + dot + "  2 pass  " + dot + "  3 to fix  " + dot + "  2 checking  " + dot + "  1 unreadable");
        EXPECT_EQ (Tolva::bookConsistency (book, counts),
                   "2 files are made differently from the rest (most are MP3 " + dot + " 192 kbps CBR " + dot + " 44.1 kHz " + dot
                       + " mono). Every file should be the same: marked below.");

        const std::vector one { measured ("a.mp3", mp3Facts()) };
        const auto single = Tolva::Book::of (one);
        const auto singleCounts = Tolva::BookCounts::of (one, single.verdicts);
        // Zero counts are left out of the summary, and one file is written in the singular.
        EXPECT_EQ (Tolva::bookSummary (singleCounts), "1 file  " + dot + "  1 pass");
        // A lone measured file has nothing to be compared with, so there is no consistency line.
        EXPECT_EQ (Tolva::bookConsistency (single, singleCounts), "");

        // The idle entry is not measured, but the two measured files still make a comparison, and
        // they match.
        const std::vector same { measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts()), checking ("c.mp3", Tolva::FileBatch::idle, 0.0f) };
        const auto matching = Tolva::Book::of (same);
        EXPECT_EQ (Tolva::bookConsistency (matching, Tolva::BookCounts::of (same, matching.verdicts)),
                   "Every file is made the same way: MP3 " + dot + " 192 kbps CBR " + dot + " 44.1 kHz " + dot + " mono.");

        // Two files of a different rate: a tie of ones keeps the first, so only the second
        // differs, in the singular.
        const std::vector oneFile { measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts (48000.0f)) };
        const auto pair = Tolva::Book::of (oneFile);
        EXPECT_TRUE (Tolva::bookConsistency (pair, Tolva::BookCounts::of (oneFile, pair.verdicts)).startsWith ("1 file is made differently"));

        // With empty counts the summary becomes the prompt for adding files.
        EXPECT_EQ (Tolva::bookSummary ({}), "No files yet: drag WAV, MP3 or M4B files onto the window, or click Add files.");
    }

    TEST (Book, ARowShowsTheFiguresInRedWhereTheyFailAndTheFormatInAmberWhereItDiffers)
    {
        const auto entries = mixedBook();
        const auto book = Tolva::Book::of (entries);
        // Each row reads the entry, verdict and note at the same index.
        const auto row = [&] (size_t i) { return Tolva::FileRow::of (entries[i], book.verdicts[i], book.mismatch[i]); };

        const auto pass = row (0);
        EXPECT_EQ (pass.mark, Mark::pass);
        EXPECT_EQ (pass.name, "Chapter 01.mp3");
        EXPECT_EQ (pass.length.text, "10:00");
        EXPECT_EQ (pass.level.text, minus + "20.0");
        EXPECT_EQ (pass.peak.text, minus + "4.0");
        EXPECT_EQ (pass.noise.text, minus + "65.0");
        EXPECT_EQ (pass.format.tone, Tone::muted);
        EXPECT_EQ (pass.result.text, "PASS");
        EXPECT_EQ (pass.result.tone, Tone::green);
        EXPECT_TRUE (pass.note.text.isEmpty());

        const auto quiet = row (1);
        EXPECT_EQ (quiet.mark, Mark::toFix);
        EXPECT_EQ (quiet.level.tone, Tone::red);
        EXPECT_EQ (quiet.peak.tone, Tone::text);
        EXPECT_EQ (quiet.result.text, "1 TO FIX");
        EXPECT_EQ (quiet.result.tone, Tone::red);

        const auto other = row (2); // VBR at 48 kHz: the MP3 check fails, which outranks the mismatch
        // A differing format is shown as a sign then the file's own format; red here, not amber,
        // because the format fails its own check.
        EXPECT_TRUE (other.format.text.startsWith (juce::CharPointer_UTF8 ("\xe2\x89\xa0 MP3")));
        EXPECT_EQ (other.format.tone, Tone::red);

        const auto wav = row (3);
        EXPECT_EQ (wav.noise.text, "silent");
        // Amber marks a make that differs from the majority without failing a check.
        EXPECT_EQ (wav.format.tone, Tone::amber);
        // 30:43 is minutes and seconds; an hour or more adds an hours field, as the long file test
        // shows.
        EXPECT_EQ (wav.length.text, "30:43");

        EXPECT_EQ (row (4).mark, Mark::unreadable);
        EXPECT_EQ (row (4).note.text, "Couldn't read this file.");
        EXPECT_EQ (row (4).note.tone, Tone::muted);

        EXPECT_EQ (row (5).mark, Mark::waiting);
        EXPECT_EQ (row (5).note.text, "Checking 46%");
        // A busy entry shows its progress as a whole per cent in amber.
        EXPECT_EQ (row (5).note.tone, Tone::amber);
        // An idle entry just says it is waiting, with no per cent.
        EXPECT_EQ (row (6).note.text, "Waiting");

        // Digitally silent: nothing was judged, which is no pass. The row says so in the
        // main view's words, in place of the levels it could not measure.
        const auto silent = row (7);
        EXPECT_EQ (silent.mark, Mark::toFix);
        EXPECT_EQ (silent.silence.text, "Nothing to measure: it was silent.");
        EXPECT_EQ (silent.silence.tone, Tone::red);
        EXPECT_TRUE (silent.level.text.isEmpty() && silent.peak.text.isEmpty() && silent.noise.text.isEmpty());
        EXPECT_EQ (silent.length.text, "5:12");
        EXPECT_EQ (silent.format.text, "MP3 " + dot + " 192 kbps CBR " + dot + " 44.1 kHz " + dot + " mono");
        EXPECT_EQ (silent.result.text, "TO FIX");
        EXPECT_EQ (silent.result.tone, Tone::red);
        EXPECT_TRUE (silent.note.text.isEmpty());

        // Only row 7 is silent, so every other row leaves the silence text empty.
        for (size_t i = 0; i < 7; ++i)
            EXPECT_TRUE (row (i).silence.text.isEmpty()) << i;

        // Whole per cent halves go to the even neighbour.
        EXPECT_EQ (Tolva::FileRow::of (checking ("a.mp3", Tolva::FileBatch::busy, 0.125f), {}, {}).note.text, "Checking 12%");
        // 0.375 is 37.5 %, which goes up to the even 38.
        EXPECT_EQ (Tolva::FileRow::of (checking ("a.mp3", Tolva::FileBatch::busy, 0.375f), {}, {}).note.text, "Checking 38%");
    }

    // The majority is MP3 from a and b. The silent WAV is counted as to fix, yet still compared,
    // so it gets a note on both its format and its rate.
    TEST (Book, ASilentFileIsAFileToFixAndStillTakesPartInTheComparison)
    {
        const std::vector entries { measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts()), measured ("c.wav", wavFacts (48000.0f), silentReading (48000.0f)) };
        const auto book = Tolva::Book::of (entries);
        const auto counts = Tolva::BookCounts::of (entries, book.verdicts);

        EXPECT_EQ (counts.pass, 2);
        EXPECT_EQ (counts.toFix, 1);
        EXPECT_EQ (Tolva::bookSummary (counts), "3 files  " + dot + "  2 pass  " + dot + "  1 to fix");

        // Made differently: the row still carries the mark the consistency line points at.
        EXPECT_EQ (book.mismatch[2], "WAV, not MP3; 48 kHz, not 44.1 kHz");
        const auto row = Tolva::FileRow::of (entries[2], book.verdicts[2], book.mismatch[2]);
        EXPECT_TRUE (row.format.text.startsWith (juce::CharPointer_UTF8 ("\xe2\x89\xa0 WAV")));
        // Amber, as the file is made differently even though it was silent.
        EXPECT_EQ (row.format.tone, Tone::amber);
    }

    TEST (Book, TooLongFileShowsItsLengthInRed)
    {
        auto reading = goodReading();
        // 7300 s is 2 h 1 min 40 s, written as 2:01:40.
        reading.seconds = 7300.0f;
        const std::vector entries { measured ("long.mp3", mp3Facts(), reading) };
        const auto book = Tolva::Book::of (entries);
        const auto row = Tolva::FileRow::of (entries[0], book.verdicts[0], book.mismatch[0]);

        EXPECT_EQ (row.length.text, "2:01:40");
        // The verdict judges this length too long, so the length cell turns red.
        EXPECT_EQ (row.length.tone, Tone::red);
    }
} // namespace
} // namespace TolvaTest
