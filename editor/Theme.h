#pragma once

#include <juce_core/juce_core.h>

/** The appearance the user chooses (Dark, Light, or System, which follows the desktop),
    as stored in the settings and as it selects the palette. */
namespace Tolva::theme
{

enum Choice
{
    darkTheme = 0,
    lightTheme = 1,
    systemTheme = 2
};

/** The settings key, under the product name ("theme.Tolva"). */
inline const juce::String settingsFlag { "theme" };

/** The choice stored as text: "light" and "auto" (exactly so), anything else dark. */
int fromSetting (const juce::String& text);

/** The text stored for a choice: "dark", "light" or "auto". */
juce::String setting (int choice);

/** Whether a choice draws with the dark palette, the desktop being dark or not. */
bool isDark (int choice, bool desktopDark);

} // namespace Tolva::theme
