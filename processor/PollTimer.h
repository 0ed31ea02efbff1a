#pragma once

#include <functional>

namespace Tolva
{

/** Calls a function at a fixed interval on JUCE's message thread, and can be stopped
    from any thread: once stop() returns, the function is not running and never runs
    again, so it may use an object that is destroyed right after.

    A juce::Timer alone cannot promise that. JUCE lets go of its timer lock while it
    calls a timer back, so stopTimer() on another thread (a host unloading a plugin
    on a thread of its own) returns while a call may be running, or about to start
    on a timer that is being destroyed. Here the call runs under a mutex that stop()
    also takes, and the juce::Timer inside is deleted on the message thread, after
    any call JUCE is about to make into it.

    Not copyable. Never stop it from inside its own function.
*/
class PollTimer
{
public:
    /** Starts calling `tick` every intervalMs milliseconds. */
    PollTimer (int intervalMs, std::function<void()> tick);

    /** Stops, as stop() does. */
    ~PollTimer();

    /** [any thread] Stops the calls; waits for one that is running. Later calls do nothing. */
    void stop();

    PollTimer (const PollTimer&) = delete;
    PollTimer& operator= (const PollTimer&) = delete;

private:
    class Ticker;
    Ticker* ticker; // owned; deleted by stop(), on the message thread when there is one
};

} // namespace Tolva
