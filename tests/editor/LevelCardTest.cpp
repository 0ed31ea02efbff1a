/*
 * Checks the three level cards and the room-tone row that the editor derives from a snapshot. Each
 * test builds a snapshot with the mainview helpers, judges it with verdictOf, and compares the
 * cards' text, chips, flags and lit segments. All three cards come from one snapshot and one
 * verdict, so a test can read a card by index (0 level, 1 peak, 2 noise) and know the other two
 * saw the same input. Segment states are counted over the whole scale, so a test checks how far a
 * bar lights, and in which colours, without naming single segments.
 */
#include "editor/LevelCard.h"
#include "editor/RoomTone.h"

#include "MainViewStates.h"

#include <gtest/gtest.h>

#include <map>

namespace TolvaTest
{
namespace
{
    using namespace mainview;

    using Tolva::Chip;
    using Tolva::LevelCard;
    using Tolva::Mark;
    using Tolva::Segment;

    // Expected negative numbers are built from this prefix, so every comparison below relies on
    // the cards using this same sign character.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

    // The verdict is computed once and shared by all three cards. Index 0 is the level card, 1 the
    // peak card and 2 the noise card, the order the tests below read them in.
    std::vector<LevelCard> cardsOf (const Shown& s)
    {
        const auto verdict = verdictOf (s);
        return { Tolva::levelCard (0, s, verdict), Tolva::levelCard (1, s, verdict), Tolva::levelCard (2, s, verdict) };
    }

    /** How many segments of the card are in each state. */
    std::map<Segment, int> segmentsOf (const LevelCard& card)
    {
        // Only states that occur get a key. Reading an absent state through operator[] inserts it
        // as zero, so tests can safely sum states that never appear.
        std::map<Segment, int> counts;
        // Each index from 0 to Scale::segments - 1 is counted once, so the counts always sum to
        // Scale::segments.
        for (int k = 0; k < Tolva::Scale::segments; ++k)
            ++counts[Tolva::segmentOf (*card.scale, k, card.showsNumber, card.level)];
        return counts;
    }

    // live({}) is the waiting state, so every card must show the placeholder, with no chip and no
    // segment lit in a judging colour.
    TEST (LevelCards, WithNoReadingEveryCardIsBlank)
    {
        for (const auto& card : cardsOf (live ({})))
        {
            EXPECT_EQ (card.value, "--.-") << card.title;
            EXPECT_TRUE (card.chip.isEmpty()) << card.title;
            EXPECT_FALSE (card.showsNumber);
            // Only pass, low and over are lit colours. Off and offBand may still be present, so
            // they are left out of the sum.
            EXPECT_EQ (segmentsOf (card)[Segment::pass] + segmentsOf (card)[Segment::low] + segmentsOf (card)[Segment::over], 0);
        }
    }

    // This reading is -99 dB RMS with a -6 dB peak. The peak alone would be an ordinary value, yet
    // every card still shows the placeholder.
    TEST (LevelCards, ASilentReadingShowsNoNumberWhateverItsPeak)
    {
        auto r = chapter (-99.0f, -6.0f, -70.0f);
        for (const auto& card : cardsOf (live (r)))
        {
            EXPECT_EQ (card.value, "--.-") << card.title;
            // Every segment is unlit (off or offBand), even on the peak card, whose value would
            // otherwise sit mid-scale.
            EXPECT_EQ (segmentsOf (card)[Segment::off] + segmentsOf (card)[Segment::offBand], Tolva::Scale::segments) << card.title;
        }
    }

    TEST (LevelCards, ChipsAtTheBoundaries)
    {
        struct Case
        {
            const char* what;
            Tolva::Reading reading;
            int card;
            Chip chip;
            bool failing;
        };

        // Each pair sits a hundredth of a dB either side of the point where the card changes, so
        // the rounding in the judgement shows. For example, -23.04 still passes the -23 bottom
        // while -23.05 fails. A peak of -2.8 is past the limit yet only cautions and is not
        // failing.
        const Case cases[] = {
            { "level at the band's bottom", chapter (-23.04f), 0, { "PASS", Chip::pass }, false },
            { "level just under", chapter (-23.05f), 0, { "FAIL", Chip::fail }, true },
            { "peak rounding to the limit", chapter (-20.0f, -2.96f), 1, { "PASS", Chip::pass }, false },
            { "peak just over passes with a caution", chapter (-20.0f, -2.8f), 1, { "JUST OVER", Chip::caution }, false },
            { "peak over", chapter (-20.0f, -2.6f), 1, { "FAIL", Chip::fail }, true },
            { "noise at the limit", chapter (-20.0f, -4.0f, -59.95f), 2, { "PASS", Chip::pass }, false },
            { "noise over", chapter (-20.0f, -4.0f, -59.94f), 2, { "FAIL", Chip::fail }, true },
        };

        for (const auto& c : cases)
        {
            // Each case reads only the card it names. showsNumber must hold on both sides of every
            // boundary, so a failing value is still displayed.
            const auto card = cardsOf (live (c.reading))[(size_t) c.card];
            EXPECT_EQ (card.chip.text, c.chip.text) << c.what;
            EXPECT_EQ (card.chip.tone, c.chip.tone) << c.what;
            EXPECT_EQ (card.failing, c.failing) << c.what;
            EXPECT_TRUE (card.showsNumber) << c.what;
        }

        // A failing peak keeps its number, with the minus prefix: -2.6 is shown as minus + "2.6".
        EXPECT_EQ (cardsOf (live (chapter (-20.0f, -2.6f)))[1].value, minus + "2.6");
    }

