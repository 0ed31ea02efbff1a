#include "toolkit/Properties.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    // The owners of the controls (this plugin's editor, and the maker's other plugins
    // sharing the toolkit) set these names: a renamed identifier would silently unstyle
    // every control, so each is checked against its text.
    TEST (Properties, EachNameIsTheTextOwnersSet)
    {
        const std::pair<const juce::Identifier&, const char*> names[] = {
            { dacu::properties::helpName, "dacuHelpName" },
            { dacu::properties::helpDescription, "dacuHelpDescription" },
            { dacu::properties::voiceStyle, "voiceStyle" },
            { dacu::properties::arcColour, "dacuArcColour" },
            { dacu::properties::warning, "dacuWarning" },
            { dacu::properties::subText, "dacuSubText" },
            { dacu::properties::bipolar, "dacuBipolar" },
            { dacu::properties::origin, "dacuOrigin" },
            { dacu::properties::glow, "dacuGlow" },
            { dacu::properties::glowColour, "dacuGlowColour" },
            { dacu::properties::heat, "dacuHeat" },
        };

        for (const auto& [identifier, text] : names)
            EXPECT_EQ (identifier.toString(), juce::String (text));
    }

} // namespace
} // namespace TolvaTest
