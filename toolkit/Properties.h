#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component properties through which an owner styles a control and the looks read
    it back. Styling travels as properties, never as subclasses of the controls, so any
    JUCE component can carry it; a missing property means the default. */
namespace dacu::properties
{
// Hover help, shown by the help strip.
inline const juce::Identifier helpName { "dacuHelpName" };
inline const juce::Identifier helpDescription { "dacuHelpDescription" };

// A button's drawing form: "listen" (text button), "segment" (view tab), "screen"
// (screen key); without it a button is drawn round. Named by the house style, which
// predates the toolkit's prefix.
inline const juce::Identifier voiceStyle { "voiceStyle" };

// A control's accent colour: its 32 ARGB bits held as an int (so an opaque colour is negative).
inline const juce::Identifier arcColour { "dacuArcColour" };
// A button drawn in the warning colour.
inline const juce::Identifier warning { "dacuWarning" };

// Knob settings.
inline const juce::Identifier subText { "dacuSubText" };
inline const juce::Identifier bipolar { "dacuBipolar" };
inline const juce::Identifier origin { "dacuOrigin" };
inline const juce::Identifier glow { "dacuGlow" };
inline const juce::Identifier glowColour { "dacuGlowColour" };
inline const juce::Identifier heat { "dacuHeat" };

/** The colour a component's property holds (ARGB stored as an int), or fallback when
    the component has no such property. */
inline juce::Colour colourOf (const juce::Component& component, const juce::Identifier& property, juce::Colour fallback)
{
    const auto* value = component.getProperties().getVarPointer (property);
    return value != nullptr ? juce::Colour ((juce::uint32) (int) *value) : fallback;
}
} // namespace dacu::properties
