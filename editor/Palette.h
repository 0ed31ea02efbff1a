#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's palette: colour variables that hold either the dark or the light values,
    switched as a whole by useColours. Process-wide: every editor and panel open in the
    process draws with the same values, so a theme chosen in one reaches all of them.
    Until the first editor calls useColours every colour is transparent black.
    Message thread only: plain variables, written and read there. */
namespace Tolva
{
namespace colours
{
    inline bool dark = true; // the dark values are in use

    inline juce::Colour window, frame, panel, panelEdge, frameEdge, well, track;
    inline juce::Colour text, muted, faint, plate, failing;
    inline juce::Colour meterGreen, meterAmber, meterRed;
    inline juce::Colour onTeal, onGreen, onAmber, onRed;
    inline juce::Colour selected, switchOn, tag, tip, tipEdge, hoverLine, shade;
    inline juce::Colour engraveDark, engraveLight;
    inline juce::Colour ledOff, ledOffZone, ledOffOver, ledLow, ledHot;
    inline juce::Colour amberFill;
} // namespace colours

// Outside the palette's table, switched with it.
inline juce::Colour teal, tealLit, adviceText;

/** Sets colours::dark and every colour above to its dark or light value, and the colours
    of the windows around the editors (the app's title bar, the file choosers) to match;
    their look (WindowLook) becomes JUCE's default on the first call. */
void useColours (bool dark);

// The theme shared by every editor in the process [message thread].
inline int currentTheme = 0; // the theme last chosen in any editor: 0 dark, 1 light, 2 system
inline int themeChanges = 0; // +1 at every choice in the Appearance menu

} // namespace Tolva
