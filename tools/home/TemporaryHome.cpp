/*
 * Points HOME at a new folder made by mkdtemp and unsets XDG_CONFIG_HOME, keeping both old values.
 * On destruction the folder is deleted and both variables are put back. A variable that was unset
 * before is unset again, not set to an empty string.
 */
#include "tools/home/TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace TolvaTools
{

namespace
{
    std::optional<std::string> environment (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }
} // namespace

TemporaryHome::TemporaryHome (const char* prefix)
{
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path (error); // honours TMPDIR

    if (error)
        temporary = "/tmp";

    auto pattern = (temporary / (std::string (prefix) + "-XXXXXX")).string();

    // mkdtemp replaces the six X characters in place, so afterwards pattern holds the name of the
    // folder actually made.
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror (("Cannot make a temporary home folder " + pattern).c_str());
        return;
    }

    folder = juce::File (pattern);
    oldHome = environment ("HOME");
    oldConfigHome = environment ("XDG_CONFIG_HOME");
    setenv ("HOME", pattern.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    // When no folder was made the environment was never changed, so there is nothing to undo.
    if (! made())
        return;

    folder.deleteRecursively();
    restore ("HOME", oldHome);
    restore ("XDG_CONFIG_HOME", oldConfigHome);
}

} // namespace TolvaTools
