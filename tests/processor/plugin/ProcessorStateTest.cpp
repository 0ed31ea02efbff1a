/*
 * Tests how the processor saves and restores its state. The saved bytes are JUCE's binary wrapper
 * around the XML that SavedState::toXml builds from the saved pass. A restore made on the message
 * thread shows at once, while a restore made from another thread only sets the restored flag until
 * the rig's poll applies it. Blocks that are not valid state leave everything untouched, and a
 * valid state without an export clears the one held. Most tests start from afterABounce, a
 * processor holding a complete export.
 */
#include "Rig.h"

#include "processor/SavedState.h"

#include <gtest/gtest.h>

#include <thread>

namespace TolvaTest
{
namespace
{

    using Tolva::Reading;
    using Rig = TolvaTest::PluginRig;

    // This helper returns a processor's state as bytes, so two states can be compared with
    // EXPECT_EQ.
    juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** A processor that has bounced two seconds of a tone offline and filed the export. */
    std::unique_ptr<Rig> afterABounce()
    {
        auto rig = std::make_unique<Rig>();
        // After the bounce is played, stop ends the pass and poll, run on this thread, files the
        // finished pass. Later tests rely on lastExport then having the kind complete.
        rig->play (2.0);
        rig->stop();
        rig->poll();
        return rig;
    }

    // The readings are compared through ReadingSlot::toWords, so every field is checked at once.
    // The map arrays are compared only up to b's binCount, because values past the count are not
    // part of the pass. The ASSERTs on null maps return from this helper only, not from the
    // calling test.
    void expectSamePass (const Tolva::Pass& a, const Tolva::Pass& b)
    {
        EXPECT_EQ (Tolva::ReadingSlot::toWords (a.reading), Tolva::ReadingSlot::toWords (b.reading));
        EXPECT_EQ (a.finishedAt, b.finishedAt);
        ASSERT_NE (a.map, nullptr);
        ASSERT_NE (b.map, nullptr);
        EXPECT_EQ (a.map->binCount, b.map->binCount);
        EXPECT_EQ (a.map->binSeconds, b.map->binSeconds);
        EXPECT_EQ (a.map->eventCount, b.map->eventCount);
        EXPECT_EQ (a.map->eventsTotal, b.map->eventsTotal);
        EXPECT_EQ (std::memcmp (a.map->power, b.map->power, sizeof (float) * (size_t) b.map->binCount), 0);
        EXPECT_EQ (std::memcmp (a.map->peak, b.map->peak, sizeof (float) * (size_t) b.map->binCount), 0);
    }

    TEST (ProcessorState, ABouncedExportComesBackWholeInAFreshProcessor)
    {
        const auto bounced = afterABounce();
        const auto& source = *bounced->processor;
        ASSERT_EQ (source.lastExport.reading.kind, Reading::complete);
        const auto state = stateOf (*bounced->processor);

        TolvaProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());

        // On the message thread the export shows at once.
        expectSamePass (restored.saved, source.saved);
        expectSamePass (restored.lastExport, source.lastExport);
        EXPECT_EQ (restored.lastKind, Reading::complete);
        // The restore counts as exactly one change. Saving again must then give back the identical
        // bytes.
        EXPECT_EQ (restored.changes, 1u);
        EXPECT_EQ (stateOf (restored), state) << "and saves the same bytes again";
    }

    TEST (ProcessorState, TheStateIsJucesBinaryWrapperAroundTheXml)
    {
        const auto bounced = afterABounce();
        const auto state = stateOf (*bounced->processor);

        juce::MemoryBlock reference;
        juce::AudioProcessor::copyXmlToBinary (*Tolva::SavedState::toXml (bounced->processor->saved), reference);
        EXPECT_EQ (state, reference);

        TolvaProcessor empty;
        juce::MemoryBlock emptyReference;
        // A default-constructed pass is used to build the state of a processor that has never run.
        // 68 bytes is the fixed size of that wrapped empty state.
        juce::AudioProcessor::copyXmlToBinary (*Tolva::SavedState::toXml ({}), emptyReference);
        EXPECT_EQ (stateOf (empty), emptyReference);
        EXPECT_EQ (emptyReference.getSize(), 68u);
    }

    TEST (ProcessorState, ARestoreFromAnotherThreadShowsOnlyAfterThePoll)
    {
        const auto bounced = afterABounce();
        const auto state = stateOf (*bounced->processor);

        Rig rig;
        auto& p = *rig.processor;
        // The thread is joined before any check, so the restore has finished. Because it ran off
        // the message thread, the export is not shown until the poll, although saving already
        // returns the restored state.
        std::thread host ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); });
        host.join();

        EXPECT_EQ (p.lastExport.reading.kind, Reading::none) << "not yet shown";
        EXPECT_EQ (p.changes, 0u);
        EXPECT_TRUE (p.restored.load());
        EXPECT_EQ (stateOf (p), state) << "but already saved";

        rig.poll();
        expectSamePass (p.lastExport, bounced->processor->lastExport);
        EXPECT_EQ (p.lastKind, Reading::complete);
        EXPECT_EQ (p.changes, 1u);
        EXPECT_FALSE (p.restored.load());
    }

    TEST (ProcessorState, AStateThatIsNotValidChangesNothing)
    {
        const auto bounced = afterABounce();
        auto& p = *bounced->processor;
        const auto before = stateOf (p);
        const auto changes = p.changes;

        auto badMagic = before;
        // Each case breaks the state in a different way: a changed first byte, a block cut to 40
        // bytes, bare XML text without the binary wrapper, and two megabytes of zeros. After each
        // one, the saved bytes, the export, the change count and the restored flag must all be
        // exactly as before.
        static_cast<char*> (badMagic.getData())[0] = 'X';
        auto cut = before;
        cut.setSize (40);
        const juce::String dtd = "<!DOCTYPE Tolva><Tolva/>";

        const std::pair<juce::MemoryBlock, const char*> cases[] = {
            { badMagic, "wrong magic" },
            { cut, "cut in the declaration" },
            { juce::MemoryBlock (dtd.toRawUTF8(), dtd.getNumBytesAsUTF8()), "text without the wrapper" },
            { juce::MemoryBlock (2 * 1024 * 1024, true), "two megabytes of zeros" },
        };

        for (const auto& [block, why] : cases)
        {
            p.setStateInformation (block.getData(), (int) block.getSize());
            EXPECT_EQ (stateOf (p), before) << why;
            EXPECT_EQ (p.lastExport.reading.kind, Reading::complete) << why;
            EXPECT_EQ (p.changes, changes) << why;
            EXPECT_FALSE (p.restored.load()) << why;
        }

        // A null pointer with a size of zero is also ignored.
        p.setStateInformation (nullptr, 0);
        EXPECT_EQ (stateOf (p), before);
    }

    TEST (ProcessorState, AStateWithoutAnExportEmptiesTheOneHeld)
    {
        const auto bounced = afterABounce();
        auto& p = *bounced->processor;
        const auto empty = stateOf (*Rig().processor);

        p.setStateInformation (empty.getData(), (int) empty.getSize());
        EXPECT_EQ (p.lastExport.reading.kind, Reading::none);
        EXPECT_EQ (p.saved.reading.kind, Reading::none);
        EXPECT_EQ (stateOf (p), empty);
        // Restoring a state without an export clears the export and the saved pass, but leaves
        // lastKind at the kind of the last pass.
        EXPECT_EQ (p.lastKind, Reading::complete) << "the last kind stays";
    }

} // namespace
} // namespace TolvaTest
