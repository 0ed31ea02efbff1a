/*
 * Turns a Mark or a Chip's tone into its glyph and its fill and ink colours, then hands the
 * drawing to the overloads that take explicit colours.
 */
#include "editor/Marks.h"

#include "editor/Drawing.h"
#include "editor/Palette.h"

namespace Tolva
{

void drawMark (juce::Graphics& g, juce::Rectangle<float> area, Mark mark)
{
    // There is no default case, so a value outside the four draws nothing.
    switch (mark)
    {
        case Mark::ok:
            drawMark (g, area, tick, colours::meterGreen, colours::onGreen);
            break;
        case Mark::fail:
            drawMark (g, area, cross, colours::meterRed, colours::onRed);
            break;
        case Mark::warn:
            drawMark (g, area, "!", colours::amberFill, colours::onAmber);
            break;
        case Mark::blank:
            drawMark (g, area, dash, colours::well, colours::faint);
            break;
    }
}

float drawChip (juce::Graphics& g, juce::Rectangle<float> area, const Chip& chip, float alpha, float height)
{
    // The quiet tone breaks out to the shared fallback below, which also catches any other value.
    switch (chip.tone)
    {
        case Chip::pass:
            return drawChip (g, area, chip.text, colours::meterGreen, colours::onGreen, alpha, height);
        case Chip::fail:
            return drawChip (g, area, chip.text, colours::meterRed, colours::onRed, alpha, height);
        case Chip::caution:
            return drawChip (g, area, chip.text, colours::amberFill, colours::onAmber, alpha, height);
        case Chip::quiet:
            break;
    }

    // Returns the width the Drawing.h overload reports, so callers can lay out whatever follows.
    return drawChip (g, area, chip.text, colours::well, colours::muted, alpha, height);
}

} // namespace Tolva
