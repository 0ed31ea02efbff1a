#pragma once

#include <juce_graphics/juce_graphics.h>

/** The toolkit's fonts: Inter, JetBrains Mono and Michroma, made from the typefaces
    compiled into the program (never from system fonts), so that every machine draws
    the same. Only characters a compiled-in face lacks (names in other scripts) are
    drawn with an installed face that has them (FallbackTypeface). Each typeface is
    parsed once per process; each call makes a new Font of the given height (JUCE
    height units, not points). Any thread may call them. */
namespace dacu::fonts
{

enum Weight
{
    regular = 0,
    medium = 1,
    semiBold = 2
};

/** A typeface made from font bytes compiled into the program, filled in from an
    installed face for the characters it lacks. */
juce::Typeface::Ptr embeddedTypeface (const char* data, int size);

/** Inter: Medium for `medium`, SemiBold for `semiBold`, Regular for every other value. */
juce::Typeface::Ptr sansTypeface (Weight weight);

/** Inter of sansTypeface (weight) at the height. */
juce::Font sans (float size, Weight weight);

/** JetBrains Mono, Bold or Regular, at the height. */
juce::Font mono (float size, bool bold);

/** Michroma Regular at the height. */
juce::Font brand (float size);

/** The licence texts of Inter, JetBrains Mono, Michroma and Chakra Petch, in that
    order, each followed by an empty line ("\n\n"). */
juce::String licences();

} // namespace dacu::fonts
