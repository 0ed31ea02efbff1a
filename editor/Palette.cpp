#include "editor/Palette.h"

#include "editor/WindowLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tolva
{

namespace
{
    struct Entry
    {
        juce::Colour* colour;
        juce::uint32 dark;
        juce::uint32 light;
    };

    // The light meterAmber is the near-black of the light text, not an amber: amber
    // text is unreadable on the light panels. amberFill stays amber in both themes.
    const Entry entries[] = {
        { &colours::window, 0xFF0F1012, 0xFFE4E2DD },
        { &colours::frame, 0xFF1E1F24, 0xFFEFEDE9 },
        { &colours::panel, 0xFF222328, 0xFFFFFFFF },
        { &colours::panelEdge, 0xFF2E3036, 0xFFD5D2CB },
        { &colours::frameEdge, 0xFF2C2E34, 0xFFD0CDC6 },
        { &colours::well, 0xFF1A1B1F, 0xFFF6F5F2 },
        { &colours::track, 0xFF34363D, 0xFFCFCCC5 },
        { &colours::text, 0xFFE8E8EC, 0xFF17181B },
        { &colours::muted, 0xFFA6A8B0, 0xFF4A4D55 },
        { &colours::faint, 0xFF8A8C94, 0xFF62656D },
        { &colours::plate, 0xEBE9E5DC, 0xFF2A2B30 },
        { &colours::failing, 0xFFFFD9D9, 0xFFB91C1C },
        { &colours::meterGreen, 0xFF4ADE80, 0xFF137036 },
        { &colours::meterAmber, 0xFFF5A524, 0xFF17181B },
        { &colours::meterRed, 0xFFEF5B5B, 0xFFC62828 },
        { &colours::onTeal, 0xFF07201D, 0xFFFFFFFF },
        { &colours::onGreen, 0xFF0F1A12, 0xFFFFFFFF },
        { &colours::onAmber, 0xFF221703, 0xFF2A1A02 },
        { &colours::onRed, 0xFF1D0F0F, 0xFFFFFFFF },
        { &colours::selected, 0xB21D3B39, 0xFFD3ECE8 },
        { &colours::switchOn, 0xFF1D3B39, 0xFFBFE3DD },
        { &colours::tag, 0xD90B0C0E, 0xE6FFFFFF },
        { &colours::tip, 0xF20B0C0E, 0xF7FFFFFF },
        { &colours::tipEdge, 0xFF000000, 0xFFC9C6BF },
        { &colours::hoverLine, 0x40FFFFFF, 0x4C000000 },
        { &colours::shade, 0x99000000, 0x4C000000 },
        { &colours::engraveDark, 0x80000000, 0x1F000000 },
        { &colours::engraveLight, 0x0AFFFFFF, 0xB2FFFFFF },
        { &colours::ledOff, 0xFF26282E, 0xFFE2DFD9 },
        { &colours::ledOffZone, 0xFF1F3A2A, 0xFFCDE8D5 },
        { &colours::ledOffOver, 0xFF3A2226, 0xFFF3D2D2 },
        { &colours::ledLow, 0xFF3A8F63, 0xFF6FBF93 },
        { &colours::ledHot, 0xFFA3E635, 0xFF65A30D },
        { &colours::amberFill, 0xFFF5A524, 0xFFF5A524 },
        { &teal, 0xFF2DD4BF, 0xFF0F766E },
        { &tealLit, 0xFF5FE3D3, 0xFF0D9488 },
        { &adviceText, 0xFFC9CAD0, 0xFF2C2E33 },
    };

    // JUCE's default look draws the windows around the editors: the app window's title
    // bar and JUCE's own file choosers ("Add files...", the report's save dialog), which
    // are windows of their own. It is ours (with the toolkit's faces), its colours follow
    // the palette, and the windows already open are drawn again in them.
    void useWindowColours()
    {
        using namespace colours;
        WindowLook::installed().setColourScheme ({ window, frame, panel, panelEdge, text, muted, text, selected, text });

        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            desktop.getComponent (i)->repaint();
    }
} // namespace

void useColours (bool dark)
{
    colours::dark = dark;

    for (const auto& entry : entries)
        *entry.colour = juce::Colour (dark ? entry.dark : entry.light);

    useWindowColours();
}

} // namespace Tolva
