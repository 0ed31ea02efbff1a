#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

namespace dacu
{

/** One process-wide Value, made on first use and deleted with JUCE's other shutdown
    objects: when the app quits, or a host unloads the last instance of the plugin.

    A function-local static lives until the library itself is unloaded, after JUCE has
    shut down; typefaces and drawables released that late touch JUCE objects that are
    gone, and crash the host. After a shutdown the next use makes a new Value, so a
    host that loads the plugin again gets fresh ones.

    Each Value type has one instance: give every set of statics a struct of its own.
    The first use from any thread makes it exactly once; afterwards it is read only.
*/
template <typename Value>
class ReleasedAtShutdown final : private juce::DeletedAtShutdown
{
public:
    /** The Value, made by make() when there is none yet. */
    template <typename Make>
    static const Value& get (Make&& make)
    {
        if (auto* held = instance.load (std::memory_order_acquire))
            return held->value;

        const std::scoped_lock lock (creation);

        if (instance.load (std::memory_order_relaxed) == nullptr)
            instance.store (new ReleasedAtShutdown (make()), std::memory_order_release);

        return instance.load (std::memory_order_relaxed)->value;
    }

    ~ReleasedAtShutdown() override
    {
        instance.store (nullptr, std::memory_order_release);
    }

private:
    explicit ReleasedAtShutdown (Value made)
        : value (std::move (made))
    {
    }

    const Value value;

    // Written by get() (under `creation`) and by JUCE's shutdown (message thread);
    // read by any thread in get().
    static inline std::atomic<ReleasedAtShutdown*> instance { nullptr };
    static inline std::mutex creation;
};

} // namespace dacu
