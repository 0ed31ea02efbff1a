/*
 * Draws the brand's buttons and popup menus on top of the toolkit look. Each button draw reads the
 * component's voiceStyle property as text and branches on it. Empty falls back to the toolkit pill
 * unless style::refined is set; "screen" draws a rounded key; any other text draws an inset
 * segment. drawButtonText makes the same three-way choice for its font and colour. The colour JUCE
 * passes in is used only by the toolkit fallback.
 */
#include "style/LookAndFeel.h"

#include "style/Colours.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"
#include "toolkit/Properties.h"

namespace quarn
{

namespace
{
    // The round button's face: a warm off-white at low alpha.
    constexpr juce::uint32 roundFace = 0xFFE9E5DC;

    // A missing property reads as a void var whose text is empty, so a button without voiceStyle
    // takes the default branch.
    juce::String voiceStyle (const juce::Component& c)
    {
        return c.getProperties()[dacu::properties::voiceStyle].toString();
    }
} // namespace

LookAndFeel::LookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, style::colours::window);
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                        bool over, bool down)
{
    const auto form = voiceStyle (button);
    const auto toggled = button.getToggleState();
    const auto r = strokeBounds (button.getLocalBounds());

    if (form.isEmpty())
    {
        if (! style::refined)
        {
            dacu::LookAndFeel::drawButtonBackground (g, button, colour, over, down);
            return;
        }

        // The fill alpha rises with interaction, and a toggled button starts where an untoggled
        // one peaks: untoggled and hovered gives 0.05, toggled and idle 0.1, toggled and pressed
        // 0.22.
        const auto alpha = toggled ? (down ? 0.22f : (over ? 0.16f : 0.1f))
                                   : (down ? 0.1f : (over ? 0.05f : 0.0f));
        g.setColour (juce::Colour (roundFace).withAlpha (alpha));
        g.fillEllipse (r);
        // A toggled ring is the face at alpha 0x8C, about 55 percent; an untoggled ring turns
        // muted grey only on hover.
        g.setColour (toggled ? juce::Colour (roundFace).withAlpha ((juce::uint8) 0x8C)
                             : (over ? style::colours::muted.colour() : style::colours::panelEdge.brighter (0.35f)));
        g.drawEllipse (r, 1.0f);
        return;
    }

    if (form == "screen")
    {
        constexpr auto corner = 2.4f;
        // Hovering brightens the key by 8 percent. A toggled key is filled with the button's
        // accent and drawn without an edge.
        const auto lift = over ? 0.08f : 0.0f;

        if (toggled)
        {
            g.setColour (style::colourOf (button, dacu::colours::accent).brighter (lift));
            g.fillRoundedRectangle (r, corner);
            return;
        }

        g.setColour (style::colours::well.brighter (lift));
        g.fillRoundedRectangle (r, corner);
        g.setColour (over ? style::colours::muted.colour() : style::colours::panelEdge.brighter (0.25f));
        g.drawRoundedRectangle (r, corner, 1.0f);
        return;
    }

    // The inset segment: 3 px in from every side, no edge.
    const auto w = std::max (button.getWidth() - 6, 0);
    const auto h = std::max (button.getHeight() - 6, 0);

    // A button 6 px or less in either dimension has no room for a segment and draws nothing.
    if (w == 0 || h == 0)
        return;

    const auto hot = over || down;
    // A toggled segment is the accent at alpha 0x38, or 0x47 when hovered or pressed. An untoggled
    // one is transparent, or a faint white wash when hot.
    const auto fill = toggled ? style::colourOf (button, dacu::colours::accent).withAlpha ((juce::uint8) (hot ? 0x47 : 0x38))
                              : juce::Colours::white.withAlpha ((juce::uint8) (hot ? 0x0F : 0x00));
    g.setColour (fill);
    // The half-pixel origin and the one pixel less in size keep the edges on pixel centres; for
    // example, a 40x20 button gives a 33x13 rectangle at (3.5, 3.5).
    g.fillRoundedRectangle (3.5f, 3.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0), 1.6f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    const auto form = voiceStyle (button);

    if (form.isEmpty())
    {
        dacu::LookAndFeel::drawButtonText (g, button, over, down);
        return;
    }

    // Both voiced forms draw text at about 11 px: Plex SemiBold (weight 2) in the refined look,
    // otherwise the toolkit mono.
    const auto font = style::refined ? style::fonts::printed (11.76f, 2) : dacu::fonts::mono (10.5f, true);
    g.setFont (font.withExtraKerningFactor (0.06f));

    // A toggled button sits on an accent fill, so its text turns near-black on the screen key and
    // white on the segment.
    if (button.getToggleState())
        g.setColour (form == "screen" ? juce::Colour (0xFF17181B) : juce::Colours::white);
    else
        g.setColour (over ? style::colours::text : style::colours::muted);

    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (style::colours::panel);
    g.setColour (style::colours::panelEdge.brighter (0.35f));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                     bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                     const juce::Colour* textColour)
{
    if (isSeparator)
    {
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 text, shortcutKeyText, icon, textColour);
        return;
    }

    // Only an enabled item highlights, so disabled rows never get the hover wash.
    const auto lit = isActive && isHighlighted;
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();

    if (lit)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRoundedRectangle (x + 4.0f, y + 1.0f, std::max (width - 8.0f, 0.0f), std::max (height - 2.0f, 0.0f), 1.6f);
    }

    // e is the row width less 24 px and m is the tick column, at most 16 px. For a 200 px row, e
    // is 176 and m is 16, so text starts 32 px in and is 156 px wide; if e - m is under 5, the
    // text width is 0.
    const auto e = std::max (0, area.getWidth() - 24);
    const auto m = std::min (e, 16); // the tick column
    const auto cy = y + height / 2.0f;

    g.setColour (lit ? juce::Colours::white : (isActive ? style::colours::text.colour() : style::colours::faint.colour()));

    if (isTicked)
    {
        const auto cx = x + 12.0f + (float) m / 2.0f;
        juce::Path tick;
        tick.startNewSubPath (cx - 4.0f, cy);
        tick.lineTo (cx - 1.0f, cy + 3.0f);
        tick.lineTo (cx + 4.5f, cy - 3.5f);
        g.strokePath (tick, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setFont (getPopupMenuFont());
    const auto textWidth = e - m < 5 ? 0 : e - m - 4;
    g.drawText (text, area.getX() + m + 16, area.getY(), textWidth, area.getHeight(), juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        const auto ax = x + width - 14.0f;
        juce::Path chevron;
        chevron.startNewSubPath (ax - 2.0f, cy - 4.0f);
        chevron.lineTo (ax + 2.0f, cy);
        chevron.lineTo (ax - 2.0f, cy + 4.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

} // namespace quarn
