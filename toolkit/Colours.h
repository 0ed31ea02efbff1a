#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dacu
{

/** A colour fixed at compile time, as 32-bit ARGB (alpha in the top byte).

    juce::Colour has no constant-expression constructor, so a palette of them would
    be built at run time, possibly after a static of another file has already read
    it. These are constants from the first instruction on, and turn into a
    juce::Colour wherever one is needed.
*/
struct Argb
{
    juce::uint32 value;

    juce::Colour colour() const noexcept { return juce::Colour (value); }
    operator juce::Colour() const noexcept { return colour(); }

    juce::uint32 getARGB() const noexcept { return value; }
    juce::Colour withAlpha (float alpha) const noexcept { return colour().withAlpha (alpha); }
    juce::Colour withAlpha (juce::uint8 alpha) const noexcept { return colour().withAlpha (alpha); }
    juce::Colour brighter (float amount) const noexcept { return colour().brighter (amount); }
    juce::Colour darker (float amount) const noexcept { return colour().darker (amount); }

    friend constexpr bool operator== (Argb a, Argb b) noexcept { return a.value == b.value; }
};

/** The toolkit's dark palette. Fixed: it does not follow the light or dark theme. */
namespace colours
{
    inline constexpr Argb background { 0xFF1B1C20 };
    inline constexpr Argb panel { 0xFF222328 };
    inline constexpr Argb divider { 0xFF2F3137 };
    inline constexpr Argb track { 0xFF35373E };
    inline constexpr Argb outline { 0xFF3E4048 };
    inline constexpr Argb textPrimary { 0xFFE8E8EC };
    inline constexpr Argb textMuted { 0xFF85878F };
    inline constexpr Argb accent { 0xFF9B7FE8 };
    inline constexpr Argb warning { 0xFFEF5B5B };
} // namespace colours

} // namespace dacu
