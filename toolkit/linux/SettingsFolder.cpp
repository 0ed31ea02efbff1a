#include "toolkit/Settings.h"

// In place of the Application Support folder: the user's configuration folder
// (~/.config), rather than the new folder in the home directory that JUCE's
// properties files would make on this platform.
juce::File dacu::settings::userFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
