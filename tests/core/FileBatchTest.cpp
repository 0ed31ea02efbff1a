#include "Fixtures.h"
#include "core/FileBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

namespace TolvaTest
{
namespace
{
    using Tolva::FileBatch;
    using Tolva::FileResult;
    using namespace std::chrono_literals;

    // Long enough never to be reached on a loaded machine; only a hang gets there.
    constexpr auto patience = 30s;

    /** Stands in for measureFile, so that a test decides when each measurement moves.

        A call works through `fractions`, one slab each; every slab waits for a ticket
        from allow(), then reports its fraction to progress. While it waits it keeps
        asking progress whether to go on, as measureFile does after every slab, unless
        told not to (a measurement that is deep in a slab). A file named in failing()
        ends with an error text.
    */
    class StandIn
    {
    public:
        struct Call
        {
            juce::String name;
            double from = 0.0, to = 0.0;
            int slabs = 0;          // slabs finished
            bool cancelled = false; // progress said stop
            bool returned = false;
        };

        FileBatch::Measure measure()
        {
            return [this] (const juce::File& file, const std::function<bool (float)>& progress, double from, double to) { return run (file, progress, from, to); };
        }

        // Settings: read by each call as it starts.
        void setFractions (std::vector<float> f)
        {
            const std::lock_guard lock (mutex);
            fractions = std::move (f);
        }

        void setAskWhileHeld (bool ask)
        {
            const std::lock_guard lock (mutex);
            askWhileHeld = ask;
        }

        void setFailing (juce::String name)
        {
            const std::lock_guard lock (mutex);
            failing = std::move (name);
        }

        /** Lets `slabs` more slabs go, whichever calls take them. */
        void allow (int slabs)
        {
            const std::lock_guard lock (mutex);
            tickets += slabs;
            changed.notify_all();
        }

        /** Waits until the calls so far satisfy `condition`; false if they never do. */
        bool waitFor (const std::function<bool (const std::vector<Call>&)>& condition)
        {
            std::unique_lock lock (mutex);
            return changed.wait_for (lock, patience, [&] { return condition (calls); });
        }

        std::vector<Call> made() const
        {
            const std::lock_guard lock (mutex);
            return calls;
        }

    private:
        FileResult run (const juce::File& file, const std::function<bool (float)>& progress, double from, double to)
        {
            std::unique_lock lock (mutex);
            const auto index = calls.size();
            calls.push_back ({ file.getFileName(), from, to });
            changed.notify_all();

            // Calls the batch's callback without holding our lock, which the test may want.
            const auto ask = [&] (float x) {
                lock.unlock();
                const bool go = progress (x);
                lock.lock();

                if (! go)
                {
                    calls[index].cancelled = calls[index].returned = true;
                    changed.notify_all();
                }

                return go;
            };

            for (const auto fraction : std::vector<float> (fractions))
            {
                while (tickets == 0)
                {
                    if (askWhileHeld)
                    {
                        // 0 never moves the published progress, so this only asks.
                        if (! ask (0.0f))
                            return {};

                        changed.wait_for (lock, 1ms); // the time one slab takes
                    }
                    else
                    {
                        changed.wait (lock);
                    }
                }

                --tickets;

                if (! ask (fraction))
                    return {};

                ++calls[index].slabs;
                changed.notify_all();
            }

            calls[index].returned = true;
            changed.notify_all();

            FileResult r;
            r.facts.format = Tolva::FileFacts::formatOf (file);
            r.facts.fileName = file.getFileName();

            if (r.facts.fileName == failing)
            {
                r.error = "Couldn't read this file.";
                return r;
            }

            if (0.0 <= from && from < to)
            {
                r.facts.partFrom = (float) from;
                r.facts.partTo = (float) to;
            }

            r.reading.kind = Tolva::Reading::complete;
            r.reading.finished = true;
            r.reading.pass = (int) index + 1; // which call this result is from
            r.history = std::make_shared<Tolva::History>();
            return r;
        }

