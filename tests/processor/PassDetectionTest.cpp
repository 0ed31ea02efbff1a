#include "Rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace TolvaTest
{
namespace
{

    using TolvaTest::Rig;

    constexpr int noPlayHead = -3; // the processor has no play head at all
    constexpr int noPosition = -2; // the play head gives no position in this block
    constexpr int noTime = -1;     // the play head gives a position without a time

    /** One block as the host delivers it. */
    struct Block
    {
        bool offline;
        juce::int64 position; // samples, or noPlayHead, noPosition or noTime
        bool playing = true;
        int samples = 512;
    };

    struct PassCase
    {
        const char* name;
        std::vector<Block> blocks;
        int passes;        // passes started
        bool running;      // a pass runs after the last block
        int endedKinds[2]; // kinds of the passes ended from the audio thread, in order; 0 = none
        int measured = -1; // samples in the chapter meter after the last block; -1: not checked
    };

    constexpr bool rt = false, off = true;

    // Every way a pass starts, continues and ends, block by block.
    const PassCase passCases[] = {
        { "real-time playback is one pass", { { rt, 0 }, { rt, 512 }, { rt, 1024 } }, 1, true, {} },
        { "a stop ends it", { { rt, 0 }, { rt, 512 }, { rt, 1024, false } }, 1, false, { 1 } },
        { "a jump of exactly 2048 samples continues the pass", { { rt, 0 }, { rt, 512 + 2048 } }, 1, true, {} },
        { "a jump of 2049 samples starts pass 2", { { rt, 0 }, { rt, 512 + 2049 } }, 2, true, { 1 } },
        { "a jump of 2049 samples back starts pass 2", { { rt, 10000 }, { rt, 10512 - 2049 } }, 2, true, { 1 } },
        { "a loop restart starts a pass each time",
          { { rt, 0 }, { rt, 512 }, { rt, 1024 }, { rt, 1536 }, { rt, 2048 }, { rt, 2560 }, // 3072 samples
            { rt, 0 },
            { rt, 512 },
            { rt, 1024 },
            { rt, 1536 },
            { rt, 2048 },
            { rt, 2560 },
            { rt, 0 } },
          3,
          true,
          { 1, 1 } },
        { "real time without a play head never runs", { { rt, noPlayHead }, { rt, noPlayHead } }, 0, false, {} },
        { "real time without a time runs while playing", { { rt, noTime }, { rt, noTime } }, 1, true, {} },
        { "offline without a play head is one pass", { { off, noPlayHead }, { off, noPlayHead }, { off, noPlayHead } }, 1, true, {} },
        { "offline without a play head ends at the first real-time block", { { off, noPlayHead }, { rt, noPlayHead } }, 1, false, { 2 } },
        { "offline, playing: one pass", { { off, 0 }, { off, 512 }, { off, 1024 } }, 1, true, {} },
        { "offline, once seen playing, not playing never runs",
          { { off, 0 }, { off, 512 }, { off, 1024, false }, { off, 1536, false }, { off, 2048, false } },
          1,
          false,
          { 2 } },
        { "offline, never playing: runs while the position moves",
          { { off, 0, false }, { off, 512, false }, { off, 1024, false } },
          1,
          true,
          {} },
        { "offline, never playing: a repeated position ends the pass",
          { { off, 0, false }, { off, 512, false }, { off, 512, false } },
          1,
          false,
          { 2 } },
        { "offline, never playing, without a time: runs", { { off, noTime, false }, { off, noTime, false } }, 1, true, {} },
        { "a switch to offline ends the playback and starts an export", { { rt, 0 }, { off, 512 } }, 2, true, { 1 } },
        { "a switch to real time ends the export and starts a playback", { { off, 0 }, { rt, 512 } }, 2, true, { 2 } },

        // Regressions.
        { "an offline render that starts where playback stopped is not taken as standing still",
          { { rt, 0 }, { rt, 512 }, { rt, 1024, false }, { off, 1024, false }, { off, 1536, false } },
          2,
          true,
          { 1 },
          1024 },
        { "an empty block does not split an offline pass",
          { { off, 0, false }, { off, 512, false, 0 }, { off, 512, false }, { off, 1024, false } },
          1,
          true,
          {},
          1536 },
        { "an empty block does not start a pass", { { rt, 0, true, 0 } }, 0, false, {} },

        // Hosts that give a position only where their transport changes, as LV2 hosts do
        // through JUCE's wrapper: the last one holds until the next.
        { "a roll goes on through blocks without a position",
          { { rt, 0 }, { rt, noPosition }, { rt, noPosition } },
          1,
          true,
          {},
          1536 },
        { "the position carried forward meets the host's next one: no jump",
          { { rt, 0 }, { rt, noPosition }, { rt, noPosition }, { rt, 1536 } },
          1,
          true,
          {},
          2048 },
        { "a seek while rolling starts a new pass",
          { { rt, 0 }, { rt, noPosition }, { rt, 100000 }, { rt, noPosition } },
          2,
          true,
          { 1 },
          1024 },
        { "a stop ends the roll, and the blocks after it stay outside any pass",
          { { rt, 0 }, { rt, noPosition }, { rt, 1024, false }, { rt, noPosition }, { off, noPosition } },
          1,
          false,
          { 1 },
          1024 },
        { "an offline pre-roll with the transport stopped is outside the export",
          { { rt, 5000, false }, { rt, noPosition, false }, { off, noPosition }, { off, noPosition }, { off, 5000 }, { off, noPosition }, { off, noPosition }, { off, 6536, false }, { rt, noPosition } },
          1,
          false,
          { 2 },
          1536 },
        { "once the host has skipped a block, its word that it stopped holds offline too",
          { { rt, 0 }, { rt, noPosition }, { off, 512, false }, { off, 1024, false } },
          1,
          false,
          { 1 } },
        { "a play head that never gives a position: offline runs",
          { { off, noPosition }, { off, noPosition } },
          1,
          true,
          {},
          1024 },
        { "a play head that never gives a position: real time does not run",
          { { rt, noPosition }, { rt, noPosition } },
          0,
          false,
          {} },
    };

    TEST (PassDetection, PassesStartContinueAndEndAsTheHostPlays)
    {
        for (const auto& c : passCases)
        {
            SCOPED_TRACE (c.name);
            Rig rig;
            std::vector<int> endedKinds;

            for (const auto& b : c.blocks)
            {
                rig.processor->setPlayHead (b.position == noPlayHead ? nullptr : &rig.head);
                rig.head.givesPosition = b.position != noPosition;
                rig.head.samples = b.position >= 0 ? std::optional<juce::int64> (b.position) : std::nullopt;
                rig.head.playing = b.playing;

                const auto endsBefore = rig.processor->endSlot.sequence.current();
                rig.block (b.samples, b.offline, false);

                if (rig.processor->endSlot.sequence.current() != endsBefore)
                {
                    Tolva::Reading end;
                    ASSERT_TRUE (rig.processor->endSlot.read (end).has_value());
                    EXPECT_TRUE (end.finished);
                    endedKinds.push_back (end.kind);
                }
            }

            EXPECT_EQ (rig.processor->passCount, c.passes);
            EXPECT_EQ (rig.processor->passActive, c.running);

            if (c.measured >= 0)
            {
                EXPECT_EQ (rig.processor->meter.position, c.measured) << "samples measured in the last pass";
            }

            std::vector<int> expectedKinds;
            for (int kind : c.endedKinds)
                if (kind != 0)
                    expectedKinds.push_back (kind);

            EXPECT_EQ (endedKinds, expectedKinds) << "kinds of the passes ended";
        }
    }

    // Regression: a host that never says it plays offline renders again from where the
    // last render stopped, after preparing anew; its first block is news, not a pause.
    TEST (PassDetection, AfterPreparingTheFirstPositionCountsAsMoved)
    {
        Rig rig;
        rig.head.playing = false;
        rig.block (512, true);
        rig.block (512, true, false);
        rig.block (512, true, false); // the same position again: the render has stopped
        ASSERT_FALSE (rig.processor->passActive);

        rig.processor->prepareToPlay (TolvaTest::rate, 512);
        rig.block (512, true);
        EXPECT_TRUE (rig.processor->passActive);
        EXPECT_EQ (rig.processor->passCount, 2);
        EXPECT_EQ (rig.processor->meter.position, 512) << "the first block was measured";
    }

    // Hosts that give a position in every block (VST3) and hosts that give one only
    // where the transport changes (LV2) leave the same last export: the part the
    // transport rolled through, to the sample, without the pre-roll.
    TEST (PassDetection, AnExportLeavesOnlyWhatTheTransportRolledThroughWhetherOrNotEveryBlockHasAPosition)
    {
        for (bool everyBlock : { true, false })
        {
            SCOPED_TRACE (everyBlock ? "a position in every block" : "positions where the transport changes");
            Rig rig;
            auto& p = *rig.processor;
            rig.exportAfterPreRoll (everyBlock, 240000, 2.0, 3.0);
            rig.poll();

            EXPECT_EQ (p.lastExport.reading.kind, Tolva::Reading::complete);
            EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 3.0f);
            EXPECT_FLOAT_EQ (p.lastExport.reading.startSeconds, 5.0f);
            EXPECT_FALSE (p.isLive);

            Rig alone;
            alone.play (3.0);
            EXPECT_NEAR (p.lastExport.reading.rms, alone.processor->meter.read().rms, 0.001f) << "no pre-roll in it";
            EXPECT_EQ (p.lastExport.reading.head, alone.processor->meter.read().head);
        }
    }

    // The host does not send its position again because it prepared the plugin: a roll
    // carried across a prepare runs on, as a new pass from where the transport is.
    TEST (PassDetection, APrepareKeepsTheHostsLastWord)
    {
        Rig rig;
        rig.block (480, false);
        rig.head.givesPosition = false;
        rig.block (480, false);

        rig.processor->prepareToPlay (TolvaTest::rate, 512);
        rig.block (480, false);
        EXPECT_TRUE (rig.processor->passActive);
        EXPECT_EQ (rig.processor->passCount, 2);
        EXPECT_FLOAT_EQ (rig.processor->passStart, 960.0f / 48000.0f) << "the carried position, in seconds";
    }

    TEST (PassDetection, AJumpEndsThePassWithItsMapThenStartsTheNextInTheSameBlock)
    {
        Rig rig;
        rig.play (0.5, false);
        const auto mapsBefore = rig.processor->mapSlot.sequence.current();
        const auto endsBefore = rig.processor->endSlot.sequence.current();

        *rig.head.samples += 2049;
        rig.block (480, false);

        Tolva::Reading end;
        ASSERT_TRUE (rig.processor->endSlot.read (end).has_value());
        EXPECT_EQ (rig.processor->endSlot.sequence.current(), endsBefore + 2);
        EXPECT_EQ (end.pass, 1);
        EXPECT_EQ (end.kind, Tolva::Reading::playback);
        EXPECT_FLOAT_EQ (end.seconds, 0.5f) << "the new block belongs to pass 2";
        EXPECT_EQ (rig.processor->passCount, 2);
        EXPECT_GT (rig.processor->mapSlot.sequence.current(), mapsBefore) << "pass 1's final map went out before its end";
    }

    TEST (PassDetection, RealTimePublishesEveryThirtyMillisecondsAndTheMapEveryTwoHundred)
    {
        Rig rig;
        std::vector<int> liveBlocks, mapBlocks;

        for (int b = 0; b < 60; ++b)
        {
            const auto live = rig.processor->liveSlot.sequence.current();
            const auto map = rig.processor->mapSlot.sequence.current();
            rig.block (512, false);

            if (rig.processor->liveSlot.sequence.current() != live)
                liveBlocks.push_back (b);
            if (rig.processor->mapSlot.sequence.current() != map)
                mapBlocks.push_back (b);
        }

        // 512 samples are 10.67 ms: the live reading on the first block, then on every
        // block that makes 30 ms since the last; the map once 0.2 s have been measured.
        ASSERT_GE (liveBlocks.size(), 3u);
        EXPECT_EQ (liveBlocks[0], 0);
        EXPECT_EQ (liveBlocks[1], 3);
        EXPECT_EQ (liveBlocks[2], 6);
        ASSERT_GE (mapBlocks.size(), 2u);
        EXPECT_EQ (mapBlocks[0], 18) << "19 blocks are 0.2027 s";
        EXPECT_EQ (mapBlocks[1], 37);

        Tolva::Reading first;
        Rig fresh;
        fresh.block (512, false);
        ASSERT_TRUE (fresh.processor->liveSlot.read (first).has_value());
        EXPECT_FLOAT_EQ (first.seconds, 512.0f / 48000.0f) << "the first live reading carries the first block only";
        EXPECT_EQ (first.startSeconds, 0.0f);
    }

    TEST (PassDetection, OfflinePublishesTheReadingAndTheMapOnEveryBlock)
    {
        Rig rig;

        for (int b = 0; b < 5; ++b)
        {
            const auto live = rig.processor->liveSlot.sequence.current();
            const auto map = rig.processor->mapSlot.sequence.current();
            rig.block (64, true);
            EXPECT_EQ (rig.processor->liveSlot.sequence.current(), live + 2);
            EXPECT_EQ (rig.processor->mapSlot.sequence.current(), map + 2);
        }
    }

} // namespace
} // namespace TolvaTest
