#pragma once

#include <juce_core/juce_core.h>

/** The product's name as the plugin target gives it (JucePlugin_Name): the name of its
    window and the product part of its settings' keys ("theme.Tolva"), so stored settings
    follow the name hosts know it by. */
namespace Tolva
{
#ifndef JucePlugin_Name
#error "The editor is built with the plugin's compile definitions, which give its name"
#endif

inline const juce::String productName { JucePlugin_Name };
} // namespace Tolva
