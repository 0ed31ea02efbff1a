#pragma once

#include "style/ShadowCache.h"
#include "toolkit/LookAndFeel.h"

namespace quarn
{

/** The brand look, on the toolkit's: a round button, a "screen" key and an inset
    segment chosen per button by its "voiceStyle" property (empty: round while
    quarn::style::refined is on, else the toolkit pill; "screen": the key; any other
    text: the segment), the brand's popup menus and a shadowed hardware knob. Accents
    come from "dacuArcColour". Keeps the process's shadow cache alive while it exists.
    Message thread only. */
class LookAndFeel : public dacu::LookAndFeel
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                               bool over, bool down) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    /** The shortcut text and the icon are not drawn. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The hardware knob: drop shadow, shaded body, pointer, tick scale and a value arc
        that glows with "dacuGlow". Reads "dacuBipolar", "dacuGlow" and
        "dacuArcColour". A knob too small to have a body draws nothing. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    juce::SharedResourcePointer<ShadowCache> shadows;
};

} // namespace quarn
