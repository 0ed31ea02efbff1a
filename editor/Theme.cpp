/*
 * Converts the theme choice to and from its stored text and to a palette; unknown text and unknown
 * choices fall back to dark.
 */
#include "editor/Theme.h"

namespace Tolva::theme
{

int fromSetting (const juce::String& text)
{
    if (text == "light")
        return lightTheme;

    if (text == "auto")
        return systemTheme;

    return darkTheme;
}

juce::String setting (int choice)
{
    return choice == lightTheme ? "light" : choice == systemTheme ? "auto"
                                                                  : "dark";
}

bool isDark (int choice, bool desktopDark)
{
    return choice == systemTheme ? desktopDark : choice != lightTheme;
}

} // namespace Tolva::theme