        mutable std::mutex mutex;
        std::condition_variable changed;
        std::vector<Call> calls;
        std::vector<float> fractions { 1.0f };
        bool askWhileHeld = true;
        juce::String failing;
        int tickets = 0;
    };

    /** Waits, as the editor does, by watching the change counter and copying the
        entries when it moves; false if `condition` never holds.
    */
    bool waitUntil (const FileBatch& batch, const std::function<bool (const std::vector<FileBatch::Entry>&)>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;

        for (int seen = -1; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for (1ms))
        {
            if (const int now = batch.changes.load(); now != seen)
            {
                seen = now;

                if (condition (batch.get()))
                    return true;
            }
        }

        return false;
    }

    bool fileIs (const std::vector<FileBatch::Entry>& entries, size_t index, int state)
    {
        return index < entries.size() && entries[index].state == state;
    }

    bool partIs (const std::vector<FileBatch::Entry>& entries, size_t index, int state)
    {
        return index < entries.size() && entries[index].partState == state;
    }

    juce::StringArray names (const std::vector<FileBatch::Entry>& entries)
    {
        juce::StringArray n;

        for (const auto& e : entries)
            n.add (e.file.getFileName());

        return n;
    }

    /** Writes the text over the file, as an export of it would, and returns once its stamp
        shows it. The file system stamps a write with a clock that moves in steps of a few
        milliseconds, and a test writes again within one: it writes again until the clock
        has moved, as it has for any export a narrator makes. */
    bool exportAgain (const juce::File& file, const juce::String& text)
    {
        const auto before = FileBatch::Stamp::of (file);
        const auto deadline = std::chrono::steady_clock::now() + patience;

        while (file.replaceWithText (text) && std::chrono::steady_clock::now() < deadline)
        {
            if (FileBatch::Stamp::of (file) != before)
                return true;

            std::this_thread::sleep_for (1ms);
        }

        return false;
    }

