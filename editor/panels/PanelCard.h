#pragma once

#include <juce_graphics/juce_graphics.h>

/** The drawing the three panels share: the shade over the editor, the card in its middle
    and the title in two runs. Message thread (they draw with the editor palette). */
namespace Tolva::panels
{
/** A card of the size centred in bounds (its origin may be fractional). */
juce::Rectangle<float> cardIn (juce::Rectangle<int> bounds, float width, float height);

/** Shades the whole of bounds, then fills the card (corner 8) and outlines it with a
    1 px line inside its edge. */
void drawCard (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<float> card);

/** The first run in the text colour and the second in the muted one, 10 px after it,
    both in the font, vertically centred in area. */
void drawTitle (juce::Graphics& g, const juce::Font& font, juce::Rectangle<float> area,
                const juce::String& first, const juce::String& second);
} // namespace Tolva::panels
