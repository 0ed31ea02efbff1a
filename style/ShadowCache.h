#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <unordered_map>

namespace quarn
{

/** The blurred masks of drawn shadows, so that a repaint that asks for the same
    shadow again only composites it. One per process, reached only through
    juce::SharedResourcePointer<ShadowCache>: it lives while a holder does (the brand
    look holds one), and goes with all its masks when the last holder goes.

    A mask is found by a 64-bit key of everything that shapes it (area, blur, offset,
    path); the colour is applied when compositing, so one mask serves every colour.
    Holds at most `capacity` masks: the next new one first evicts every mask used
    less recently than the median. Message thread only. */
class ShadowCache
{
public:
    static constexpr size_t capacity = 256;

    struct Counts
    {
        int hits = 0, misses = 0, evicted = 0;
    };

    /** The mask stored under key, made by render() when there is none. Advances the
        use clock once. */
    template <typename Render>
    const juce::Image& mask (std::uint64_t key, Render&& render)
    {
        ++clock;

        if (auto found = entries.find (key); found != entries.end())
        {
            found->second.lastUse = clock;
            ++counts.hits;
            return found->second.mask;
        }

        ++counts.misses;
        auto image = render();

        if (entries.size() >= capacity)
            evictOlderHalf();

        return entries.insert_or_assign (key, Entry { std::move (image), clock }).first->second.mask;
    }

    size_t size() const noexcept { return entries.size(); }
    std::uint32_t useClock() const noexcept { return clock; }
    Counts statistics() const noexcept { return counts; }

private:
    struct Entry
    {
        juce::Image mask; // single channel, the blurred coverage, positioned in its area
        std::uint32_t lastUse = 0;
    };

    void evictOlderHalf();

    std::unordered_map<std::uint64_t, Entry> entries;
    std::uint32_t clock = 0; // advanced once per drawn shadow; wraps at 2^32
    Counts counts;
};

/** Paints the shadow of a path: its coverage blurred by shadow.radius, moved by
    shadow.offset, in shadow.colour (whose alpha scales it). Draws nothing when the
    radius is below 1 or the area, clipped to what g can paint, is under 3 px wide or
    high. Message thread only. */
void drawShadowForPath (juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path);

} // namespace quarn