    TEST (LevelCards, SilentPausesShowNoFloor)
    {
        // A gated floor of -100 dB is not a measured noise level. The card therefore swaps the
        // number for SILENT, a caution chip and an amber note, and lights no pass segment.
        auto r = chapter();
        r.noise = -100.0f;
        r.noiseGated = true;

        const auto noise = cardsOf (live (r))[2];
        EXPECT_EQ (noise.chip, (Chip { "SEE BELOW", Chip::caution }));
        EXPECT_EQ (noise.value, "SILENT");
        EXPECT_TRUE (noise.silent);
        EXPECT_FALSE (noise.showsNumber);
        EXPECT_EQ (noise.note, "Pauses are silent");
        EXPECT_TRUE (noise.noteAmber);
        EXPECT_EQ (segmentsOf (noise)[Segment::pass], 0);
    }

    TEST (LevelCards, WhileMeasuringNoNumberIsFailing)
    {
        // Mid-pass, a -30 dB level is below the band, so the chip already reads FAIL. Yet failing
        // stays false while measuring is set.
        auto s = measuring (30.0f);
        s.now.reading.rms = -30.0f;

        const auto level = cardsOf (s)[0];
        EXPECT_EQ (level.chip.text, "FAIL");
        EXPECT_TRUE (level.measuring);
        EXPECT_FALSE (level.failing);
    }

    TEST (LevelCards, TheTruePeakNoteTurnsAmberWithTheRisk)
    {
        // chapter puts the true peak 0.2 dB above the sample peak, so a -4.0 peak gives the note's
        // -3.8.
        const auto safe = cardsOf (live (chapter (-20.0f, -4.0f)))[1];
        EXPECT_EQ (safe.note, "True peak " + minus + "3.8 dB");
        EXPECT_FALSE (safe.noteAmber);

        // A -3.2 peak is still passing, but forcing the true peak to -2.4 makes the verdict flag
        // truePeakRisk, and that alone turns the note amber.
        auto r = chapter (-20.0f, -3.2f);
        r.truePeak = -2.4f;
        const auto s = live (r);
        ASSERT_TRUE (verdictOf (s).truePeakRisk);
        EXPECT_TRUE (cardsOf (s)[1].noteAmber);
    }

    TEST (LevelCards, SegmentsLightUpToTheValueInTheBandsColours)
    {
        // Level scale: segment k is centred on -30 + (k + 0.5) * 18 / 32 dB; the band
        // -23..-18 holds k = 12..20.
        const auto at = [] (int card, float value) {
            // Only the field the given card reads is changed, on an otherwise passing chapter.
            auto r = chapter();
            (card == 0 ? r.rms : (card == 1 ? r.peak : r.noise)) = value;
            return segmentsOf (cardsOf (live (r))[(size_t) card]);
        };

        auto level = at (0, -20.0f); // lit through k = 17
        // Lit through k = 17 means 18 segments: 12 below the band (low) and 6 inside it (pass).
        // Band segments 18..20 stay dark as offBand.
        EXPECT_EQ (level[Segment::low], 12);
        EXPECT_EQ (level[Segment::pass], 6);
        EXPECT_EQ (level[Segment::over], 0);
        EXPECT_EQ (level[Segment::offBand], 3);

        level = at (0, -16.0f); // lit through k = 24
        // Lit through k = 24: band segments 12..20 give 9 pass, and 21..24 above the band give 4
        // over.
        EXPECT_EQ (level[Segment::pass], 9);
        EXPECT_EQ (level[Segment::over], 4);

        // Noise scale: 1.25 dB a segment from -80; at or below -60 is in the band.
        auto noise = at (2, -55.0f); // lit through k = 19
        // Centres up to -60.625 (k = 15) are in the band, so 16 pass. k = 16..19 lie above -60 and
        // count as over. The noise card has no low side.
        EXPECT_EQ (noise[Segment::pass], 16);
        EXPECT_EQ (noise[Segment::over], 4);
        EXPECT_EQ (noise[Segment::low], 0);
    }

