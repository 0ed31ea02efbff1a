// The shared drawing pieces: chips, plates and marks in both themes.
#include "Pages.h"

#include "editor/Drawing.h"
#include "editor/Palette.h"
#include "style/Style.h"

namespace
{
void paintPieces (juce::Graphics& g, bool dark)
{
    using namespace Tolva;
    useColours (dark);
    // The theme flag is global and stays set after the page, so every page sets it again and looks
    // the same whatever painted before it.
    quarn::style::refined = true;
    g.fillAll (colours::window);

    // The three chips share one origin and shrink in width, so each later, narrower chip is drawn
    // over the left part of the earlier ones.
    drawPlate (g, { 16.0f, 12.0f, 300.0f, 26.0f }, "AVERAGE LEVEL");
    drawChip (g, { 16.0f, 48.0f, 420.0f, 40.0f }, "PASSES ACX", colours::meterGreen, colours::onGreen, 1.0f, 32.0f);
    drawChip (g, { 16.0f, 48.0f, 300.0f, 40.0f }, "2 TO FIX", colours::meterRed, colours::onRed, 1.0f, 32.0f);
    drawChip (g, { 16.0f, 48.0f, 190.0f, 40.0f }, "PLAYBACK ONLY", colours::well, colours::muted, 0.55f, 32.0f);

    // The marks are 24 wide and step 36, leaving a 12 px gap; the fifth ends at 16 + 4 × 36 + 24 =
    // 184.
    float x = 16.0f;
    for (const auto& [glyph, fill, ink] : { std::tuple { tick, colours::meterGreen, colours::onGreen },
                                            std::tuple { cross, colours::meterRed, colours::onRed },
                                            std::tuple { juce::String ("!"), colours::amberFill, colours::onAmber },
                                            std::tuple { dash, colours::well, colours::muted },
                                            std::tuple { juce::String ("3"), teal, colours::onTeal } })
    {
        drawMark (g, { x, 100.0f, 24.0f, 24.0f }, glyph, fill, ink);
        x += 36.0f;
    }
}

// The two pages are registered during static initialisation; add always returns true, so the bool
// only exists to run both calls.
const bool added = TolvaGallery::add ({ "drawing-dark", 440, 140, [] (juce::Graphics& g) { paintPieces (g, true); } })
                   && TolvaGallery::add ({ "drawing-light", 440, 140, [] (juce::Graphics& g) { paintPieces (g, false); } });
} // namespace
