#pragma once

/** The version of this build: the project's version, which the plugin target passes to
    everything built with it (JucePlugin_VersionString). The one place the editor reads
    it from. */
namespace Tolva
{
#ifndef JucePlugin_VersionString
#error "The editor is built with the plugin's compile definitions, which give the version"
#endif

inline constexpr const char* version = JucePlugin_VersionString;
} // namespace Tolva
