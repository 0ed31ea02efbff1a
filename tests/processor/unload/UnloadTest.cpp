// A host may unload the plugin on a thread of its own while JUCE's message thread
// runs the processor's timer. These tests run on such a thread (see Main.cpp).
#include "../plugin/Rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace TolvaTest
{
namespace
{

    using namespace std::chrono_literals;

    TEST (PollTimer, StoppingOnAnotherThreadWaitsForACallThatIsRunningAndEndsAllCalls)
    {
        std::atomic<bool> entered { false }, stopped { false };
        std::atomic<int> callsRunningPastStop { 0 }, callsAfterStop { 0 };

        {
            Tolva::PollTimer timer (1, [&] {
                callsAfterStop += stopped ? 1 : 0;
                entered = true;
                std::this_thread::sleep_for (50ms);
                callsRunningPastStop += stopped ? 1 : 0;
            });

            while (! entered)
                std::this_thread::yield();

            timer.stop(); // while a call sleeps
            stopped = true;
            std::this_thread::sleep_for (150ms); // past the end of that call, and calls would be due again
        }

        EXPECT_EQ (callsRunningPastStop, 0) << "stop() returned while a call was running";
        EXPECT_EQ (callsAfterStop, 0);
    }

    // Regression: the processor's destructor stopped its JUCE timer, which does not wait
    // for a poll in progress, and went on destroying what that poll was using. Here a
    // poll is held up (on the state lock, which this thread holds as a project save
    // would) when the host unloads the plugin on another thread: the unload must wait
    // for that poll to finish.
    TEST (ProcessorUnload, UnloadingOnAnotherThreadWaitsForAPollInProgress)
    {
        auto processor = std::make_unique<TolvaProcessor>();
        auto& lock = processor->lock;
        juce::MemoryBlock state;
        processor->getStateInformation (state);

        lock.enter();
        processor->setStateInformation (state.getData(), (int) state.getSize()); // a restore off the message thread

        while (processor->restored) // the next poll takes the flag, then waits for the lock
            std::this_thread::yield();

        std::atomic<bool> unloaded { false };
        std::thread unloader ([&] {
            processor.reset();
            unloaded = true;
        });

        std::this_thread::sleep_for (50ms);
        const bool unloadedWhilePolling = unloaded;
        lock.exit(); // the poll goes on, then the unload
        unloader.join();

        EXPECT_FALSE (unloadedWhilePolling);
        EXPECT_TRUE (unloaded);
    }

    // Processors made, fed and unloaded on this thread one after another while the
    // message thread polls them. A full AddressSanitizer or ThreadSanitizer build of the
    // processor shows any member used after it was gone.
    TEST (ProcessorUnload, ProcessorsComeAndGoOnAHostThreadWhileTheTimerPolls)
    {
        juce::Random random (1709);

        for (int i = 0; i < 24; ++i)
        {
            TolvaTest::PluginRig rig;
            rig.play (random.nextDouble() * 1.5, random.nextBool());

            if (random.nextBool())
                rig.stop();

            std::this_thread::sleep_for (std::chrono::milliseconds (random.nextInt (70)));
        }
    }

} // namespace
} // namespace TolvaTest
