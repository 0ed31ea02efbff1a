#include "processor/PollTimer.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <utility>

namespace Tolva
{

class PollTimer::Ticker final : public juce::Timer
{
public:
    explicit Ticker (std::function<void()> function)
        : tick (std::move (function))
    {
    }

    void timerCallback() override
    {
        const std::scoped_lock sl (mutex);

        if (tick)
            tick();
    }

    /** Stops JUCE's calls and forgets the function, once no call runs it. */
    void detach()
    {
        stopTimer();
        std::function<void()> gone;

        const std::scoped_lock sl (mutex);
        gone.swap (tick);
    }

private:
    std::mutex mutex;           // held by a call, and by detach
    std::function<void()> tick; // [under mutex]; empty once detached
};

PollTimer::PollTimer (int intervalMs, std::function<void()> tick)
    : ticker (new Ticker (std::move (tick)))
{
    ticker->startTimer (intervalMs);
}

PollTimer::~PollTimer()
{
    stop();
}

void PollTimer::stop()
{
    if (ticker == nullptr)
        return;

    std::shared_ptr<Ticker> stopped (std::exchange (ticker, nullptr));
    stopped->detach();

    // JUCE may have taken the timer for a call just before it was stopped, and make
    // that call into it after this returns: off the message thread, let the message
    // thread delete it, after any such call. (A message manager that is shutting
    // down takes no more messages; the timer then goes here and now.)
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && ! mm->isThisTheMessageThread())
        juce::MessageManager::callAsync ([doomed = std::move (stopped)] {});
}

} // namespace Tolva
