#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarn::style
{

/** Selects the brand's refined fonts and controls instead of the plain toolkit ones.
    False at load; an editor sets it before anything is painted, and nothing sets it
    back. Read on every use (message thread), never cached. */
inline bool refined = false;

/** The colour in the component's "dacuArcColour" property (ARGB stored as an int), or
    fallback when it has none. */
juce::Colour colourOf (const juce::Component& component, juce::Colour fallback);

/** Draws the block wordmark in a colour, its letters as tall as the plain wordmark
    would be at the height of area: from area's left edge, centred on it vertically,
    the box rising above and below the line by the same amount. Returns the band the
    letters occupy. When a drawing could not be parsed, draws nothing and returns area.
    Message thread only. */
juce::Rectangle<float> drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

} // namespace quarn::style
