/*
 * Draws the panels' shared chrome: cardIn centres a card rectangle in the given bounds, drawCard
 * shades those bounds and then fills and outlines the card, and drawTitle draws a two-run title
 * whose second run starts just after the first.
 */
#include "editor/panels/PanelCard.h"

#include "editor/Drawing.h"
#include "editor/Palette.h"

namespace Tolva::panels
{

namespace
{
    constexpr float corner = 8.0f;
    constexpr float titleGap = 10.0f; // between the two runs of a title
} // namespace

juce::Rectangle<float> cardIn (juce::Rectangle<int> bounds, float width, float height)
{
    // With bounds 401 wide and a card 300 wide, x is (401 - 300) / 2 = 50.5.
    return { ((float) bounds.getWidth() - width) / 2.0f, ((float) bounds.getHeight() - height) / 2.0f, width, height };
}

void drawCard (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<float> card)
{
    g.setColour (colours::shade);
    g.fillRect (bounds);

    g.setColour (colours::frame);
    g.fillRoundedRectangle (card, corner);

    g.setColour (colours::panelEdge);
    // Reducing by half a pixel centres the 1 px stroke inside the card's edge.
    g.drawRoundedRectangle (card.reduced (0.5f), corner, 1.0f);
}

void drawTitle (juce::Graphics& g, const juce::Font& font, juce::Rectangle<float> area,
                const juce::String& first, const juce::String& second)
{
    // Capping at the area's width keeps the trim inside area; a first run that fills it leaves the
    // second no room.
    const auto offset = std::min (stringWidth (font, first) + titleGap, area.getWidth());

    g.setFont (font);
    g.setColour (colours::text);
    g.drawText (first, area, juce::Justification::centredLeft, false);
    g.setColour (colours::muted);
    g.drawText (second, area.withTrimmedLeft (offset), juce::Justification::centredLeft, false);
}

} // namespace Tolva::panels
