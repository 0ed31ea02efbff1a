// Any bytes as the settings file "Window.settings" holds them: the values the plugin
// reads back from it (zoom of each window, theme, sibling-plugin switch) must come
// out without a fault, and a zoom must be a number a window can take its size from.
// The files go to a temporary home folder, never the user's own.

#include "Check.h"
#include "ScratchFolder.h"

#include "toolkit/Settings.h"

#include <cmath>
#include <cstdint>

namespace
{
juce::File windowFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setenv ("HOME", scratchFolder().getFullPathName().toRawUTF8(), 1);
    windowFile = dacu::settings::open ("Window")->getFile();
    check (windowFile.isAChildOf (scratchFolder()), "settings stay in the temporary home folder");
    windowFile.getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace settings = dacu::settings;

    if (! windowFile.replaceWithData (data, size))
        return 0;

    const auto file = settings::open ("Window");

    for (const auto* window : { "Tolva", "Tolva app" })
    {
        const auto zoom = settings::zoomFor (*file, window, 1.0);
        check (std::isfinite (zoom), "a zoom is a finite number");
    }

    // The editor takes any theme other than these two as dark.
    const auto theme = settings::textFor (*file, "Tolva", "theme", "dark");
    (void) (theme == "light" || theme == "auto");

    (void) settings::flagFor (*file, "Tolva", "showOxbel", true);
    return 0;
}
