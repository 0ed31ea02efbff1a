#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text measures, number formats and the small painted pieces (chips, label plates,
    round marks) that the main view, its children and the panels share, so that every
    view writes a number and marks a result the same way. Stateless; message thread
    (they draw with the editor palette). */
namespace Tolva
{

// Glyphs of the marks and the separator of status texts.
inline const juce::String tick { juce::CharPointer_UTF8 ("\xe2\x9c\x93") };  // U+2713
inline const juce::String cross { juce::CharPointer_UTF8 ("\xe2\x9c\x95") }; // U+2715
inline const juce::String dash { juce::CharPointer_UTF8 ("\xe2\x80\x93") };  // U+2013
inline const juce::String dot { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };   // two spaces, U+00B7, two spaces

/** The width of the text set on one line in the font, whitespace included (a trailing
    space counts). */
float stringWidth (const juce::Font& font, const juce::String& text);

/** Whole seconds (halves to even) as "m:ss" under an hour, "h:mm:ss" from an hour on.
    Negative or non-finite seconds read "0:00". */
juce::String duration (float seconds);

/** A level rounded to 0.1 dB (halves away from zero) with its sign and one decimal and
    no unit: "−18.4", "+2.3", and "0.0" for a value that rounds to zero. */
juce::String number (float dB);

/** A filled pill with a centred label, at the right end of area and centred on it
    vertically (overflowing it on both sides when the area is narrower). alpha scales
    the fill's and the ink's own alpha. Returns the chip's width; callers take that
    width plus a 12 px gap off the right of their area. */
float drawChip (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                juce::Colour fill, juce::Colour ink, float alpha, float height);

/** The small capitals label of a card, the room-tone row, the advice headline and the
    output meter, left-aligned and vertically centred in area. */
void drawPlate (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text);

/** A filled disc with a stroked symbol (tick, cross, dash, "!") or, for any other text,
    the text itself (a step number). An empty glyph draws the disc alone. */
void drawMark (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& glyph,
               juce::Colour fill, juce::Colour ink);

} // namespace Tolva
