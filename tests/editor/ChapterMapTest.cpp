/*
 * Checks the chapter map's geometry functions and the ChapterMap component. The geometry functions
 * cover the axis step and its labels, mapping times and levels onto the plot, the map's length,
 * hover snapping, copied times, dragged parts and the map's texts. Geometry tests call pure
 * functions with a plot rectangle and a length D. Component tests build a map from the fixtures,
 * paint it once so it lays out its plot, then drive mouse events and check the part callbacks, the
 * clipboard and the cached images. One shared list of spoiled records is run through both the
 * geometry checks and the painter.
 */
#include "editor/ChapterMap.h"
#include "editor/EditorEnvironment.h"
#include "editor/MapGeometry.h"
#include "editor/Palette.h"
#include "style/Style.h"

#include "MapMeterFixtures.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace TolvaTest
{
namespace
{
    namespace geometry = Tolva::mapGeometry;
    using Map = TolvaEditor::ChapterMap;

    // Expected peak texts write the threshold with this sign.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };
    // Infinity, used as an input the geometry must survive.
    constexpr float inf = std::numeric_limits<float>::infinity();

    //==============================================================================
    // Scales and the axis

    TEST (MapGeometry, TheAxisStepIsTheFirstThatDividesTheLengthIntoAtMostSevenSteps)
    {
        // Each case pairs a length with its step. 35 s splits into 7 steps of 5 s, but 36 s would
        // need 7.2, so the step rises to 10 s. Likewise 12600 s is 7 steps of 1800 s, while 12601
        // s needs 3600 s.
        const std::pair<double, double> cases[] = {
            { 0.001, 5.0 },
            { 35.0, 5.0 },
            { 36.0, 10.0 },
            { 69.0, 10.0 },
            { 2400.0, 600.0 },
            { 12600.0, 1800.0 },
            { 12601.0, 3600.0 },
            { 43200.0, 3600.0 },
        };

        for (const auto& [D, step] : cases)
            EXPECT_EQ (geometry::axisStep (D), step) << D;
    }

    TEST (MapGeometry, TheAxisLabelsEveryStepUpToTheLength)
    {
        // Labels fall on each multiple of the step from 0, including D itself when D lands on a
        // step. For 12601 s the last multiple below D is 10800.
        EXPECT_EQ (geometry::axisTimes (35.0), (std::vector<double> { 0, 5, 10, 15, 20, 25, 30, 35 }));
        EXPECT_EQ (geometry::axisTimes (12601.0), (std::vector<double> { 0, 3600, 7200, 10800 }));
        EXPECT_EQ (geometry::axisTimes (2400.0), (std::vector<double> { 0, 600, 1200, 1800, 2400 }));
    }

    TEST (MapGeometry, TheAxisNeverDrawsMoreThanThirteenLabels)
    {
        // A whole book in one file: whole hours, never crowded.
        EXPECT_EQ (geometry::axisStep (30.0 * 3600.0), 3.0 * 3600.0);

        // Lengths with no sensible division, such as infinity and NaN, must still yield at most 13
        // labels.
        for (const auto D : { 43201.0, 1.0e5, 1.0e6, 1.0e9, 1.0e300, (double) inf, (double) NAN })
            EXPECT_LE (geometry::axisTimes (D).size(), 13u) << D;
    }

    TEST (MapGeometry, AxisLabelsSitUnderTheirTimesAndTheLastStaysOnTheMap)
    {
        // For a 902 px wide map the plot starts at x = 14. 3600 s of 7200 s falls at its middle,
        // 451, so the plot ends at 888.
        const auto plot = geometry::plotArea (902.0f, 120.0f);
        const auto D = 7200.0;

        const auto first = geometry::axisLabel (0.0, 20.0f, plot, D);
        EXPECT_EQ (first.area.getX(), 14.0f);
        EXPECT_EQ (first.justification, juce::Justification::centredLeft);

        const auto middle = geometry::axisLabel (3600.0, 36.0f, plot, D);
        EXPECT_EQ (middle.area.getCentreX(), 451.0f);
        // Labels sit 5 px under the plot's bottom.
        EXPECT_EQ (middle.area.getY(), plot.getBottom() + 5.0f);
        EXPECT_EQ (middle.justification, juce::Justification::centred);

        // Two hours on the dot: "2:00:00" centred on the plot's end would run into the edge.
        const auto last = geometry::axisLabel (7200.0, 36.0f, plot, D);
        EXPECT_EQ (last.area.getRight(), plot.getRight());
        EXPECT_EQ (last.justification, juce::Justification::centredRight);

        // 3600 s of 3610 s is so close to the end that a centred label would cross the plot's
        // right edge, so it is set flush right there.
        const auto nearTheEnd = geometry::axisLabel (3600.0, 36.0f, plot, 3610.0);
        EXPECT_EQ (nearTheEnd.area.getRight(), plot.getRight());
    }

    TEST (MapGeometry, TimesAndLevelsMapOntoThePlotAndClampAtItsEdges)
    {
        // 100 px wide from x = 14 and 72 px tall from y = 24, with D = 100: 1 px per second. -36
        // dB landing at 60 shows 1 px per dB from 0 dB at the top.
        const juce::Rectangle<float> plot (14.0f, 24.0f, 100.0f, 72.0f);

        EXPECT_FLOAT_EQ (geometry::xAt (25.0, plot, 100.0), 39.0f);
        // Negative and NaN times clamp to the left edge; 500 s clamps to the right edge at 114.
        EXPECT_FLOAT_EQ (geometry::xAt (-5.0, plot, 100.0), 14.0f);
        EXPECT_FLOAT_EQ (geometry::xAt (NAN, plot, 100.0), 14.0f);
        EXPECT_FLOAT_EQ (geometry::xAt (500.0, plot, 100.0), 114.0f);
        EXPECT_DOUBLE_EQ (geometry::timeAt (64.0f, plot, 100.0), 50.0);
        EXPECT_DOUBLE_EQ (geometry::timeAt (0.0f, plot, 100.0), 0.0);

        EXPECT_FLOAT_EQ (geometry::yAt (0.0f, plot), 24.0f);
        // +6 dB clamps to the top. -100 dB, NaN and minus infinity all clamp to the bottom at 96.
        EXPECT_FLOAT_EQ (geometry::yAt (6.0f, plot), 24.0f);
        EXPECT_FLOAT_EQ (geometry::yAt (-36.0f, plot), 60.0f);
        EXPECT_FLOAT_EQ (geometry::yAt (-100.0f, plot), 96.0f);
        EXPECT_FLOAT_EQ (geometry::yAt (NAN, plot), 96.0f);
        EXPECT_FLOAT_EQ (geometry::yAt (-inf, plot), 96.0f);
    }

    TEST (MapGeometry, TheLengthIsTheLongerOfMapAndReading)
    {
        // 600 bins of 0.1 s make 60 s; a reading of 59.95 s is shorter, so the map's 60 s wins.
        auto map = speechMap (600, 0.1); // 60 s
        Tolva::Reading reading;
        reading.seconds = 59.95f;
        EXPECT_NEAR (geometry::duration (map.get(), reading), 60.0, 1e-9);

        reading.seconds = 61.0f;
        EXPECT_NEAR (geometry::duration (map.get(), reading), 61.0, 1e-6);
        EXPECT_NEAR (geometry::duration (nullptr, reading), 61.0, 1e-6);
        // With no map and an empty reading the length is floored at 0.001 s rather than 0, which
        // keeps the scales that divide by it finite.
        EXPECT_EQ (geometry::duration (nullptr, {}), 0.001);
    }

    //==============================================================================
    // Hostile records

    /** A measured chapter's map with two overs. */
    std::shared_ptr<Tolva::History> mapWithOvers()
    {
        // The two overs are at 10 s and 20 s, with linear peaks of 0.8 and 0.9.
        auto map = speechMap (600, 0.1);
        map->eventCount = map->eventsTotal = 2;
        map->eventSeconds[0] = 10.0f;
        map->eventSeconds[1] = 20.0f;
        map->eventPeak[0] = 0.8f;
        map->eventPeak[1] = 0.9f;
        return map;
    }

    struct Hostile
    {
        const char* name;
        // Spoils one thing in the map or the reading that mapWithOvers and readingFor produce.
        std::function<void (Tolva::History&, Tolva::Reading&)> spoil;
        bool drawn; // still drawn: the values are odd but safe to draw
    };

    // Bad counts, bin lengths, reading lengths and a NaN level stop the map being drawn. Odd
    // values in single bins, overs or the reading's ends, and a tiny bin length, still draw. The
    // list is built once and used by both tests below.
    const std::vector<Hostile>& hostileRecords()
    {
        // clang-format off
        static const std::vector<Hostile> all {
            { "no bins",                         [] (auto& m, auto&) { m.binCount = 0; },                          false },
            { "negative bins",                   [] (auto& m, auto&) { m.binCount = -3; },                         false },
            { "too many bins",                   [] (auto& m, auto&) { m.binCount = 5000; },                       false },
            { "bins of no length",               [] (auto& m, auto&) { m.binSeconds = 0.0; },                      false },
            { "bins of negative length",         [] (auto& m, auto&) { m.binSeconds = -0.1; },                     false },
            { "bins of NaN length",              [] (auto& m, auto&) { m.binSeconds = NAN; },                      false },
            { "bins of infinite length",         [] (auto& m, auto&) { m.binSeconds = INFINITY; },                 false },
            { "bins of huge length",             [] (auto& m, auto&) { m.binSeconds = 1.0e300; },                  false },
            { "bins of a tiny length",           [] (auto& m, auto&) { m.binSeconds = 1.0e-300; },                 true },
            { "too many overs stored",           [] (auto& m, auto&) { m.eventCount = m.eventsTotal = 1000; },     false },
            { "negative overs",                  [] (auto& m, auto&) { m.eventCount = -1; },                       false },
            { "fewer overs counted than stored", [] (auto& m, auto&) { m.eventsTotal = 0; },                       false },
            { "NaN length",                      [] (auto&, auto& r) { r.seconds = NAN; },                         false },
            { "infinite length",                 [] (auto&, auto& r) { r.seconds = INFINITY; },                    false },
            { "huge length",                     [] (auto&, auto& r) { r.seconds = 1.0e30f; },                     false },
            { "negative length",                 [] (auto&, auto& r) { r.seconds = -5.0f; },                       false },
            { "NaN level",                       [] (auto&, auto& r) { r.rms = NAN; },                             false },
            { "odd bins, overs and ends",        [] (auto& m, auto& r)
                                                 {
                                                     m.power[3] = NAN;
                                                     m.power[4] = INFINITY;
                                                     m.power[5] = -1.0f;
                                                     m.peak[6] = INFINITY;
                                                     m.eventSeconds[0] = NAN;
                                                     m.eventSeconds[1] = -INFINITY;
                                                     m.eventPeak[1] = INFINITY;
                                                     r.peak = NAN;
                                                     r.head = INFINITY;
                                                     r.tail = NAN;
                                                     r.startSeconds = INFINITY;
                                                 },                                                                true },
        };
        // clang-format on
        return all;
    }

    TEST (MapGeometry, RecordsNoMeasurementMakesCountAsNoMap)
    {
        for (const auto& hostile : hostileRecords())
        {
            auto map = mapWithOvers();
            auto reading = readingFor (*map);
            hostile.spoil (*map, reading);

            // Each spoiled record must match its drawn flag, and its length must stay finite.
            EXPECT_EQ (geometry::isDrawn (map.get(), reading), hostile.drawn) << hostile.name;
            EXPECT_TRUE (std::isfinite (geometry::duration (map.get(), reading))) << hostile.name;
        }
    }

    TEST (ChapterMap, HostileRecordsPaintAndReturn)
    {
        // Both themes are painted, since colours are chosen per theme.
        for (const auto dark : { true, false })
        {
            Tolva::useColours (dark);

            for (const auto& hostile : hostileRecords())
            {
                auto history = mapWithOvers();
                auto reading = readingFor (*history);
                hostile.spoil (*history, reading);

                Map map;
                map.setSize (794, 120);
                // Files mode with a part from 10 s to 20 s sends painting down the part and
                // whole-file-button paths too.
                map.files = true;
                map.map = std::move (history);
                map.reading = reading;
                map.partFrom = 10.0f;
                map.partTo = 20.0f;

                // Hover positions near the left edge, inside, and near the right edge of the 794
                // px map.
                for (const auto x : { 15.0f, 100.0f, 400.0f, 779.0f })
                {
                    map.hoverX = x;
                    render (794, 120, [&] (juce::Graphics& g) { map.paintEntireComponent (g, true); });
                }

                // A click on a map that is not there copies nothing.
                const Clipboard clipboard;
                click (map, 300.0f, 60.0f);
                // A click copies a time only when the map is usable, so a map that is not there
                // copies nothing.
                EXPECT_EQ (clipboard.copied.isEmpty(), ! geometry::isUsable (map.map.get(), map.reading)) << hostile.name;
            }
        }
    }

    //==============================================================================
    // Hover

    TEST (MapGeometry, TheTipSnapsToTheLastStoredOverWithinSixPixels)
    {
        const juce::Rectangle<float> plot (14.0f, 24.0f, 100.0f, 72.0f); // 1 px per second at D = 100
        Tolva::History map;
        map.binCount = 1000;

        const auto snap = [&] (std::initializer_list<float> overs, float hoverX) {
            map.eventCount = 0;

            for (const auto t : overs)
                map.eventSeconds[map.eventCount++] = t;

            map.eventsTotal = map.eventCount;
            // Returns the index of the stored over it snaps to, or -1 when none is in reach.
            return geometry::snappedOver (map, hoverX, plot, 100.0);
        };

        EXPECT_EQ (snap ({ 45.0f, 54.0f }, 64.0f), 1);  // 5 px from the first, 4 px from the later one
        EXPECT_EQ (snap ({ 52.0f, 44.0f }, 64.0f), 1);  // an earlier, nearer one loses to a later one in reach
        EXPECT_EQ (snap ({ 44.0f, 57.0f }, 64.0f), 0);  // the later one is 7 px away
        EXPECT_EQ (snap ({ 56.0f }, 64.0f), 0);         // exactly 6 px
        EXPECT_EQ (snap ({ 56.5f, 43.5f }, 64.0f), -1); // 6.5 px both
        EXPECT_EQ (snap ({}, 64.0f), -1);
    }

    TEST (MapGeometry, TheBinUnderATimeIsClampedToTheBinsInUse)
    {
        Tolva::History map;
        map.binCount = 10;
        map.binSeconds = 0.2;

        // The bin is the time divided by the bin length, dropping the fraction, clamped to 0..9.
        // 0.39 / 0.2 = 1.95 gives 1, and 5 / 0.2 = 25 clamps to 9. Negative and NaN times give 0.
        EXPECT_EQ (geometry::binAt (0.0, map), 0);
        EXPECT_EQ (geometry::binAt (0.39, map), 1);
        EXPECT_EQ (geometry::binAt (5.0, map), 9);
        EXPECT_EQ (geometry::binAt (-1.0, map), 0);
        EXPECT_EQ (geometry::binAt (NAN, map), 0);

        map.binSeconds = 1.0e-300;
        // With bins of 1e-300 s the quotient is huge, yet the result still clamps to the last bin.
        EXPECT_EQ (geometry::binAt (1.0e10, map), 9);
    }

    //==============================================================================
    // Copied times

    TEST (MapGeometry, ACopiedTimeIsTheProjectTimeWhenThePassHasAKnownStart)
    {
        // A known start is added to the map time: 30 + 12.3 = 42.3 gives 0:42, and 3590 + 12.3 =
        // 3602.3 gives 1:00:02. A start of -1 is unknown, so the map time alone is copied.
        EXPECT_EQ (geometry::copiedTime (30.0, 12.3f), "0:42");
        EXPECT_EQ (geometry::copiedTime (30.0, 0.04f), "0:30");
        EXPECT_EQ (geometry::copiedTime (30.0, -1.0f), "0:30");
        EXPECT_EQ (geometry::copiedTime (3590.0, 12.3f), "1:00:02");

        EXPECT_EQ (geometry::tipTime (30.0, 12.3f), "0:30   project 0:42");
        // A start of 0.04 s adds no project time to the tip, so the tip shows the map time alone.
        EXPECT_EQ (geometry::tipTime (30.0, 0.04f), "0:30");
    }

    TEST (ChapterMap, AClickCopiesTheTimeUnderThePointerAndTheTipSaysSoUntilThePointerMoves)
    {
        Tolva::useColours (true);
        const Clipboard clipboard;

        for (const auto& [start, expected] : { std::pair { 12.3f, "0:42" }, std::pair { 0.04f, "0:30" }, std::pair { -1.0f, "0:30" } })
        {
            auto map = mapOfSeconds (100.0); // plot 500 wide: 5 px per second
            map->reading.kind = Tolva::Reading::complete;
            map->reading.startSeconds = start;
            paint (*map);

            // 30 s into a 5 px per second plot that starts at x = 14.
            click (*map, 14.0f + 30.0f * 5.0f, 60.0f);
            EXPECT_EQ (clipboard.copied, expected) << start;
            // copiedAt records the fixture clock's time at the click.
            EXPECT_EQ (map->copiedAt, 5000u);
            // The tip says it copied for 1499 ms after the click and stops at 1500 ms.
            EXPECT_TRUE (geometry::showsCopied (map->copiedAt, clipboard.clock + 1499));
            EXPECT_FALSE (geometry::showsCopied (map->copiedAt, clipboard.clock + 1500));

            // Moving the pointer clears copiedAt, so the tip goes back to its hint.
            map->mouseMove (mouseAt (*map, 200.0f, 60.0f));
            EXPECT_EQ (map->copiedAt, 0u);
        }
    }

    TEST (MapGeometry, ThePointerPointsAtTheOverItSnapsToOrElseAtTheTimeUnderIt)
    {
        const juce::Rectangle<float> plot (14.0f, 24.0f, 100.0f, 72.0f); // 1 px per second at D = 100
        Tolva::History map;
        map.binCount = 1000;
        map.eventCount = map.eventsTotal = 1;
        map.eventSeconds[0] = 52.4f;

        // At 1 px per second the over at 52.4 s sits at x = 66.4, 2.6 px from the pointer, so the
        // pointed time and x are the over's.
        const auto near = geometry::pointedAt (map, 14.0f + 55.0f, plot, 100.0); // 2.6 px from the over
        EXPECT_EQ (near.over, 0);
        EXPECT_FLOAT_EQ ((float) near.t, 52.4f);
        EXPECT_FLOAT_EQ (near.x, 14.0f + 52.4f);

        const auto away = geometry::pointedAt (map, 14.0f + 59.0f, plot, 100.0); // 6.6 px from it
        EXPECT_EQ (away.over, -1);
        // 6.6 px is out of reach, so the pointed time is the pointer's own 59 s.
        EXPECT_NEAR (away.t, 59.0, 1e-4);
        EXPECT_FLOAT_EQ (away.x, 14.0f + 59.0f);
    }

    TEST (ChapterMap, AClickNearAnOverCopiesTheOversTimeThatTheTipShows)
    {
        Tolva::useColours (true);
        const Clipboard clipboard;

        // Regression: the tip snapped to the over and read 0:02, the click copied the
        // pointer's own 0:03.
        for (const auto& [start, expected] : { std::pair { -1.0f, juce::String ("0:02") }, std::pair { 12.3f, juce::String ("0:14") } })
        {
            auto map = mapOfSeconds (100.0); // plot 500 wide from x = 14: 5 px per second
            map->map->eventCount = map->map->eventsTotal = 1;
            map->map->eventSeconds[0] = 2.4f; // at x = 26
            map->map->eventPeak[0] = 0.9f;
            map->reading.startSeconds = start;
            paint (*map);

            // The over at 2.4 s is at x = 26 and the pointer at 3 s is at x = 29, within the 6 px
            // reach. The click copies 2.4 s as 0:02, or 2.4 + 12.3 = 14.7 as 0:14.
            const auto pointer = 14.0f + 3.0f * 5.0f; // 3 s, 3 px from the over
            map->mouseMove (mouseAt (*map, pointer, 60.0f));
            // The pointed time is recomputed from the map's own hover, plot and length, as the tip
            // is.
            const auto pointed = geometry::pointedAt (*map->map, map->hoverX, map->plot, geometry::duration (map->map.get(), map->reading));
            ASSERT_EQ (pointed.over, 0);

            click (*map, pointer, 60.0f);
            EXPECT_EQ (clipboard.copied, expected) << start;
            EXPECT_TRUE (geometry::tipTime (pointed.t, start).endsWith (expected)) << geometry::tipTime (pointed.t, start);
        }
    }

    //==============================================================================
    // Parts

    TEST (MapGeometry, ADragOfTwoSecondsOrMoreIsCheckedAndAShorterOneRestoresThePartBefore)
    {
        const geometry::Part before { 30.0f, 40.0f };

        // 1.9 s is under the 2 s minimum, so the part before is kept and nothing is checked.
        const auto shorter = geometry::endDrag ({ 10.0f, 11.9f }, before);
        EXPECT_FALSE (shorter.check);
        EXPECT_EQ (shorter.part.from, 30.0f);
        EXPECT_EQ (shorter.part.to, 40.0f);

        const auto enough = geometry::endDrag ({ 10.0f, 12.0f }, before);
        EXPECT_TRUE (enough.check);
        EXPECT_EQ (enough.part.from, 10.0f);
        EXPECT_EQ (enough.part.to, 12.0f);

        // With no part before, a short drag leaves no part: its end is 0.
        EXPECT_FALSE (geometry::endDrag ({ 10.0f, 11.0f }, {}).check);
        EXPECT_EQ (geometry::endDrag ({ 10.0f, 11.0f }, {}).part.to, 0.0f);
    }

    TEST (MapGeometry, ADraggedPartRunsEitherWayAndEndsAtTheEndOfTheFile)
    {
        // 500 px from x = 14 with D = 100: 5 px per second, so x = 264 is 50 s and x = 64 is 10 s.
        const juce::Rectangle<float> plot (14.0f, 24.0f, 500.0f, 74.0f);

        // A drag from right to left still yields from < to.
        const auto backwards = geometry::draggedPart (264.0f, 64.0f, plot, 100.0, 100.0f);
        EXPECT_FLOAT_EQ (backwards.from, 10.0f);
        EXPECT_FLOAT_EQ (backwards.to, 50.0f);

        // The map's last bin reaches past the file's 99.5 s: the part stops at 99.5 s.
        const auto toTheEnd = geometry::draggedPart (264.0f, 600.0f, plot, 100.0, 99.5f);
        EXPECT_FLOAT_EQ (toTheEnd.from, 50.0f);
        EXPECT_FLOAT_EQ (toTheEnd.to, 99.5f);

        // 512 is 99.6 s and 514 is 100 s; both clamp to the file's 99.5 s end, leaving a part of
        // no length.
        const auto pastTheEnd = geometry::draggedPart (512.0f, 514.0f, plot, 100.0, 99.5f);
        EXPECT_LE (pastTheEnd.to - pastTheEnd.from, 0.0f);

        // A pointer move of 4.9 px is not a drag yet; 5 px is.
        EXPECT_FALSE (geometry::dragStarted (100.0f, 104.9f));
        EXPECT_TRUE (geometry::dragStarted (100.0f, 95.0f));
    }

    TEST (MapGeometry, APartMayBeDraggedOnlyOnAMeasuredFileWhileNothingIsMeasured)
    {
        // Dragging needs all four conditions; changing any one argument from this call forbids it.
        EXPECT_TRUE (geometry::canDragPart (true, false, true, -1));
        EXPECT_FALSE (geometry::canDragPart (false, false, true, -1)); // a live view
        EXPECT_FALSE (geometry::canDragPart (true, true, true, -1));
        EXPECT_FALSE (geometry::canDragPart (true, false, false, -1));
        EXPECT_FALSE (geometry::canDragPart (true, false, true, 12));
    }

    struct PartCalls
    {
        int parts = 0, wholes = 0;
        float from = -1.0f, to = -1.0f;

        void wire (Map& map)
        {
            // Records how often each callback fires and the last part asked for.
            map.onPart = [this] (float f, float t) { ++parts; from = f; to = t; };
            map.onWholeFile = [this] { ++wholes; };
        }
    };

    TEST (ChapterMap, ADragOfUnderTwoSecondsRestoresTheOldPartAndTwoSecondsAsksForOne)
    {
        Tolva::useColours (true);

        auto map = mapOfSeconds (100.0); // plot 500 wide from x = 14: 5 px per second
        map->files = true;
        map->partFrom = 30.0f;
        map->partTo = 40.0f;
        PartCalls calls;
        calls.wire (*map);
        paint (*map);

        // 64 px is 10 s and 73.5 px is (73.5 - 14) / 5 = 11.9 s, short of 2 s.
        drag (*map, 64.0f, 73.5f); // 10 s to 11.9 s
        EXPECT_EQ (calls.parts, 0);
        EXPECT_EQ (map->partFrom, 30.0f);
        EXPECT_EQ (map->partTo, 40.0f);
        EXPECT_FALSE (map->partBusy);

        drag (*map, 64.0f, 74.0f); // 10 s to 12 s
        EXPECT_EQ (calls.parts, 1);
        EXPECT_EQ (calls.from, 10.0f);
        EXPECT_EQ (calls.to, 12.0f);
        EXPECT_EQ (map->partFrom, 10.0f);
        EXPECT_EQ (map->partTo, 12.0f);
        // partBusy is set as soon as a part is asked for, so the label says the part is being
        // checked.
        EXPECT_TRUE (map->partBusy);
        EXPECT_EQ (geometry::partLabel ({ map->partFrom, map->partTo }, map->partBusy, map->dragging), "Checking 0:10 " + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93")) + " 0:12");

        // Dragged to the end of a file shorter than its map: checked up to its end.
        map->reading.seconds = 99.5f;
        // 264 px is 50 s; 700 px runs past the plot, so the part ends at the file's 99.5 s.
        drag (*map, 264.0f, 700.0f);
        EXPECT_EQ (calls.parts, 2);
        EXPECT_EQ (calls.to, 99.5f);
    }

    TEST (ChapterMap, DraggingInALiveViewDoesNothingAndAClickThereCopiesATime)
    {
        Tolva::useColours (true);
        const Clipboard clipboard;

        auto map = mapOfSeconds (100.0);
        map->files = false;
        PartCalls calls;
        calls.wire (*map);
        paint (*map);

        // 164 px is (164 - 14) / 5 = 30 s, which the release copies as 0:30.
        drag (*map, 64.0f, 164.0f);
        EXPECT_EQ (calls.parts, 0);
        EXPECT_FALSE (map->dragging);
        EXPECT_EQ (map->partTo, 0.0f);

        // The drag ended as a click where it was released.
        EXPECT_EQ (clipboard.copied, "0:30");
    }

    TEST (ChapterMap, TheWholeFileButtonTakesTheClickWhileAPartIsShown)
    {
        Tolva::useColours (true);
        const Clipboard clipboard;

        auto map = mapOfSeconds (100.0);
        map->files = true;
        map->partFrom = 10.0f;
        map->partTo = 20.0f;
        PartCalls calls;
        calls.wire (*map);
        paint (*map);

        ASSERT_FALSE (map->wholeButton.isEmpty());
        // The button ends 14 px inside the 528 px wide map.
        EXPECT_EQ (map->wholeButton.getRight(), 528.0f - 14.0f);
        click (*map, map->wholeButton.getCentreX(), map->wholeButton.getCentreY());
        EXPECT_EQ (calls.wholes, 1);
        // The button's click asks for the whole file and copies no time.
        EXPECT_TRUE (clipboard.copied.isEmpty());

        // While dragging the button is not drawn, and once the part is gone it takes no click.
        map->partTo = 0.0f;
        paint (*map);
        EXPECT_TRUE (map->wholeButton.isEmpty());
    }

    //==============================================================================
    // Texts

    TEST (MapGeometry, ThePeakSummaryCountsOversAndSaysHowFarOver)
    {
        struct Case
        {
            int total;
            float peak;
            juce::String text;
            geometry::Tone tone;
        };

        // Whether a peak is "just over" is decided on the peak rounded to a tenth: -2.9 and -2.7
        // are just over (near), and -2.6 is over. A total of 0 gives the good text, and counts
        // above 1 take the plural.
        const Case cases[] = {
            { 0, -6.0f, "No peaks over " + minus + "3 dB", geometry::Tone::good },
            { 1, -2.74f, "1 peak just over " + minus + "3 dB", geometry::Tone::near },
            { 1, -2.65f, "1 peak just over " + minus + "3 dB", geometry::Tone::near }, // rounds to -2.7
            { 1, -2.64f, "1 peak over " + minus + "3 dB", geometry::Tone::over },
            { 3, -0.5f, "3 peaks over " + minus + "3 dB", geometry::Tone::over },
            { 70, -2.9f, "70 peaks just over " + minus + "3 dB", geometry::Tone::near },
        };

        for (const auto& c : cases)
        {
            const auto summary = geometry::peakSummary (c.total, c.peak);
            EXPECT_EQ (summary.text, c.text) << c.total << " " << c.peak;
            EXPECT_EQ (summary.tone, c.tone) << c.total << " " << c.peak;
        }
    }

    TEST (MapGeometry, TheTitleRowSaysWhatIsShownAndWhatIsBeingMeasured)
    {
        // Separator for the map's texts, with two spaces either side.
        const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };

        EXPECT_EQ (geometry::title (true, Tolva::Reading::playback, false), "Level across what you played");
        EXPECT_EQ (geometry::title (false, Tolva::Reading::playback, false), "Level across the chapter");
        EXPECT_EQ (geometry::title (true, Tolva::Reading::complete, true), "Level across the file");

        // 42 s prints as 0:42, and 3725 s as 1:02:05 (1 h 2 min 5 s).
        EXPECT_EQ (geometry::measuringText (true, 42, true), "Measuring an export  0:42" + dot + "this map is the last one");
        EXPECT_EQ (geometry::measuringText (false, 3725, false), "Measuring playback  1:02:05");

        EXPECT_EQ (geometry::tipHint (true, true), "Copied");
        EXPECT_EQ (geometry::tipHint (false, true), "Click to copy the time" + dot + "drag to check a part");
        EXPECT_EQ (geometry::tipHint (false, false), "Click to copy the time");
    }

    TEST (MapGeometry, WhereNoMapIsDrawnTheMapSaysWhy)
    {
        Tolva::Reading none;

        auto measured = readingFor (*speechMap (600, 0.1));
        auto silent = measured;
        silent.rms = silent.peak = silent.truePeak = -100.0f;
        auto tiny = measured;
        // 0.05 s is shorter than the map's first 0.1 s bin, so the map has no bins to draw.
        tiny.seconds = 0.05f; // shorter than the map's first bin
        const auto noBins = std::make_shared<Tolva::History>();

        struct Case
        {
            const char* what;
            int measuringSeconds;
            bool files, unreadable;
            const Tolva::History* map;
            Tolva::Reading reading;
            juce::String text;
        };

        // clang-format off
        const Case cases[] = {
            { "a pass being measured",           0, false, false, nullptr,      none,   "The map draws when it finishes." },
            { "a file not checked yet",         -1, true,  false, nullptr,      none,   "The file's level draws here once it's checked." },
            { "no export yet",                  -1, false, false, nullptr,      none,   "The chapter's level draws here when an export (or playback) finishes." },
            { "a file that couldn't be read",   -1, true,  true,  nullptr,      none,   "Couldn't read this file, so there's no level to draw." },
            { "a file too short for a bin",     -1, true,  false, noBins.get(), tiny,   "Too short to draw: the map needs at least a tenth of a second." },
            { "a silent file",                  -1, true,  false, noBins.get(), silent, "Nothing to draw: it was silent." },
            { "a silent export",                -1, false, false, noBins.get(), silent, "Nothing to draw: it was silent." },
        };
        // clang-format on

        for (const auto& c : cases)
            EXPECT_EQ (geometry::emptyText (c.measuringSeconds, c.files, c.unreadable, c.map, c.reading), c.text) << c.what;
    }

    //==============================================================================
    // Painting

    TEST (ChapterMap, TheCachedImagesAreMadeAtTheDeviceResolution)
    {
        Tolva::useColours (true);
        auto map = mapOfSeconds (100.0);

        // Painting under a 2x transform must size the cached images for 2x, so they stay sharp.
        render (2 * 528, 2 * 120, [&] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::scale (2.0f));
            map->paintEntireComponent (g, true); });

        EXPECT_EQ (map->backImage.getWidth(), 2 * 528);
        EXPECT_EQ (map->backImage.getHeight(), 2 * 120);
        EXPECT_EQ (map->mapImage.getWidth(), 2 * 528);

        // The same images serve a hover; a new size drops them.
        const auto back = map->backImage;
        map->hoverX = 100.0f;
        render (2 * 528, 2 * 120, [&] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::scale (2.0f));
            map->paintEntireComponent (g, true); });
        // A hover repaint reuses the same back image instead of making a new one.
        EXPECT_EQ (map->backImage, back);

        map->setSize (400, 120);
        // A new size drops both images so the next paint remakes them.
        EXPECT_TRUE (map->backImage.isNull());
        EXPECT_TRUE (map->mapImage.isNull());
    }

    TEST (ChapterMap, TheLevelIsDrawnInTealInsideThePlotAndOversInRed)
    {
        Tolva::useColours (true);
        auto map = mapOfSeconds (100.0);
        map->map->eventCount = map->map->eventsTotal = 1;
        map->map->eventSeconds[0] = 50.0f;
        // 20 log10 0.9 is about -0.92 dB, hence the y looked up below.
        map->map->eventPeak[0] = 0.9f; // -0.9 dB
        // resized lays out the plot, which the pixel checks read.
        map->resized();

        const auto image = render (528, 120, [&] (juce::Graphics& g) { map->paintEntireComponent (g, true); });
        const auto plot = map->plot;

        // The over's dot, at x(50 s) = 264 and y(-0.9 dB).
        const auto dot = image.getPixelAt (264, juce::roundToInt (geometry::yAt (-0.92f, plot)));
        EXPECT_EQ (dot, Tolva::colours::meterRed) << dot.toDisplayString (true);

        // Under the RMS line the area is tinted teal.
        const auto below = image.getPixelAt (100, (int) plot.getBottom() - 3);
        // Teal is told from other colours by green exceeding red by more than 5, just above the
        // plot's bottom.
        EXPECT_GT (below.getGreen(), below.getRed() + 5) << below.toDisplayString (true);
    }
} // namespace
} // namespace TolvaTest
