// A host loads and unloads a plugin many times in one process (projects closed and
// opened, instances deleted in the middle of a bounce): each time the plugin must
// go whole, its threads with it, and come back working.
#include "HostTestSupport.h"

namespace
{

using namespace TolvaTest;

int threadsInProcess()
{
    int count = 0;

    for ([[maybe_unused]] const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        ++count;

    return count;
}

/** The number of threads once it is no longer above `expected`, or after 5 s: a
    JUCE thread that has been stopped may still be on its way out. */
int threadsSettledAt (int expected)
{
    for (int tries = 0; tries < 250 && threadsInProcess() > expected; ++tries)
        juce::Thread::sleep (20);

    return threadsInProcess();
}

class LoadAndUnload : public ::testing::TestWithParam<Format>
{
};

TEST_P (LoadAndUnload, FiftyTimesInTheMiddleOfABounceOrRightAfterARestoreCrashesNothingAndLeavesNoThread)
{
    const int threadsBefore = threadsInProcess();
    auto chapter = noise (2, 2 * 48000, 9);

    // A state that holds an export, to restore.
    juce::MemoryBlock state;
    {
        const auto plugin = load (GetParam());
        ASSERT_NE (plugin, nullptr);
        plugin->render (chapter, true);
        ASSERT_EQ (lastExportOf (*plugin).reading.kind, Tolva::Reading::complete);
        state = plugin->hostState();
    }

    constexpr int blockSize = 512;

    for (int round = 0; round < 50; ++round)
    {
        auto plugin = load (GetParam());
        ASSERT_NE (plugin, nullptr) << "round " << round;

        if (round % 2 == 0)
        {
            // Unloaded with an offline pass running, while its own timer polls the
            // pass: from a single block to nearly the whole chapter.
            const int blocks = 1 + (round * 7) % (chapter.getNumSamples() / blockSize);
            juce::AudioBuffer<float> part (chapter.getArrayOfWritePointers(), 2, blocks * blockSize);
            plugin->play (part, true, blockSize);
        }
        else
        {
            // Unloaded right after a restore, before its timer takes the restored
            // export (the host restores off the plugin's message thread).
            plugin->restoreHostState (state);
        }

        plugin.reset();
    }

    EXPECT_EQ (threadsSettledAt (threadsBefore), threadsBefore) << "threads left behind by the plugin";

    // And it still works: a bounce after all that is the last export.
    const auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (bitIdentical (plugin->render (chapter, true), chapter));
    EXPECT_FLOAT_EQ (lastExportOf (*plugin).reading.seconds, 2.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, LoadAndUnload, ::testing::Values (Format::vst3, Format::lv2), formatName);

} // namespace
