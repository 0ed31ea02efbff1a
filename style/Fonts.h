#pragma once

#include <juce_graphics/juce_graphics.h>

/** The brand's fonts: IBM Plex Sans Condensed for printed texts, Unbounded for the
    wordmark, made from the typefaces compiled into the program. Each typeface is
    parsed once per process; each call makes a new Font of the given height (JUCE
    height units). Any thread may call them. */
namespace quarn::style::fonts
{

enum Wordmark
{
    wordmarkLight = 0,
    wordmarkHeavy = 1 // and any other value
};

/** IBM Plex Sans Condensed: weight 0 Regular, 1 Medium, any other value SemiBold. */
juce::Font printed (float size, int weight);

/** Unbounded Light for wordmarkLight, Unbounded ExtraBold for any other value. */
juce::Font wordmark (float size, Wordmark weight);

/** The small-capitals label face: while quarn::style::refined is on, printed Medium at
    1.14 times the size with an extra kerning factor of 0.10; otherwise the toolkit's
    Inter Medium at the size with 0.12. The switch is read on every call. */
juce::Font caps (float size);

/** The licence text of IBM Plex Sans Condensed, an empty line, then that of Unbounded. */
juce::String licences();

} // namespace quarn::style::fonts
