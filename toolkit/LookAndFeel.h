#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dacu
{

/** The toolkit's dark base look: window and menu colours of dacu::colours, Inter as
    the default typeface, pill buttons, a bar slider, a styled slider text box and a
    flat arc knob. Controls are styled per instance through component properties that
    their owner sets ("dacuWarning", "dacuArcColour" and the knob's "dacu…" settings);
    a missing property means the default. Message thread only. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    /** The pill: warning, toggled (accent) or plain; the colour argument is not used. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                               bool over, bool down) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down) override;

    /** Draws the bar styles (an outline that lights under the pointer; the value is
        shown by the text box only) and hands every other style to LookAndFeel_V4. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** The flat arc knob with its value printed in the middle. Slider properties:
        "dacuBipolar" (the arc starts at 0), "dacuOrigin" (the arc's start value),
        "dacuGlow" (0..1), "dacuGlowColour", "dacuHeat" (colour by distance from the
        origin), "dacuArcColour", "dacuSubText" (a second, smaller line). A knob too
        small to have a positive radius draws nothing. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    /** An area shrunk by half a pixel on every side (never below empty), so that the
        1 px strokes of the looks land on whole pixels. */
    static juce::Rectangle<float> strokeBounds (juce::Rectangle<int> area);
};

} // namespace dacu
