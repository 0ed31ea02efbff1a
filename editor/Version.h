#pragma once

#include <juce_core/juce_core.h>

/** What the windows call the product, and its version as the build names it. */
namespace Tolva
{

/** The product's name: the window name, the settings' product key. */
inline const juce::String productName { "Tolva" };

/** The project's version ("0.1.0"), taken from the build, so that the windows never show
    a number of their own. */
juce::String version();

} // namespace Tolva
