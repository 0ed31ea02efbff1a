#include "toolkit/Settings.h"

#include <sys/stat.h>

// In place of the Application Support folder: the user's configuration folder
// (~/.config), rather than the new folder in the home directory that JUCE's
// properties files would make on this platform.
juce::File dacu::settings::userFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::int64 dacu::settings::modificationTime (const juce::File& file)
{
    struct stat info;

    if (file == juce::File() || stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;

    return (juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000;
}
