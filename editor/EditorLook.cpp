/*
 * Draws the editor's controls. The nested Look supplies button backgrounds, button text and popup
 * menus. In the dark theme it hands backgrounds to quarn::LookAndFeel. In the light theme it draws
 * a round form for buttons without a voice-style property and a rounded segment for those with
 * one. Disabled buttons dim their background and their text by the same opacity. The About, View
 * and Oxbel switch buttons paint themselves. The advice viewport forwards any change of its
 * visible area to onScrolled. showSizeMenu builds the zoom menu from zoom::sizeMenu, draws it with
 * the same Look and applies a choice to the enclosing TolvaWindow.
 */
#include "editor/TolvaEditor.h"

#include "editor/Palette.h"
#include "editor/Platform.h"
#include "editor/TolvaWindow.h"
#include "editor/Zoom.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Properties.h"

namespace
{
using namespace Tolva;

constexpr int regular = 0, semiBold = 2; // weights of quarn::style::fonts::printed

// Buttons' texts and the switch's label; menu items are a little larger.
constexpr float buttonTextSize = 13.44f;
constexpr float menuTextSize = 14.56f;
constexpr float segmentCorner = 1.6f;

// A disabled button keeps its form and its text, drawn at this opacity: still legible,
// plainly out of use (it takes no hover or press either, so nothing else shows it).
constexpr float disabledOpacity = 0.4f;

// Byte 0 is fully transparent and 255 opaque; the fills below stay well under a quarter.
juce::Colour alpha (juce::Colour colour, int byte)
{
    return colour.withAlpha ((juce::uint8) byte);
}

// This picks the light theme's form: a non-empty voice-style property gives the segment, and no
// style gives the round form.
bool hasStyle (const juce::Button& button)
{
    return button.getProperties()[dacu::properties::voiceStyle].toString().isNotEmpty();
}

// The tick of a ticked menu item, around (cx, cy).
void drawTick (juce::Graphics& g, float cx, float cy)
{
    juce::Path tick;
    tick.startNewSubPath (cx - 4.0f, cy);
    tick.lineTo (cx - 1.0f, cy + 3.0f);
    tick.lineTo (cx + 4.5f, cy - 3.5f);
    g.strokePath (tick, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

//==============================================================================
TolvaEditor::Look::Look() = default;
TolvaEditor::Look::~Look() = default;

void TolvaEditor::Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted, bool down)
{
    if (! button.isEnabled())
    {
        // Whatever the form and the theme, the whole background at once, so that an
        // outline and a fill dim together.
        g.beginTransparencyLayer (disabledOpacity);
        drawEnabledBackground (g, button, background, highlighted, down);
        g.endTransparencyLayer();
        return;
    }

    // An enabled button draws straight onto the context, with no layer.
    drawEnabledBackground (g, button, background, highlighted, down);
}

void TolvaEditor::Look::drawEnabledBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted, bool down)
{
    // The brand look is drawn for dark rooms; the light theme draws its own forms.
    if (colours::dark)
    {
        quarn::LookAndFeel::drawButtonBackground (g, button, background, highlighted, down);
        return;
    }

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto on = button.getToggleState();

    if (! hasStyle (button))
    {
        // The round form (the help strip's button).
        const juce::Rectangle<float> r (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f));

        // The fill strengthens step by step: off and idle draws none, off with hover or press
        // 0x0D, on 0x14, on with hover 0x1F, on and pressed 0x29.
        const auto fill = on ? (down ? 0x29 : highlighted ? 0x1F
                                                          : 0x14)
                             : (highlighted || down ? 0x0D : 0x00);
        g.setColour (alpha (colours::text, fill));
        g.fillEllipse (r);

        // A ticked button gets a strong text-coloured ring, a hovered one the muted colour, and
        // otherwise a slightly darkened panel edge.
        g.setColour (on ? alpha (colours::text, 0x8C) : highlighted ? colours::muted
                                                                    : colours::panelEdge.darker (0.2f));
        g.drawEllipse (r, 1.0f);
        return;
    }

    // The segment form, for text buttons and view tabs.
    const juce::Rectangle<float> r (3.5f, 3.5f, std::max (std::max (w - 6.0f, 0.0f) - 1.0f, 0.0f),
                                    std::max (std::max (h - 6.0f, 0.0f) - 1.0f, 0.0f));

