#include "core/ChapterMeter.h"
#include "processor/MapSlot.h"
#include "processor/ReadingSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace TolvaTest
{
namespace
{

    using Tolva::History;
    using Tolva::MapSlot;
    using Tolva::Reading;
    using Tolva::ReadingSlot;

    /** A reading whose every field is made from one number, so a copy that mixes two
        writes shows. */
    Reading stamped (int k)
    {
        Reading r;
        r.kind = 1 + k % 2;
        r.finished = k % 3 == 0;
        r.pass = k;
        r.seconds = (float) k * 0.5f;
        r.rms = (float) -k;
        r.peak = (float) -k - 0.25f;
        r.truePeak = (float) -k - 0.5f;
        r.noise = (float) -k - 0.75f;
        r.head = (float) k + 0.125f;
        r.tail = (float) k + 0.375f;
        r.headSilent = k % 5 == 0;
        r.tailSilent = k % 7 == 0;
        r.gapSilence = (float) k + 0.625f;
        r.noiseGated = k % 11 == 0;
        r.channels = 1 + k % 2;
        r.sameChannels = k % 13 == 0;
        r.sampleRate = (float) (k % 100000);
        r.startSeconds = (float) k - 1.0f;
        return r;
    }

    bool sameReading (const Reading& a, const Reading& b)
    {
        return ReadingSlot::toWords (a) == ReadingSlot::toWords (b);
    }

    void stampMap (History& map, int k)
    {
        map.binCount = k % (History::maxBins + 1);
        map.eventCount = k % (History::maxEvents + 1);
        map.eventsTotal = k;
        map.binSeconds = 0.1 * (double) (1 + k % 7);

        for (int i = 0; i < map.binCount; ++i)
            map.power[i] = map.peak[i] = (float) k;

        for (int i = 0; i < map.eventCount; ++i)
            map.eventSeconds[i] = map.eventPeak[i] = (float) k;
    }

    /** What stampMap (k) wrote, judged from the copy alone. */
    bool isWholeMap (const History& map, int pass)
    {
        const int k = map.eventsTotal;

        if (pass != k || map.binCount != k % (History::maxBins + 1) || map.eventCount != k % (History::maxEvents + 1)
            || map.binSeconds != 0.1 * (double) (1 + k % 7))
            return false;

        for (int i = 0; i < map.binCount; ++i)
            if (map.power[i] != (float) k || map.peak[i] != (float) k)
                return false;

        for (int i = 0; i < map.eventCount; ++i)
            if (map.eventSeconds[i] != (float) k || map.eventPeak[i] != (float) k)
                return false;

        return true;
    }

    TEST (Slots, AReadingGoesThroughWhole)
    {
        ReadingSlot slot;
        Reading out;

        const auto before = slot.read (out);
        ASSERT_TRUE (before.has_value());
        EXPECT_EQ (*before, 0u);
        EXPECT_EQ (out.kind, Reading::none) << "an unwritten slot holds no reading";

        for (int k : { 1, 2, 3, 77, 16777215 })
        {
            slot.write (stamped (k));
            const auto written = slot.read (out);
            ASSERT_TRUE (written.has_value());
            EXPECT_EQ (*written % 2, 0u) << "a whole write has an even counter";
            EXPECT_TRUE (sameReading (out, stamped (k))) << "pass " << k;
        }
    }

    TEST (Slots, AMapGoesThroughUpToItsCounts)
    {
        MapSlot slot;
        History map;
        stampMap (map, 1000);
        map.power[1000] = 5.0f; // beyond the count: never read
        slot.write (map, 1000);

        auto copy = std::make_unique<History>();
        int pass = 0;
        ASSERT_TRUE (slot.read (*copy, pass).has_value());
        EXPECT_TRUE (isWholeMap (*copy, pass));
        EXPECT_EQ (copy->power[1000], 0.0f);
    }

    TEST (Slots, CountersWrapWithoutHarm)
    {
        ReadingSlot slot;
        slot.sequence.seq = 0xfffffffeu;
        slot.write (stamped (9));

        Reading out;
        const auto written = slot.read (out);
        ASSERT_TRUE (written.has_value());
        EXPECT_EQ (*written, 0u);
        EXPECT_TRUE (sameReading (out, stamped (9)));
    }

    TEST (Slots, AWriterStoppedMidWriteLeavesTheReaderEmptyHandedNotHanging)
    {
        ReadingSlot readings;
        readings.write (stamped (4));
        readings.sequence.beginWrite(); // and never ends

        Reading out = stamped (1);
        EXPECT_FALSE (readings.read (out).has_value());
        EXPECT_TRUE (sameReading (out, stamped (1))) << "a failed copy leaves the reading as it was";

        MapSlot maps;
        maps.sequence.beginWrite();
        History map;
        int pass = 0;
        EXPECT_FALSE (maps.read (map, pass).has_value());
    }

    // The audio thread meters a block with the chapter meter and publishes a reading and a
    // map, block after block, as an offline bounce does, while the message thread copies:
    // every copy that the counters call whole must be one write, never a mix of two. The
    // values published are stamped with the block's number so that a mix would show. Run
    // under ThreadSanitizer in CI, which also proves that no field is touched without an
    // atomic.
    TEST (Slots, CopiesTakenDuringConstantWritesAreNeverTorn)
    {
        constexpr int blocks = 1500; // 16 s of audio
        auto readings = std::make_unique<ReadingSlot>();
        auto maps = std::make_unique<MapSlot>();
        std::atomic<bool> done { false };
        std::atomic<bool> bothCopied { false }; // the reader has copied a reading and a map

        std::thread audio ([&] {
            auto map = std::make_unique<History>();
            auto meter = std::make_unique<Tolva::ChapterMeter>();
            std::vector<float> block (512);

            for (size_t i = 0; i < block.size(); ++i)
                block[i] = 0.25f * (float) std::sin (0.05 * (double) i);

            // On a busy machine the reader may get no turn during the blocks: the writer
            // goes on until it has had one.
            for (int k = 1; k <= blocks || ! bothCopied; ++k)
            {
                meter->process (block.data(), block.data(), 2, (int) block.size());
                readings->write (stamped (k));
                stampMap (*map, k);
                maps->write (*map, k);
            }

            done = true;
        });

        int readingCopies = 0, mapCopies = 0, torn = 0, newest = 0, backwards = 0;
        auto map = std::make_unique<History>();

        while (! done)
        {
            Reading r;

            if (readings->read (r) && r.kind != Reading::none)
            {
                ++readingCopies;
                torn += sameReading (r, stamped (r.pass)) ? 0 : 1;
                backwards += r.pass < newest ? 1 : 0;
                newest = r.pass;
            }

            int pass = 0;

            if (maps->read (*map, pass) && pass != 0)
            {
                ++mapCopies;
                torn += isWholeMap (*map, pass) ? 0 : 1;
            }

            bothCopied = readingCopies > 0 && mapCopies > 0;
        }

        audio.join();

        EXPECT_EQ (torn, 0) << "copies that mixed two writes";
        EXPECT_EQ (backwards, 0) << "copies older than one taken before";
        EXPECT_GT (readingCopies, 0) << "no reading was copied while the writer ran";
        EXPECT_GT (mapCopies, 0) << "no map was copied while the writer ran";
    }

} // namespace
} // namespace TolvaTest
