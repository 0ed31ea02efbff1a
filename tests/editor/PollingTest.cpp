// The editor's timer and first view as functions of values: the snapshot and its keys,
// the meter key, the switch to a new pass, the batch's files key, the repaint plan and
// the running pass's marker.
#include "editor/Polling.h"
#include "editor/Snapshot.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using Tolva::FileBatch;
    using Tolva::Reading;
    namespace polling = Tolva::polling;
    namespace snapshot = Tolva::snapshot;

    // A finished pass of a kind, with a number and a length. finishedAt is number × 1000, so each
    // pass number gets its own filing time. The map is optional.
    Tolva::Pass pass (int kind, int number, float seconds, std::shared_ptr<Tolva::History> map = {})
    {
        Tolva::Pass p;
        p.reading.kind = kind;
        p.reading.pass = number;
        p.reading.seconds = seconds;
        p.reading.rms = -20.0f;
        p.finishedAt = number * 1000;
        p.map = std::move (map);
        return p;
    }

    // An entry under /book carrying only a state and a progress.
    FileBatch::Entry entry (const char* name, int state, float progress = 0.0f)
    {
        FileBatch::Entry e;
        e.file = juce::File ("/book").getChildFile (name);
        e.state = state;
        e.progress = progress;
        return e;
    }

    //==============================================================================
    TEST (FirstView, ALastExportWinsThenTheLastPassShownThenTheExportTab)
    {
        struct Case
        {
            int lastExport, lastKind, expected;
        };

        // Fields are the held export, the last kind shown, and the view expected. A held export
        // wins; otherwise the last kind shown is used, and when none was shown the export view is
        // the fallback.
        const Case cases[] = {
            { Reading::complete, Reading::playback, Reading::complete }, // a held export, whatever was heard last
            { Reading::none, Reading::playback, Reading::playback },
            { Reading::none, Reading::complete, Reading::complete }, // an export since cleared
            { Reading::none, Reading::none, Reading::complete },
        };

        for (const auto& c : cases)
            EXPECT_EQ (polling::firstView (c.lastExport, c.lastKind), c.expected) << c.lastExport << " " << c.lastKind;
    }

    //==============================================================================
    TEST (MeterKey, ChangesOnlyWithALedAHoldTickATenthOfAPeakOrTheActiveState)
    {
        // An RMS of -20.4 lights 40 LEDs on both channels; peaks of -3.04 read as -30 tenths.
        const float rms[2] { -20.4f, -20.4f }, hold[2] { -8.0f, -8.0f }, peak[2] { -3.04f, -3.04f };
        const auto key = polling::meterKey (true, rms, hold, peak);

        const float sameLed[2] { -20.2f, -20.4f };   // 39.8 and 39.6 both light 40
        const float nextLed[2] { -19.4f, -20.4f };   // 40.6 lights 41
        const float sameTenth[2] { -3.01f, -3.04f }; // both -30 tenths
        const float nextTenth[2] { -2.94f, -3.04f };

        // The key follows each level only as far as the meter shows it. A move within an LED or
        // within a tenth keeps the key. Crossing to the next LED or tenth, or changing the active
        // flag, changes it.
        EXPECT_EQ (polling::meterKey (true, sameLed, hold, peak), key);
        EXPECT_NE (polling::meterKey (true, nextLed, hold, peak), key);
        EXPECT_EQ (polling::meterKey (true, rms, hold, sameTenth), key);
        EXPECT_NE (polling::meterKey (true, rms, hold, nextTenth), key);
        EXPECT_NE (polling::meterKey (false, rms, hold, peak), key);

        // Inactive, the LEDs are dark whatever the levels; the peak numbers still show.
        const float loud[2] { -1.0f, -1.0f };
        // When inactive, RMS and hold drop out of the key entirely, but a different peak still
        // changes it.
        EXPECT_EQ (polling::meterKey (false, loud, loud, peak), polling::meterKey (false, rms, hold, peak));
        EXPECT_NE (polling::meterKey (false, rms, hold, loud), polling::meterKey (false, rms, hold, peak));
    }

    TEST (MeterKey, TheMeterIsActiveForThreeHundredMillisecondsAfterABlockAcrossTheCounterWrap)
    {
        // A last block time of 0 means no block yet. Differences are unsigned: 0x20 − 0xFFFFFF00
        // is 0x120, that is 288 ms, so active. 0x40 gives 0x140, that is 320 ms, so inactive.
        EXPECT_FALSE (polling::meterActive (0, 100)); // never a block
        EXPECT_TRUE (polling::meterActive (1000, 1299));
        EXPECT_FALSE (polling::meterActive (1000, 1300));
        EXPECT_TRUE (polling::meterActive (0xFFFFFF00u, 0x20)); // the counter wrapped 0x120 ms later
        EXPECT_FALSE (polling::meterActive (0xFFFFFF00u, 0x40));
    }

    //==============================================================================
    TEST (NewPass, APassTakesTheWindowOnceItHasRunHalfASecondButAPlaybackNeverTakesItFromAHeldExport)
    {
        struct Case
        {
            const char* what;
            int kind, number;
            float seconds;
            int seenPass, lastExport;
            bool seen;
            int show;
        };

        // Each case gives the pass's kind, number and length, the pass already seen and the held
        // export, then the expected seen flag and kind to show. A pass counts once its length
        // reaches 0.5 s and its number differs from seenPass. A playback beside a held export is
        // marked seen but not shown. A NaN length never counts.
        const Case cases[] = {
            { "an export", Reading::complete, 4, 0.5f, 3, Reading::complete, true, Reading::complete },
            { "an export too short yet", Reading::complete, 4, 0.49f, 3, Reading::none, false, Reading::none },
            { "the pass already handled", Reading::complete, 4, 9.0f, 4, Reading::none, false, Reading::none },
            { "a playback, no export", Reading::playback, 4, 1.0f, 3, Reading::none, true, Reading::playback },
            { "a playback beside an export", Reading::playback, 4, 1.0f, 3, Reading::complete, true, Reading::none },
            { "nothing measured", Reading::none, 4, 1.0f, 3, Reading::none, false, Reading::none },
            { "a NaN length", Reading::complete, 4, NAN, 3, Reading::none, false, Reading::none },
        };

        for (const auto& c : cases)
        {
            Reading current;
            current.kind = c.kind;
            current.pass = c.number;
            current.seconds = c.seconds;

            // seen says whether this pass number is now handled; show is the kind to switch to, or
            // none for no switch.
            const auto decided = polling::newPass (current, c.seenPass, c.lastExport);
            EXPECT_EQ (decided.seen, c.seen) << c.what;
            EXPECT_EQ (decided.show, c.show) << c.what;
        }
    }

    TEST (ClearEnabled, SomethingToClearInTheViewShown)
    {
        // With the first argument true, only the count matters: 0 disables clearing even with
        // records, and 1 enables it. With it false, a count of 3 alone disables clearing, and a
        // record kind other than none in either of the last two arguments enables it.
        EXPECT_FALSE (polling::clearEnabled (true, 0, Reading::complete, Reading::playback));
        EXPECT_TRUE (polling::clearEnabled (true, 1, Reading::none, Reading::none));
        EXPECT_FALSE (polling::clearEnabled (false, 3, Reading::none, Reading::none));
        EXPECT_TRUE (polling::clearEnabled (false, 0, Reading::none, Reading::playback));
        EXPECT_TRUE (polling::clearEnabled (false, 0, Reading::complete, Reading::none));
    }

    //==============================================================================
    TEST (FilesKey, ProgressAloneLeavesItAFinishedFileOrANewSelectionChangesIt)
    {
        std::vector<FileBatch::Entry> files { entry ("a.wav", FileBatch::done), entry ("b.wav", FileBatch::busy, 0.3f) };
        // The key for this list with file 1 selected.
        const auto key = polling::filesKey (files, 1);

        files[1].progress = 0.4f;
        EXPECT_EQ (polling::filesKey (files, 1), key) << "progress repaints the status row only";

        files[1].state = FileBatch::done;
        EXPECT_NE (polling::filesKey (files, 1), key) << "a finished file repaints everything";

        // Each change is undone before the next one, so each inequality has a single cause.
        files[1].state = FileBatch::busy;
        files[1].partGeneration = 1;
        EXPECT_NE (polling::filesKey (files, 1), key) << "a part request";

        files[1].partGeneration = 0;
        files[1].fileGeneration = 1;
        EXPECT_NE (polling::filesKey (files, 1), key) << "a changed file measured again, even if it is already back where it was";

        files[1].fileGeneration = 0;
        EXPECT_NE (polling::filesKey (files, 0), key) << "another file selected";

        // A third file changes only the list's length; it is removed again below.
        files.push_back (entry ("c.wav", FileBatch::idle));
        EXPECT_NE (polling::filesKey (files, 1), key) << "a file added";

        // A change of another file than the selected one leaves the view as it is.
        files.pop_back();
        files[0].state = FileBatch::failed;
        EXPECT_EQ (polling::filesKey (files, 1), key);
    }

    TEST (FilesKey, TheFigureQuotedForAFileBeingCheckedMovesOnlyWithTheWholePercent)
    {
        // The status row and the advice both quote it; the advice repaints when it moves.
        std::vector<FileBatch::Entry> files { entry ("a.wav", FileBatch::done, 1.0f), entry ("b.wav", FileBatch::busy, 0.02f) };
        // The figure is the whole percent of progress: 0.02 and 0.024 both give 2%, and 0.03 gives
        // 3%.
        EXPECT_EQ (polling::checkingFigure (files, 1), "2%");

        files[1].progress = 0.024f;
        EXPECT_EQ (polling::checkingFigure (files, 1), "2%");

        files[1].progress = 0.025f; // halves to even
        EXPECT_EQ (polling::checkingFigure (files, 1), "2%");

        files[1].progress = 0.03f;
        EXPECT_EQ (polling::checkingFigure (files, 1), "3%");

        // A queued file keeps quoting its figure. A measured file, a failed file or an index past
        // the list quotes none.
        files[1].state = FileBatch::idle; // queued
        EXPECT_EQ (polling::checkingFigure (files, 1), "3%");

        EXPECT_EQ (polling::checkingFigure (files, 0), "") << "a measured file quotes no figure";
        files[1].state = FileBatch::failed;
        EXPECT_EQ (polling::checkingFigure (files, 1), "");
        EXPECT_EQ (polling::checkingFigure (files, 2), "") << "no such file";
        EXPECT_EQ (polling::checkingFigure ({}, 0), "");
    }

    TEST (FilesKey, TheSelectionIsKeptWithinTheFilesListed)
    {
        // The index is clamped to 0 through count − 1, and an empty list gives 0.
        EXPECT_EQ (polling::clampedFileIndex (-3, 4), 0);
        EXPECT_EQ (polling::clampedFileIndex (2, 4), 2);
        EXPECT_EQ (polling::clampedFileIndex (7, 4), 3);
        EXPECT_EQ (polling::clampedFileIndex (7, 0), 0);
    }

    TEST (Repaint, StructureRepaintsAtOnceValuesWaitThirtyMilliseconds)
    {
        using polling::Repaint;
        // Arguments: structure changed, values changed, now, and time of the last values repaint,
        // in ms. A structure change repaints everything at once. A values change waits until 30 ms
        // have passed: 29.9 ms gives nothing and 30.0 gives values. No change gives nothing,
        // however long since.
        EXPECT_EQ (polling::planRepaint (true, true, 1000.0, 995.0), Repaint::everything);
        EXPECT_EQ (polling::planRepaint (false, true, 1029.9, 1000.0), Repaint::nothing);
        EXPECT_EQ (polling::planRepaint (false, true, 1030.0, 1000.0), Repaint::values);
        EXPECT_EQ (polling::planRepaint (false, false, 5000.0, 1000.0), Repaint::nothing);
    }

    //==============================================================================
    TEST (Marker, PulsesOnTheTabTheRunningPassFeedsWhenThatTabIsNotShown)
    {
        struct Case
        {
            const char* what;
            bool isLive, panelOpen, filesMode;
            int currentKind, kindShown;
            std::optional<int> tab;
        };

        // The marker names the tab matching the running pass's kind when another tab is shown. In
        // the files view it marks the export tab. An open panel or no live pass gives no marker.
        const Case cases[] = {
            { "an export while the playback tab shows", true, false, false, Reading::complete, Reading::playback, Reading::complete },
            { "an export on its own tab", true, false, false, Reading::complete, Reading::complete, std::nullopt },
            { "a playback while the export tab shows", true, false, false, Reading::playback, Reading::complete, Reading::playback },
            { "a playback on its own tab", true, false, false, Reading::playback, Reading::playback, std::nullopt },
            { "any pass in the files view", true, false, true, Reading::complete, Reading::complete, Reading::complete },
            { "a panel covers the tabs", true, true, true, Reading::complete, Reading::playback, std::nullopt },
            { "no pass running", false, false, true, Reading::complete, Reading::playback, std::nullopt },
        };

        for (const auto& c : cases)
            EXPECT_EQ (polling::markerTab (c.isLive, c.panelOpen, c.filesMode, c.currentKind, c.kindShown), c.tab) << c.what;
    }

    TEST (FileStep, StepsStayAtEitherEnd)
    {
        using polling::FileStep;
        // Steps stop at the first and last file. An index past the list ends at the last file,
        // even stepping back (5 of 3 gives 2). An empty list gives 0 whatever the step.
        EXPECT_EQ (polling::steppedFile (0, 3, FileStep::previous), 0);
        EXPECT_EQ (polling::steppedFile (2, 3, FileStep::previous), 1);
        EXPECT_EQ (polling::steppedFile (2, 3, FileStep::next), 2);
        EXPECT_EQ (polling::steppedFile (0, 3, FileStep::next), 1);
        EXPECT_EQ (polling::steppedFile (5, 3, FileStep::stay), 2);
        EXPECT_EQ (polling::steppedFile (5, 3, FileStep::previous), 2);
        EXPECT_EQ (polling::steppedFile (-1, 0, FileStep::stay), 0);
        EXPECT_EQ (polling::steppedFile (0, 0, FileStep::next), 0);
    }

    //==============================================================================
    TEST (Snapshot, ALiveViewShowsItsRecordOrTheRunningPassOfItsKind)
    {
        // A held export numbered 2, a held playback numbered 3, and a running export numbered 4.
        const auto exported = pass (Reading::complete, 2, 600.0f);
        const auto played = pass (Reading::playback, 3, 30.0f);
        const auto running = pass (Reading::complete, 4, 12.0f);

        // Arguments: kind shown, live flag, running pass, export record, playback record. On the
        // export tab the running export is now and the held export is before.
        const auto exportTab = snapshot::ofLive (Reading::complete, true, running, exported, played);
        EXPECT_TRUE (exportTab.measuring);
        EXPECT_TRUE (exportTab.exportTab);
        EXPECT_EQ (exportTab.now.reading.pass, 4);
        EXPECT_EQ (exportTab.before.reading.pass, 2);

        // On the playback tab the running export is ignored: now is the playback record, and
        // before stays empty.
        const auto playbackTab = snapshot::ofLive (Reading::playback, true, running, exported, played);
        EXPECT_FALSE (playbackTab.measuring) << "an export does not run on the playback tab";
        EXPECT_FALSE (playbackTab.exportTab);
        EXPECT_EQ (playbackTab.now.reading.pass, 3);
        EXPECT_EQ (playbackTab.before.reading.kind, Reading::none);

        // Not live: the held export record becomes now.
        const auto ended = snapshot::ofLive (Reading::complete, false, running, exported, played);
        EXPECT_FALSE (ended.measuring);
        EXPECT_EQ (ended.now.reading.pass, 2);
        EXPECT_FALSE (ended.files);
    }

    TEST (Snapshot, TheFilesViewShowsTheSelectedFileWithItsPartOnceMeasured)
    {
        // A measured file with a reading, a sample rate and a map, so the check at 1042 can
        // compare the map by pointer.
        auto measured = entry ("b.wav", FileBatch::done, 1.0f);
        measured.result.reading.kind = Reading::complete;
        measured.result.reading.seconds = 300.0f;
        measured.result.facts.sampleRate = 44100.0f;
        measured.result.history = std::make_shared<Tolva::History>();

        std::vector<FileBatch::Entry> files { entry ("a.wav", FileBatch::failed, 1.0f), measured };
        files[0].result.error = "Couldn't read this file.";

        // A failed selection carries its error and no reading, and is not busy.
        const auto failed = snapshot::ofFiles (files, 0);
        EXPECT_TRUE (failed.files);
        EXPECT_EQ (failed.count, 2);
        EXPECT_EQ (failed.error, "Couldn't read this file.");
        EXPECT_EQ (failed.now.reading.kind, Reading::none);
        EXPECT_FALSE (failed.busy);

        // The selection is clamped to the files listed.
        const auto whole = snapshot::ofFiles (files, 9);
        EXPECT_EQ (whole.selected, 1);
        EXPECT_EQ (whole.name, "b.wav");
        EXPECT_FLOAT_EQ (whole.now.reading.seconds, 300.0f);
        EXPECT_EQ (whole.now.map, measured.result.history);
        EXPECT_FALSE (whole.partShown);

        // A part being measured: the whole file stays on show, the range is known.
        files[1].partState = FileBatch::busy;
        files[1].partFrom = 10.0f;
        files[1].partTo = 20.0f;
        // While the part is busy, the part's range is shown, but now keeps the whole file's
        // reading of 300 s.
        const auto partBusy = snapshot::ofFiles (files, 1);
        EXPECT_TRUE (partBusy.partShown);
        EXPECT_TRUE (partBusy.partBusy);
        EXPECT_FLOAT_EQ (partBusy.now.reading.seconds, 300.0f);
        EXPECT_FLOAT_EQ (partBusy.partTo, 20.0f);

        // Measured: the part is shown, the whole kept beside it.
        files[1].partState = FileBatch::done;
        files[1].part.reading.kind = Reading::complete;
        files[1].part.reading.seconds = 10.0f;
        files[1].part.facts.partFrom = 10.0f;
        // Once the part is done, now is the part, while whole and wholeFacts keep the file's
        // reading and facts.
        const auto part = snapshot::ofFiles (files, 1);
        EXPECT_FLOAT_EQ (part.now.reading.seconds, 10.0f);
        EXPECT_FLOAT_EQ (part.facts.partFrom, 10.0f);
        EXPECT_FLOAT_EQ (part.whole.reading.seconds, 300.0f);
        EXPECT_FLOAT_EQ (part.wholeFacts.sampleRate, 44100.0f);

        // A failed part is not shown.
        files[1].partState = FileBatch::failed;
        EXPECT_FALSE (snapshot::ofFiles (files, 1).partShown);

        // No file: nothing selected.
        const auto none = snapshot::ofFiles ({}, 0);
        // -1 marks that nothing is selected.
        EXPECT_EQ (none.selected, -1);
        EXPECT_EQ (none.count, 0);
    }

    TEST (Snapshot, TheValueKeyFollowsEveryFieldToTheBitAndTheMapsIdentity)
    {
        TolvaEditor::Shown s;
        s.now = pass (Reading::complete, 2, 600.0f, std::make_shared<Tolva::History>());
        const auto key = snapshot::valueKey (s);

        auto nudged = s;
        // The next float toward zero, a one-bit change of the RMS.
        nudged.now.reading.rms = std::nextafter (s.now.reading.rms, 0.0f);
        EXPECT_NE (snapshot::valueKey (nudged), key);

        auto flagged = s;
        flagged.now.reading.noiseGated = true;
        EXPECT_NE (snapshot::valueKey (flagged), key);

        auto remapped = s;
        // A copy with identical bins; only the pointer differs.
        remapped.now.map = std::make_shared<Tolva::History> (*s.now.map);
        EXPECT_NE (snapshot::valueKey (remapped), key) << "a new map object, even with the same bins";

        auto filed = s;
        filed.now.finishedAt += 1;
        // finishedAt is left out of the value key but included in the structure key.
        EXPECT_EQ (snapshot::valueKey (filed), key) << "filing is structure, not a value";
        EXPECT_NE (snapshot::structureKey (filed, Reading::complete, false, false, true, false),
                   snapshot::structureKey (s, Reading::complete, false, false, true, false));
    }

    TEST (Snapshot, TheStructureKeyFollowsTheViewThePassesAndTheRecords)
    {
        TolvaEditor::Shown s;
        s.now = pass (Reading::complete, 2, 600.0f);
        // Each line below flips one of the five view arguments, and each flip changes the key.
        const auto key = snapshot::structureKey (s, Reading::complete, false, false, true, false);

        EXPECT_NE (snapshot::structureKey (s, Reading::playback, false, false, true, false), key);
        EXPECT_NE (snapshot::structureKey (s, Reading::complete, true, false, true, false), key);
        EXPECT_NE (snapshot::structureKey (s, Reading::complete, false, true, true, false), key);
        EXPECT_NE (snapshot::structureKey (s, Reading::complete, false, false, false, false), key);
        EXPECT_NE (snapshot::structureKey (s, Reading::complete, false, false, true, true), key);

        auto measuring = s;
        measuring.measuring = true;
        measuring.before = pass (Reading::complete, 1, 500.0f);
        // Starting a measurement, with a pass before it, is a change of structure.
        EXPECT_NE (snapshot::structureKey (measuring, Reading::complete, false, false, true, false), key);

        auto louder = s;
        louder.now.reading.rms = -18.0f;
        // A louder RMS alone is a value change and leaves the structure key as it was.
        EXPECT_EQ (snapshot::structureKey (louder, Reading::complete, false, false, true, false), key);
    }

    TEST (Snapshot, ReadingsDifferWhenAnyFieldDoesAndANaNEqualsNothing)
    {
        Reading a;
        // A default reading equals itself.
        EXPECT_TRUE (snapshot::sameReading (a, a));

        auto b = a;
        b.startSeconds = 12.0f;
        EXPECT_FALSE (snapshot::sameReading (a, b));

        auto c = a;
        c.rms = NAN;
        // A NaN field makes a reading unequal even to itself, so such a reading compares as
        // changed every time.
        EXPECT_FALSE (snapshot::sameReading (c, c));
    }
} // namespace
} // namespace TolvaTest