    // Only a ticked segment is tinted, using the colour quarn::style::colourOf gives for this
    // button with teal passed in. An unticked one gets a faint black wash on hover or press.
    if (on)
        g.setColour (alpha (quarn::style::colourOf (button, teal), highlighted ? 0x3D : 0x2E));
    else
        g.setColour (alpha (juce::Colours::black, highlighted || down ? 0x0F : 0x00));

    g.fillRoundedRectangle (r, segmentCorner);
}

void TolvaEditor::Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setFont (quarn::style::fonts::printed (buttonTextSize, semiBold));

    // A ticked button's text is white in the dark theme and the text colour in the light one. An
    // unticked one brightens from muted to text on hover.
    auto ink = button.getToggleState() ? (colours::dark ? juce::Colours::white : colours::text)
                                       : (highlighted ? colours::text : colours::muted);

    // This matches the 0.4 applied to the background, so a disabled button's text and form fade
    // together.
    if (! button.isEnabled())
        ink = ink.withMultipliedAlpha (disabledOpacity);

    g.setColour (ink);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void TolvaEditor::Look::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (colours::panel);
    g.setColour (colours::dark ? colours::panelEdge.brighter (0.35f) : colours::panelEdge.darker (0.1f));
    g.drawRect (0, 0, width, height, 1);
}

void TolvaEditor::Look::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable*, const juce::Colour*)
{
    const auto height = std::max (area.getHeight(), 0);

    if (isSeparator)
    {
        g.setColour (colours::panelEdge);
        // The separator is a 1 px line, 10 px in from each side and centred. For an item 9 high it
        // lands at y + 4.
        g.fillRect (area.getX() + 10, area.getY() + (height - 1) / 2, area.getWidth() - 20, 1);
        return;
    }

    // Inactive items never highlight, so the disabled hint line in the size menu stays flat.
    if (isActive && isHighlighted)
    {
        g.setColour (alpha (colours::dark ? juce::Colours::white : juce::Colours::black, 0x14));
        g.fillRoundedRectangle ({ (float) area.getX() + 4.0f, (float) area.getY() + 1.0f,
                                  (float) std::max (area.getWidth() - 8, 0), (float) std::max (area.getHeight() - 2, 0) },
                                segmentCorner);
    }

    const auto ink = isActive ? colours::text : colours::faint;
    // The tick column is at most 16 px. For an item 220 wide: 220 − 24 = 196, so tickColumn = 16
    // and rest = 180. The text starts at x + 32 and is 176 wide.
    const auto tickColumn = std::min (std::max (area.getWidth() - 24, 0), 16);
    const auto rest = std::max (area.getWidth() - 24, 0) - tickColumn;

    g.setColour (ink);

    // The tick is centred in the tick column, which begins 12 px in: x + 20 for a full column.
    if (isTicked)
        drawTick (g, (float) area.getX() + 12.0f + (float) tickColumn / 2.0f, (float) area.getY() + (float) height / 2.0f);

    g.setFont (quarn::style::fonts::printed (menuTextSize, regular));
    // Clamping rest to at least 4 keeps the text width from going negative on very narrow items.
    g.drawText (text, area.getX() + tickColumn + 16, area.getY(), std::max (rest, 4) - 4, height, juce::Justification::centredLeft, true);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (colours::muted);
        g.drawText (shortcutKeyText, area.getX() + tickColumn + 12, area.getY(), rest, height, juce::Justification::centredRight, true);
    }
}

//==============================================================================
TolvaEditor::InfoButton::InfoButton()
    : juce::Button ("About")
{
}
TolvaEditor::InfoButton::~InfoButton() = default;

void TolvaEditor::InfoButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // A 20.8 px ring, its stroke on the half pixel; on the 24 px button it sits 1.6 px in.
    const juce::Rectangle<float> r ((float) (getWidth() - 22) / 2.0f + 0.6f, (float) (getHeight() - 22) / 2.0f + 0.6f, 20.8f, 20.8f);

    g.setColour (highlighted ? colours::text : colours::muted);
    g.drawEllipse (r, 1.2f);
    g.setFont (quarn::style::fonts::printed (buttonTextSize, semiBold));
    g.drawText ("i", r, juce::Justification::centred, false);
}

TolvaEditor::ViewButton::ViewButton()
    : juce::Button ("View")
{
}
TolvaEditor::ViewButton::~ViewButton() = default;

