#include "Rig.h"

#include "processor/SavedState.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace TolvaTest
{
namespace
{

    using Tolva::Reading;
    using TolvaTest::Rig;

    TEST (PassRecords, APassShorterThanHalfASecondIsShownButNeverFiled)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (0.4);
        rig.stop();
        const auto changesBefore = p.changes;
        rig.poll();

        EXPECT_EQ (p.current.reading.pass, 1);
        EXPECT_TRUE (p.current.reading.finished);
        EXPECT_FLOAT_EQ (p.current.reading.seconds, 0.4f);
        EXPECT_NE (p.current.map, nullptr);
        EXPECT_NE (p.current.finishedAt, 0);
        EXPECT_FALSE (p.isLive);
        EXPECT_EQ (p.lastExport.reading.kind, Reading::none);
        EXPECT_EQ (p.lastPlayback.reading.kind, Reading::none);
        EXPECT_EQ (p.lastKind, Reading::none);
        EXPECT_NE (p.changes, changesBefore);

        EXPECT_EQ (Tolva::SavedState::write (p.savedPass()).getSize(), 68u) << "nothing saved";

        rig.play (0.5);
        rig.stop();
        rig.poll();
        EXPECT_EQ (p.lastExport.reading.pass, 2);
        EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 0.5f);
        EXPECT_EQ (p.lastKind, Reading::complete);
    }

    TEST (PassRecords, AnExportBecomesTheLastExportAndTheSavedRecordWithItsMap)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (2.0);
        rig.poll();
        EXPECT_TRUE (p.isLive);
        EXPECT_EQ (p.current.reading.kind, Reading::complete);
        EXPECT_FALSE (p.current.reading.finished);

        rig.stop();
        rig.poll();
        EXPECT_FALSE (p.isLive);
        EXPECT_EQ (p.lastKind, Reading::complete);
        EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 2.0f);
        EXPECT_TRUE (p.lastExport.reading.finished);
        EXPECT_NE (p.lastExport.finishedAt, 0);
        ASSERT_NE (p.lastExport.map, nullptr);
        EXPECT_EQ (p.lastExport.map->binCount, 20) << "the pass's final map";
        EXPECT_EQ (p.saved.map, p.lastExport.map);
        EXPECT_EQ (p.saved.reading.seconds, p.lastExport.reading.seconds);

        // A playback afterwards takes its own record and leaves the export alone.
        rig.play (1.0, false);
        rig.stop (false);
        rig.poll();
        EXPECT_EQ (p.lastPlayback.reading.kind, Reading::playback);
        EXPECT_FLOAT_EQ (p.lastPlayback.reading.seconds, 1.0f);
        EXPECT_EQ (p.lastExport.reading.pass, 1);
        EXPECT_EQ (p.lastKind, Reading::playback);
    }

    TEST (PassRecords, ALiveReadingOfHalfASecondSetsTheLastKindBeforeThePassEnds)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (0.4, false);
        rig.poll();
        EXPECT_EQ (p.lastKind, Reading::none);

        rig.play (0.2, false);
        rig.poll();
        EXPECT_TRUE (p.isLive);
        EXPECT_EQ (p.lastKind, Reading::playback);
    }

    TEST (PassRecords, APassIsFiledWhenNoLiveReadingCameForMoreThanOneAndAHalfSeconds)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (1.0, false);
        rig.poll (0.0);
        const double lastNews = rig.clock;
        ASSERT_TRUE (p.isLive);

        // The host stops calling processBlock without a word.
        p.poll (lastNews + 1.5);
        EXPECT_TRUE (p.isLive) << "1.5 s is not yet too long";
        EXPECT_EQ (p.lastPlayback.reading.kind, Reading::none);

        const auto changesBefore = p.changes;
        p.poll (lastNews + 1.5001);
        EXPECT_FALSE (p.isLive);
        EXPECT_TRUE (p.current.reading.finished);
        EXPECT_EQ (p.lastPlayback.reading.pass, 1);
        EXPECT_NEAR (p.lastPlayback.reading.seconds, 1.0f, 0.031f) << "filed from its last live reading, at most 30 ms old";
        EXPECT_NE (p.changes, changesBefore);

        const auto settled = p.changes;
        p.poll (lastNews + 3.0);
        EXPECT_EQ (p.changes, settled) << "a poll that finds nothing new changes nothing";
    }

    // Regression: a bounce, then at once deactivate, prepare and play (a host's usual
    // sequence). The new pass started before the message thread had filed the export.
    TEST (PassRecords, PreparingToPlayEndsARunningPassSoANewPassCannotLoseIt)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (1.0);
        rig.poll();

        p.releaseResources();
        p.prepareToPlay (TolvaTest::rate, 512);

        Tolva::Reading end;
        ASSERT_TRUE (p.endSlot.read (end).has_value());
        EXPECT_EQ (end.pass, 1) << "prepareToPlay published the pass's end";
        EXPECT_TRUE (end.finished);
        EXPECT_FLOAT_EQ (end.seconds, 1.0f);

        rig.play (0.3);
        rig.poll();

        EXPECT_EQ (p.lastExport.reading.pass, 1);
        EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 1.0f);
        EXPECT_TRUE (p.isLive);
        EXPECT_EQ (p.current.reading.pass, 2);
    }

    // Regression: a running pass whose end reading never arrives (here its slot is held
    // mid-write forever) is filed from its last live reading when a newer pass shows up,
    // and the poll copying that slot gives up instead of spinning.
    TEST (PassRecords, ANewerPassFilesAStillRunningEarlierOneAndAStuckSlotIsLeftAlone)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (1.0);
        rig.poll();
        ASSERT_TRUE (p.isLive);

        p.endSlot.sequence.beginWrite(); // from now on the end slot always looks mid-write
        rig.stop();
        rig.play (0.3);
        rig.poll();

        EXPECT_EQ (p.lastExport.reading.pass, 1);
        EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 1.0f);
        EXPECT_NE (p.lastExport.map, nullptr) << "it keeps the last map it had";
        EXPECT_TRUE (p.isLive);
        EXPECT_EQ (p.current.reading.pass, 2);
    }

    TEST (PassRecords, TwoEndsInOnePollFileTheEarlierPassFromItsLiveReading)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (1.0);
        rig.poll();

        rig.stop();
        rig.play (0.3);
        rig.stop(); // overwrites pass 1's end before the message thread saw it
        rig.poll();

        EXPECT_EQ (p.lastExport.reading.pass, 1) << "the short pass 2 does not replace it";
        EXPECT_EQ (p.current.reading.pass, 2);
        EXPECT_FALSE (p.isLive);
    }

    TEST (PassRecords, AMapOfANewerPassWaitsForItsFirstLiveReading)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (0.6);
        rig.poll();
        ASSERT_EQ (p.current.reading.pass, 1);

        // Pass 2's map arrives while current still holds pass 1.
        Tolva::History map;
        map.binCount = 3;
        p.mapSlot.write (map, 2);
        rig.poll();
        EXPECT_EQ (p.mapPass, 2);
        EXPECT_NE (p.current.map, p.currentMap) << "pass 1 keeps its own map";

        Tolva::Reading live;
        live.kind = Reading::complete;
        live.pass = 2;
        live.seconds = 0.1f;
        p.liveSlot.write (live);
        rig.poll();
        EXPECT_EQ (p.current.reading.pass, 2);
        EXPECT_EQ (p.current.map, p.currentMap);
    }

    TEST (PassRecords, ClearEmptiesTheRecordsButARunningPassGoesOn)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (1.0);
        rig.stop();
        rig.play (0.7, false);
        rig.poll();
        ASSERT_TRUE (p.isLive);
        ASSERT_NE (p.lastExport.reading.kind, Reading::none);

        const auto changesBefore = p.changes;
        p.clearReadings();
        EXPECT_EQ (p.lastExport.reading.kind, Reading::none);
        EXPECT_EQ (p.lastPlayback.reading.kind, Reading::none);
        EXPECT_EQ (p.saved.reading.kind, Reading::none);
        EXPECT_EQ (p.current.reading.pass, 2) << "the running pass stays";
        EXPECT_EQ (p.lastKind, Reading::playback) << "Clear leaves the last kind";
        EXPECT_NE (p.changes, changesBefore);

        rig.stop (false);
        rig.poll();
        EXPECT_EQ (p.lastPlayback.reading.pass, 2) << "and is filed when it ends";

        p.clearReadings();
        EXPECT_EQ (p.current.reading.kind, Reading::none);
    }

    // The audio thread renders offline block after block while the message thread polls.
    // Every reading the records show must be one that the meter really gave after some
    // block, never a mix of two.
    TEST (PassRecords, ReadingsTakenWhileTheAudioThreadRendersAreNeverTorn)
    {
        constexpr int blocks = 3000;
        Rig rig (false); // no play head: one offline pass
        auto& p = *rig.processor;

        std::set<Tolva::ReadingSlot::Words> possible;
        {
            Rig twin (false);
            for (int b = 0; b < blocks; ++b)
            {
                twin.block (256);
                auto r = twin.processor->meter.read();
                r.kind = Reading::complete;
                r.pass = 1;
                possible.insert (Tolva::ReadingSlot::toWords (r));
            }
        }

        std::atomic<bool> done { false };
        std::thread audio ([&] {
            for (int b = 0; b < blocks; ++b)
                rig.block (256);

            done = true;
        });

        int seen = 0, torn = 0;
        std::uint32_t lastChanges = p.changes;

        // The clock stands still: a poll loop faster than the renderer must not take the
        // pauses between blocks for a host that went quiet.
        while (! done)
        {
            rig.poll (0.0);

            if (p.changes != lastChanges)
            {
                lastChanges = p.changes;
                ++seen;
                torn += possible.count (Tolva::ReadingSlot::toWords (p.current.reading)) == 1 ? 0 : 1;
            }
        }

        audio.join();
        rig.poll();
        EXPECT_EQ (torn, 0) << "readings that no block gave";
        EXPECT_GT (seen, 0);
        EXPECT_FLOAT_EQ (p.current.reading.seconds, (float) (blocks * 256) / 48000.0f);
    }

} // namespace
} // namespace TolvaTest
