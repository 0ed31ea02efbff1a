#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace TolvaTools
{

/** Points HOME at a new, empty folder for as long as it lives, so that a test run or
    a tool never reads or writes the user's own files: JUCE and the toolkit find the
    settings folder (~/.config), and JUCE's LV2 hosting the user's plugins (~/.lv2),
    through HOME. XDG_CONFIG_HOME would take precedence over HOME, so it is unset.

    Make it first thing in main(), before JUCE starts and before any other thread
    exists (the environment is not thread-safe). On destruction the folder and all
    that was written in it are deleted and both variables get their old values back.
*/
class TemporaryHome
{
public:
    /** Makes the folder in the system's temporary folder, named `prefix` and six
        random characters. When it cannot be made, made() is false, the reason has
        been printed, and the environment is unchanged. */
    explicit TemporaryHome (const char* prefix);
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    bool made() const { return folder != juce::File(); }

    /** The home folder; a default juce::File when none could be made. */
    const juce::File& path() const { return folder; }

private:
    juce::File folder;
    std::optional<std::string> oldHome, oldConfigHome;
};

} // namespace TolvaTools