void TolvaEditor::ViewButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // On a 24 px button the ring starts at 2 + 0.6 = 2.6. The 12.8 px disc inset 3 px on each side
    // fills the ring's 18.8 exactly.
    const juce::Rectangle<float> r ((float) (getWidth() - 20) / 2.0f + 0.6f, (float) (getHeight() - 20) / 2.0f + 0.6f, 18.8f, 18.8f);

    g.setColour (highlighted ? colours::text : colours::muted);
    g.drawEllipse (r, 1.2f);

    // The right half of a disc inside the ring: light and dark.
    juce::Path half;
    // JUCE measures pie angles clockwise from twelve o'clock, so 0 to pi covers the right half.
    // The inner proportion 0 makes the segment solid.
    half.addPieSegment (r.getX() + 3.0f, r.getY() + 3.0f, 12.8f, 12.8f, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}

TolvaEditor::OxbelSwitch::OxbelSwitch()
    : juce::Button ("Oxbel Settings")
{
    // Each click flips the toggle state, which paintButton reads to place the knob and colour the
    // pill.
    setClickingTogglesState (true);
}

TolvaEditor::OxbelSwitch::~OxbelSwitch() = default;

void TolvaEditor::OxbelSwitch::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    constexpr float pillWidth = 30.0f, pillHeight = 16.0f, knob = 12.0f;
    constexpr float labelGap = 8.0f;

    const auto on = getToggleState();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The pill is centred in a slot at most 30 wide. At w = 140 it starts at x 0, and at w = 20 it
    // starts at −5.
    const auto slotWidth = std::min (w, pillWidth);

    const juce::Rectangle<float> pill ((slotWidth - pillWidth) / 2.0f, (h - pillHeight) / 2.0f, pillWidth, pillHeight);
    g.setColour (on ? colours::switchOn : colours::track);
    g.fillRoundedRectangle (pill, pillHeight / 2.0f);

    // Each knob centre is half the pill's height from one end, so the 12 px knob keeps 2 px clear
    // of the pill's rim. Off sits at x + 8, on at x + 22.
    const auto knobX = on ? pill.getX() + pillWidth - pillHeight / 2.0f : pill.getX() + pillHeight / 2.0f;
    g.setColour (on ? tealLit : colours::muted);
    g.fillEllipse (juce::Rectangle<float> (knob, knob).withCentre ({ knobX, pill.getY() + pillHeight / 2.0f }));

    // The gap shrinks when the button leaves no room. At w = 140 the label starts at 38 and is 102
    // wide.
    const auto gap = std::min (w - slotWidth, labelGap);
    g.setColour (on || highlighted ? colours::text : colours::muted);
    g.setFont (quarn::style::fonts::printed (buttonTextSize, semiBold));
    g.drawText ("Oxbel settings", juce::Rectangle<float> (slotWidth + gap, 0.0f, w - slotWidth - gap, h), juce::Justification::centredLeft, false);
}

TolvaEditor::AdviceViewport::AdviceViewport() = default;
TolvaEditor::AdviceViewport::~AdviceViewport() = default;

void TolvaEditor::AdviceViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (onScrolled)
        onScrolled();
}

//==============================================================================
void TolvaEditor::showSizeMenu()
{
    // With no enclosing TolvaWindow, no size is ticked and the limit passed is 1.0; a choice then
    // changes nothing, because the target is null.
    auto* window = findParentComponentOfClass<TolvaWindow>();
    const auto current = window != nullptr ? std::optional (window->zoom()) : std::nullopt;
    const auto limit = window != nullptr ? window->maxZoom() : 1.0;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);

    for (const auto& item : zoom::sizeMenu (current, limit))
    {
        menu.addItem (juce::String (item.percent) + "%", item.enabled, item.ticked,
                      [target = juce::Component::SafePointer<TolvaWindow> (window), z = item.percent / 100.0] {
                          if (target != nullptr)
                              target->setZoom (z);
                      });
    }

    const auto command = platform::commandKeyName();
    juce::PopupMenu::Item hint ("Bigger or smaller: " + command + " + and " + command + " " + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")));
    // Disabled and with id −1, the hint line only informs and cannot be chosen.
    hint.itemID = -1;
    hint.isEnabled = false;
    menu.addItem (std::move (hint));

    // The menu opens asynchronously, anchored to the zoom button and at least 220 wide.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&sizeButton).withMinimumWidth (220));
}
