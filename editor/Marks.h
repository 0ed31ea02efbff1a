#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one colour code of results, everywhere in the window: a tick on green for a
    pass, a cross on red for a failure, "!" on amber for a caution, a dash on the well
    for nothing to judge. Views decide on a Mark or a Chip (plain values that tests
    read) and these functions turn it into colours when it is drawn. Message thread
    (the colours are the editor palette's). */
namespace Tolva
{

/** A round mark's meaning. */
enum class Mark
{
    ok,   // tick on green
    fail, // cross on red
    warn, // "!" on amber
    blank // dash on the well: nothing to judge
};

/** Draws the mark in its glyph and colours (drawMark of Drawing.h). */
void drawMark (juce::Graphics& g, juce::Rectangle<float> area, Mark mark);

/** A pill with a word or two: the verdict badge, a card's result, "CAN'T READ". */
struct Chip
{
    enum Tone
    {
        pass,    // green
        fail,    // red
        caution, // amber
        quiet    // the well's grey, muted ink: said, not judged
    };

    juce::String text; // empty: no chip
    Tone tone = quiet;

    bool isEmpty() const noexcept { return text.isEmpty(); }
    bool operator== (const Chip& other) const noexcept { return text == other.text && tone == other.tone; }
};

/** Draws the chip at the right end of area (drawChip of Drawing.h) and returns its width. */
float drawChip (juce::Graphics& g, juce::Rectangle<float> area, const Chip& chip, float alpha, float height);

} // namespace Tolva