    /** A batch whose first file is measured, ready for part checks. */
    struct FileBatchPart : ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_EQ (batch.add ({ "/book/Chapter 1.wav" }), 0);
            stand.allow (1);
            ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }))
                << "the first file was never measured";
        }

        StandIn stand; // outlives the batch, whose jobs call it
        FileBatch batch { stand.measure() };
    };

    //==============================================================================
    TEST (FileBatch, AddListsNewFilesInNaturalOrderAndReturnsTheFirstNewIndex)
    {
        StandIn stand;
        FileBatch batch (stand.measure());

        EXPECT_EQ (batch.add ({}), -1);
        EXPECT_EQ (batch.changes.load(), 1) << "adding nothing still counts a change";

        EXPECT_EQ (batch.add ({ "/book/Chapter 10.wav", "/book/chapter 2.wav", "/book/Chapter 1.wav" }), 0);
        EXPECT_EQ (names (batch.get()).joinIntoString ("|"), "Chapter 1.wav|chapter 2.wav|Chapter 10.wav")
            << "digit runs compare by value and letter case is ignored";

        EXPECT_EQ (batch.add ({ "/book/Chapter 3.wav", "/book/Chapter 10.wav", "/book/Chapter 3.wav" }), 3)
            << "the listed file and the second copy are skipped";
        EXPECT_EQ (names (batch.get()).joinIntoString ("|"), "Chapter 1.wav|chapter 2.wav|Chapter 10.wav|Chapter 3.wav")
            << "new files go after the listed ones";

        // With every job finished, only add() can count.
        stand.allow (4);
        ASSERT_TRUE (waitUntil (batch, [] (auto& entries) { return std::all_of (entries.begin(), entries.end(), [] (auto& e) { return e.state == FileBatch::done; }); }));

        const int before = batch.changes.load();
        EXPECT_EQ (batch.add ({ "/book/Chapter 1.wav", "/book/chapter 2.wav" }), -1);
        EXPECT_EQ (batch.changes.load(), before + 1) << "adding only listed files still counts one change";
        EXPECT_EQ (batch.get().size(), 4u);
    }

    TEST (FileBatch, AFileWhoseNameDiffersOnlyInLetterCaseIsAnotherFileWhereTheFileSystemSaysSo)
    {
        StandIn stand;
        FileBatch batch (stand.measure());

        ASSERT_EQ (batch.add ({ "/book/Ch1.wav" }), 0);
        const int added = batch.add ({ "/book/ch1.wav" });

        if (juce::File::areFileNamesCaseSensitive())
        {
            EXPECT_EQ (added, 1) << "ch1.wav was taken for Ch1.wav and would never be measured";
            EXPECT_EQ (names (batch.get()).joinIntoString ("|"), "Ch1.wav|ch1.wav");
        }
        else
        {
            EXPECT_EQ (added, -1);
            EXPECT_EQ (batch.get().size(), 1u);
        }
    }

    TEST (FileBatch, ProgressIsPublishedInStepsOfTwoPercentForAFileAndFivePercentForAPart)
    {
        StandIn stand;
        FileBatch batch (stand.measure());

        struct Step
        {
            float fraction;
            float published; // what the entry shows afterwards
        };

        // One measurement, slab by slab: the first fraction of each is below its step.
        const auto follow = [&] (const std::vector<Step>& steps, size_t call, auto shown) {
            ASSERT_TRUE (stand.waitFor ([&] (auto& calls) { return calls.size() == call + 1; }));

            for (size_t i = 0; i < steps.size(); ++i)
            {
                const int before = batch.changes.load();
                stand.allow (1);
                ASSERT_TRUE (stand.waitFor ([&] (auto& calls) { return calls[call].slabs == (int) i + 1; }));

                const auto entries = batch.get();
                const bool moved = steps[i].published != (i == 0 ? 0.0f : steps[i - 1].published);
                EXPECT_EQ (shown (entries[0]), steps[i].published) << "after reporting " << steps[i].fraction;
                EXPECT_EQ (batch.changes.load(), before + (moved ? 1 : 0)) << "after reporting " << steps[i].fraction;
            }
        };

        // The last slab of each measurement is left out of the steps: its result
        // follows at once and would count a change of its own.
        stand.setFractions ({ 0.015f, 0.03f, 0.04f, 1.0f });
        batch.add ({ "/book/Chapter 1.wav" });
        follow ({ { 0.015f, 0.0f }, { 0.03f, 0.03f }, { 0.04f, 0.03f } }, 0, [] (auto& e) { return e.progress; });

        stand.setFractions ({ 0.04f, 0.06f, 0.1f, 1.0f });
        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }));
        EXPECT_EQ (batch.get()[0].progress, 1.0f) << "a published result shows the whole file done";

        batch.checkPart (0, 2.0f, 6.0f);
        follow ({ { 0.04f, 0.0f }, { 0.06f, 0.06f }, { 0.1f, 0.06f } }, 1, [] (auto& e) { return e.partProgress; });
        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return partIs (e, 0, FileBatch::done); }));
        EXPECT_EQ (batch.get()[0].partProgress, 1.0f) << "a published result shows the part done";
    }

    TEST (FileBatch, AListedFileThatChangedIsMeasuredAgainInItsOwnEntryAndItsOldJobPublishesNothing)
    {
        const TempFolder temp;
        const auto chapter = temp.file ("Chapter 1.wav"), other = temp.file ("Chapter 2.wav"), late = temp.file ("Chapter 3.wav");
        ASSERT_TRUE (chapter.replaceWithText ("first export"));
        ASSERT_TRUE (other.replaceWithText ("other chapter"));
        const juce::StringArray book { chapter.getFullPathName(), other.getFullPathName(), late.getFullPathName() };
        const auto stampOf = [&] { return FileBatch::Stamp::of (chapter); };

        StandIn stand;
        FileBatch batch (stand.measure());
        ASSERT_EQ (batch.add (book), 0);
        stand.allow (3);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done) && fileIs (e, 1, FileBatch::done) && fileIs (e, 2, FileBatch::done); }));

        batch.checkPart (0, 1.0f, 3.0f);
        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return partIs (e, 0, FileBatch::done); }));

        // Unchanged, and still missing: nothing to measure again.
        const auto first = batch.get();
        EXPECT_EQ (batch.add (book), -1);
        EXPECT_EQ (stand.made().size(), 4u);

        // Exported again over the same file, at the same size: measured again where it is
        // listed, its old result and its part gone at once.
        ASSERT_TRUE (exportAgain (chapter, "fixed export"));
        EXPECT_EQ (batch.add (book), 0);

        auto renewed = batch.get();
        ASSERT_EQ (names (renewed).joinIntoString ("|"), "Chapter 1.wav|Chapter 2.wav|Chapter 3.wav");
        EXPECT_TRUE (renewed[0].state == FileBatch::idle || renewed[0].state == FileBatch::busy) << renewed[0].state;
        EXPECT_EQ (renewed[0].progress, 0.0f);
        EXPECT_EQ (renewed[0].result.history, nullptr);
        EXPECT_EQ (renewed[0].result.reading.pass, 0);
        EXPECT_EQ (renewed[0].partState, FileBatch::idle);
        EXPECT_EQ (renewed[0].partTo, 0.0f);
        EXPECT_EQ (renewed[0].part.history, nullptr);
        EXPECT_EQ (renewed[1].result.reading.pass, first[1].result.reading.pass) << "an unchanged file keeps its result";

        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }));
        EXPECT_EQ (batch.get()[0].result.reading.pass, 5);
        EXPECT_EQ (batch.get()[0].stamp, stampOf());

        // A file dropped before it was written is measured once it is there.
        ASSERT_TRUE (late.replaceWithText ("written at last"));
        EXPECT_EQ (batch.add ({ late.getFullPathName() }), 2);
        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 2, FileBatch::done); }));
        EXPECT_EQ (batch.get()[2].result.reading.pass, 6);

        // Changed again while a job measures it, deep in a slab: that job learns of it at
        // its next progress call, stops and publishes nothing; the new one's result stands.
        stand.setAskWhileHeld (false);
        ASSERT_TRUE (exportAgain (chapter, "third export, longer"));
        EXPECT_EQ (batch.add (book), 0);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls.size() == 7; }));
        EXPECT_EQ (batch.add (book), -1) << "unchanged since this measurement started";

        ASSERT_TRUE (exportAgain (chapter, "fourth export"));
        EXPECT_EQ (batch.add (book), 0);
        stand.allow (2);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls.size() == 8 && calls[6].returned && calls[7].returned; }));
        EXPECT_TRUE (stand.made()[6].cancelled) << "the job of the old file went on measuring";

        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }));
        const auto last = batch.get()[0];
        EXPECT_EQ (last.result.reading.pass, 8) << "the old file's result was published";
        EXPECT_EQ (last.progress, 1.0f);
        EXPECT_EQ (last.stamp, stampOf());
    }

    TEST (FileBatch, ClearDropsEveryEntryAndNothingOfItsJobsIsPublished)
    {
        StandIn stand;
        FileBatch batch (stand.measure());

        // More files than the pool has threads, so that some are still queued; the
        // running ones are deep in a slab and learn of the clear only when it ends.
        juce::StringArray paths;
        for (int i = 1; i <= 16; ++i)
            paths.add ("/book/Chapter " + juce::String (i) + ".wav");

        stand.setAskWhileHeld (false);
        ASSERT_EQ (batch.add (paths), 0);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return ! calls.empty(); }));

        // clear() waits for the running jobs, so their slabs end from another thread,
        // once the list is gone and the count of changes is taken.
        bool emptied = false;
        int cleared = 0;
        std::thread releaser ([&] {
            emptied = waitUntil (batch, [] (auto& e) { return e.empty(); });
            cleared = batch.changes.load();
            stand.allow (16);
        });
        batch.clear();
        releaser.join();

        ASSERT_TRUE (emptied);
        EXPECT_EQ (batch.changes.load(), cleared) << "a job of the cleared list published after clear()";
        EXPECT_TRUE (batch.get().empty());

        const auto calls = stand.made();
        EXPECT_LE (calls.size(), 4u) << "queued jobs of the cleared list ran";

        for (const auto& call : calls)
            EXPECT_TRUE (call.cancelled && call.returned) << call.name << " went on measuring after clear()";

        stand.setAskWhileHeld (true);
        EXPECT_EQ (batch.add ({ "/book/Epilogue.wav" }), 0) << "a new list starts at index 0";
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }))
            << "a file added after clear() was not measured";
        EXPECT_EQ (batch.get()[0].result.facts.fileName, "Epilogue.wav");
    }

    TEST (FileBatch, MeasuresEachFileAsMeasureFileDoesAndMarksTheUnreadableOneFailed)
    {
        const TempFolder temp;
        const juce::File files[] = { temp.file ("Chapter 1.wav"), temp.file ("Chapter 2.wav"), temp.file ("Chapter 10.wav") };
        writeWav (files[0], music (2, 88200, 44100.0), 44100.0);
        writeWav (files[1], music (1, 72000, 48000.0, 2), 48000.0);
        ASSERT_TRUE (files[2].replaceWithText ("Not audio at all."));

        FileBatch batch;
        ASSERT_EQ (batch.add ({ files[2].getFullPathName(), files[0].getFullPathName(), files[1].getFullPathName() }), 0);
        ASSERT_TRUE (waitUntil (batch, [] (auto& entries) {
            return std::all_of (entries.begin(), entries.end(), [] (auto& e) { return e.state == FileBatch::done || e.state == FileBatch::failed; });
        })) << "the files were never all measured";

        const auto entries = batch.get();
        ASSERT_EQ (entries.size(), 3u);
        const int states[] = { FileBatch::done, FileBatch::done, FileBatch::failed };

        for (size_t i = 0; i < 3; ++i)
        {
            const auto name = files[i].getFileName().toStdString();
            const auto& got = entries[i].result;
            const auto expected = Tolva::measureFile (
                files[i], [] (float) { return true; }, 0.0, -1.0);

            EXPECT_EQ (entries[i].file, files[i]) << name;
            EXPECT_EQ (entries[i].state, states[i]) << name;
            EXPECT_EQ (entries[i].progress, 1.0f) << name;
            EXPECT_EQ (got.error, expected.error) << name;
            EXPECT_EQ (got.facts.format, expected.facts.format) << name;
            EXPECT_EQ (got.facts.fileName, expected.facts.fileName) << name;
            EXPECT_EQ (got.facts.sampleRate, expected.facts.sampleRate) << name;
            EXPECT_EQ (got.facts.channels, expected.facts.channels) << name;
            EXPECT_EQ (got.facts.partFrom, expected.facts.partFrom) << name;
            expectSameReading (got.reading, expected.reading, name);
            ASSERT_EQ (got.history == nullptr, expected.history == nullptr) << name;

            if (got.history != nullptr)
                expectSameMap (*got.history, *expected.history, name);
        }

        EXPECT_EQ (entries[0].result.reading.kind, Tolva::Reading::complete) << "a good file was not measured";
        EXPECT_EQ (entries[1].result.reading.channels, 1);
        EXPECT_EQ (entries[2].result.error, "Couldn't read this file.");
    }

    TEST_F (FileBatchPart, ASecondPartRequestRetiresTheFirst)
    {
        batch.checkPart (0, 2.0f, 6.0f);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls.size() == 2; }));

        batch.checkPart (0, 10.0f, 20.0f);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls[1].cancelled; }))
            << "the first part job went on measuring";

        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return partIs (e, 0, FileBatch::done); }));

        const auto entry = batch.get()[0];
        EXPECT_EQ (entry.partFrom, 10.0f);
        EXPECT_EQ (entry.partTo, 20.0f);
        EXPECT_EQ (entry.part.facts.partFrom, 10.0f) << "the result shown is not the second request's";
        EXPECT_EQ (entry.part.facts.partTo, 20.0f);
        EXPECT_EQ (entry.partProgress, 1.0f);
        EXPECT_EQ (entry.partGeneration, 2);

        const auto calls = stand.made();
        ASSERT_EQ (calls.size(), 3u);
        EXPECT_EQ (calls[2].from, 10.0);
        EXPECT_EQ (calls[2].to, 20.0);
    }

    TEST_F (FileBatchPart, ClearPartDuringAPartMeasurementLeavesThePartIdle)
    {
        batch.checkPart (0, 2.0f, 6.0f);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls.size() == 2; }));
        EXPECT_EQ (batch.get()[0].partState, FileBatch::busy);

        const int before = batch.changes.load();
        batch.clearPart (0);
        EXPECT_EQ (batch.changes.load(), before + 1);

        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls[1].cancelled; }))
            << "the part job went on measuring after clearPart()";

        // The retired job still counts one change as it ends, and must publish nothing else.
        ASSERT_TRUE (waitUntil (batch, [&] (auto&) { return batch.changes.load() == before + 2; }));

        const auto entry = batch.get()[0];
        EXPECT_EQ (entry.partState, FileBatch::idle);
        EXPECT_EQ (entry.partFrom, 0.0f);
        EXPECT_EQ (entry.partTo, 0.0f);
        EXPECT_EQ (entry.partProgress, 0.0f);
        EXPECT_EQ (entry.part.history, nullptr);
        EXPECT_EQ (entry.state, FileBatch::done) << "the whole-file result must stay";
    }

    TEST (FileBatch, PartChecksNeedAFileMeasuredWithoutError)
    {
        StandIn stand;
        FileBatch batch (stand.measure());

        stand.setFailing ("Broken.wav");
        ASSERT_EQ (batch.add ({ "/book/Broken.wav" }), 0);
        stand.allow (1);
        ASSERT_TRUE (waitUntil (batch, [] (auto& e) { return fileIs (e, 0, FileBatch::failed); }));

        const auto broken = batch.get()[0];
        EXPECT_EQ (broken.progress, 1.0f);
        EXPECT_EQ (broken.result.error, "Couldn't read this file.");

        ASSERT_EQ (batch.add ({ "/book/Running.wav" }), 1);
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) { return calls.size() == 2; }));
        ASSERT_EQ (batch.get()[1].state, FileBatch::busy);

        const int before = batch.changes.load();
        const std::pair<const char*, int> refused[] = { { "a failed entry", 0 }, { "a busy entry", 1 }, { "before the list", -1 }, { "past the list", 2 } };

        for (const auto& [what, index] : refused)
        {
            batch.checkPart (index, 2.0f, 6.0f);
            EXPECT_EQ (batch.changes.load(), before) << "a part check of " << what << " counted a change";
        }

        batch.clearPart (-1);
        batch.clearPart (2);
        EXPECT_EQ (batch.changes.load(), before) << "clearing the part of no entry counted a change";

        for (const auto& e : batch.get())
            EXPECT_EQ (e.partState, FileBatch::idle) << e.file.getFileName();

        EXPECT_EQ (stand.made().size(), 2u) << "a refused part check was measured";
    }

    TEST (FileBatch, DestroyingTheBatchStopsEveryRunningJob)
    {
        StandIn stand;
        std::optional<FileBatch> batch (std::in_place, stand.measure());

        ASSERT_EQ (batch->add ({ "/book/Chapter 1.wav" }), 0);
        stand.allow (1);
        ASSERT_TRUE (waitUntil (*batch, [] (auto& e) { return fileIs (e, 0, FileBatch::done); }));

        batch->checkPart (0, 2.0f, 6.0f);
        batch->add ({ "/book/Chapter 2.wav", "/book/Chapter 3.wav", "/book/Chapter 4.wav", "/book/Chapter 5.wav", "/book/Chapter 6.wav" });
        ASSERT_TRUE (stand.waitFor ([] (auto& calls) {
            return calls.size() >= 3
                   && std::any_of (calls.begin(), calls.end(), [] (auto& c) { return c.to > 0.0; });
        }))
            << "the part and at least one more file should be measuring";

        batch.reset();

        const auto calls = stand.made();
        EXPECT_LE (calls.size(), 6u);

        for (size_t i = 1; i < calls.size(); ++i)
            EXPECT_TRUE (calls[i].cancelled && calls[i].returned) << calls[i].name << " was still measuring after destruction";
    }

} // namespace
} // namespace TolvaTest