    TEST (LevelCards, TicksAndBandEdges)
    {
        // Negative ticks take the minus prefix, while zero is printed bare.
        EXPECT_EQ (Tolva::tickLabel (-23), minus + "23");
        EXPECT_EQ (Tolva::tickLabel (0), "0");

        EXPECT_TRUE (Tolva::isBandEdge (Tolva::levelScale, -23));
        EXPECT_TRUE (Tolva::isBandEdge (Tolva::levelScale, -18));
        EXPECT_FALSE (Tolva::isBandEdge (Tolva::levelScale, -30));
        EXPECT_FALSE (Tolva::isBandEdge (Tolva::peakScale, -12)); // the band starts at the scale's end
        EXPECT_TRUE (Tolva::isBandEdge (Tolva::peakScale, -3));
        EXPECT_TRUE (Tolva::isBandEdge (Tolva::noiseScale, -60));

        // The level scale spans -30..-12 dB, the 18 dB of the segment formula above. fraction maps
        // that span onto 0..1 and clamps lower values to 0, as -50 shows.
        EXPECT_FLOAT_EQ (Tolva::levelScale.fraction (-30.0f), 0.0f);
        EXPECT_FLOAT_EQ (Tolva::levelScale.fraction (-12.0f), 1.0f);
        EXPECT_FLOAT_EQ (Tolva::levelScale.fraction (-50.0f), 0.0f);
    }

    TEST (LevelCards, SubtitlesUseTheMinusSign)
    {
        const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };
        const auto cards = cardsOf (live ({}));
        // Subtitles depend only on the card, so the empty waiting state is enough to check all
        // three.
        EXPECT_EQ (cards[0].subtitle, "RMS" + dot + "ACX: " + minus + "23 to " + minus + "18 dB");
        EXPECT_EQ (cards[1].subtitle, "Loudest sample" + dot + "ACX: " + minus + "3 dB or lower");
        EXPECT_EQ (cards[2].subtitle, "Room tone" + dot + "ACX: " + minus + "60 dB or lower");
    }

    //==============================================================================
    struct Cell
    {
        // An empty value means the cell shows no number, only its detail text.
        juce::String value;
        juce::String detail;
        Mark mark;
    };

    // Titles stay fixed in the order Start, End, Gaps whatever the state. Each failure message
    // names the case and the cell.
    void expectCells (const Shown& s, const Cell (&expected)[3], const char* what)
    {
        const auto cells = Tolva::roomToneCells (s, verdictOf (s));
        const char* titles[] = { "Start", "End", "Gaps" };

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (cells[i].title, titles[i]);
            EXPECT_EQ (cells[i].value, expected[i].value) << what << ": " << titles[i];
            EXPECT_EQ (cells[i].detail, expected[i].detail) << what << ": " << titles[i];
            EXPECT_EQ (cells[i].mark, expected[i].mark) << what << ": " << titles[i];
        }
    }

    TEST (RoomTone, CellsForEachKindOfRecord)
    {
        const juce::String most = "5 s at most", gaps = "room tone, not silence";

        expectCells (live ({}), { { "", most, Mark::blank }, { "", most, Mark::blank }, { "", gaps, Mark::blank } }, "no reading");
        // chapter's 2.0 s head and 3.0 s tail both fall within the 5 s limit.
        expectCells (live (chapter()), { { "2.0 s", most, Mark::ok }, { "3.0 s", most, Mark::ok }, { "room tone", gaps, Mark::ok } }, "a passing export");

        auto ends = chapter();
        ends.head = 0.6f;
        ends.tail = 7.25f;
        // A 0.6 s head warns. A 7.25 s tail is shown as 7.3 s and fails against the 5 s limit.
        expectCells (live (ends), { { "0.6 s", most, Mark::warn }, { "7.3 s", most, Mark::fail }, { "room tone", gaps, Mark::ok } }, "short and long ends");

        auto silence = chapter();
        silence.head = 1.2f;
        silence.headSilent = true;
        silence.gapSilence = 3.24f;
        // A silent head is still accepted, shown as "1.2 s silence". Gaps of 3.24 s of digital
        // silence show as 3.2 s and warn.
        expectCells (live (silence), { { "1.2 s silence", most, Mark::ok }, { "3.0 s", most, Mark::ok }, { "3.2 s silent", gaps, Mark::warn } }, "digital silence");

        auto gated = chapter();
        gated.noise = -100.0f;
        gated.noiseGated = true; // dead pauses, though none as long as the edit threshold
        expectCells (live (gated), { { "2.0 s", most, Mark::ok }, { "3.0 s", most, Mark::ok }, { "silent", gaps, Mark::warn } }, "gated pauses");

        // A playback record has no ends to judge, so Start and End ask for an export while Gaps is
        // still judged.
        expectCells (live (chapter(), false), { { "", "export to check", Mark::blank }, { "", "export to check", Mark::blank }, { "room tone", gaps, Mark::ok } }, "a playback");
        // The head is known at 2.0 s, but measuring sets the tail to -1, so End waits for the end
        // of the pass.
        expectCells (measuring (40.0f), { { "2.0 s", most, Mark::ok }, { "", "at the end", Mark::blank }, { "room tone", gaps, Mark::ok } }, "an export being measured");
        expectCells (withPart (file (chapter()), 10.0f, 40.0f, false, chapter()),
                     { { "", "whole file only", Mark::blank }, { "", "whole file only", Mark::blank }, { "room tone", gaps, Mark::ok } }, "a part");
        // At -100 dB on every measure, all three cells go blank, just as with no reading.
        expectCells (live (chapter (-100.0f, -100.0f, -100.0f)), { { "", most, Mark::blank }, { "", most, Mark::blank }, { "", gaps, Mark::blank } }, "a silent reading");
    }
} // namespace
} // namespace TolvaTest
