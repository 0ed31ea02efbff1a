/*
 * Gives JUCE's standard controls the toolkit's dark look by overriding LookAndFeel_V4. The
 * constructor sets the window, label, menu and tooltip colours and the default typeface. Each draw
 * method reads properties that the control's owner set on it, such as the warning flag, and falls
 * back to the default style when they are absent. Buttons and bar sliders share strokeBounds, so
 * their 1 px outlines stay on whole pixels. Slider styles other than the bars go to the base class
 * unchanged; the rotary knob is drawn in RotaryKnob.cpp.
 */
#include "toolkit/LookAndFeel.h"

#include "toolkit/Colours.h"
#include "toolkit/Fonts.h"
#include "toolkit/Properties.h"

namespace dacu
{

// Colours set here are defaults for every component using this look; a component's own setColour
// still takes precedence.
LookAndFeel::LookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, colours::background);
    setColour (juce::Label::textColourId, colours::textPrimary);
    setColour (juce::PopupMenu::backgroundColourId, colours::panel);
    setColour (juce::PopupMenu::textColourId, colours::textPrimary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, colours::accent.withAlpha ((juce::uint8) 0x40));
    setColour (juce::TooltipWindow::backgroundColourId, colours::panel);
    setColour (juce::TooltipWindow::textColourId, colours::textPrimary);

    // Text drawn without an explicit font then uses the regular sans weight.
    setDefaultSansSerifTypeface (fonts::sansTypeface (fonts::regular));
}

LookAndFeel::~LookAndFeel() = default;

juce::Rectangle<float> LookAndFeel::strokeBounds (juce::Rectangle<int> area)
{
    // Offsetting by 0.5 centres a 1 px stroke on pixel centres, and shrinking by 1 keeps it inside
    // the area. For example, {0, 0, 40, 20} becomes {0.5, 0.5, 39, 19}, and a zero-width area
    // stays at 0 instead of going negative.
    return { (float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
             std::max ((float) area.getWidth() - 1.0f, 0.0f), std::max ((float) area.getHeight() - 1.0f, 0.0f) };
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool over, bool down)
{
    const auto r = strokeBounds (button.getLocalBounds());
    // A missing var converts to false, so a button without the property draws normally. Warning
    // outranks the toggle state for both the hue and whether the pill is lit.
    const auto warn = (bool) button.getProperties()[properties::warning];
    const auto lit = warn || button.getToggleState();
    const auto hue = warn ? colours::warning : colours::accent;

    juce::Colour fill, edge;

    if (lit)
    {
        // Fill alpha is 0.18 at rest, 0.24 under the pointer and 0.32 while pressed. Pressed is
        // tested first, so a held button under the pointer shows 0.32.
        fill = hue.withAlpha (down ? 0.32f : (over ? 0.24f : 0.18f));
        edge = hue;
    }
    else
    {
        // An unlit pill has no fill at rest, only a faint wash on hover or press; hovering also
        // lightens the outline.
        fill = colours::textPrimary.withAlpha (down ? 0.1f : (over ? 0.05f : 0.0f));
        edge = over ? colours::textMuted : colours::outline;
    }

    // A corner radius of half the height makes the ends fully round at any width.
    const auto corner = r.getHeight() / 2.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (edge);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Size follows the height but is capped at 12: a 24 px button gets about 10.1, and buttons 29
    // px or taller get 12.
    const auto size = std::min (0.42f * (float) button.getHeight(), 12.0f);
    g.setFont (fonts::sans (size, fonts::semiBold).withExtraKerningFactor (0.12f));

    // Same priority as the background, so the text colour matches the pill's hue.
    if ((bool) button.getProperties()[properties::warning])
        g.setColour (colours::warning.brighter (0.3f));
    else if (button.getToggleState())
        g.setColour (colours::accent.brighter (0.3f));
    else
        g.setColour (colours::textPrimary.withAlpha (0.7f));

    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto b = strokeBounds ({ x, y, width, height });
    const auto radius = b.getHeight() / 2.0f;
    // Only an enabled slider that is hovered or dragged gets the faint fill and lighter outline.
    const auto active = slider.isEnabled() && slider.isMouseOverOrDragging();

    g.setColour (active ? colours::textPrimary.withAlpha ((juce::uint8) 0x0F) : juce::Colours::transparentBlack);
    g.fillRoundedRectangle (b, radius);
    g.setColour (active ? colours::textMuted : colours::outline);
    g.drawRoundedRectangle (b, radius, 1.0f);
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base class builds the label; only its font and colours change here. The transparent
    // label colours let the value sit over the bar, and the TextEditor colours apply while the
    // value is being typed.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (fonts::sans (13.0f, fonts::regular));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, colours::textPrimary);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::backgroundColourId, colours::panel);
    label->setColour (juce::TextEditor::textColourId, colours::textPrimary);
    label->setColour (juce::TextEditor::highlightColourId, colours::accent.withAlpha (0.35f));
    label->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::focusedOutlineColourId, colours::accent);
    return label;
}

} // namespace dacu
