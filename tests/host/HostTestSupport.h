#pragma once

#include "processor/Pass.h"
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

/** What the end-to-end tests share: our built plugin by its identity, test audio, and
    the last export read from the plugin's state.
*/
namespace TolvaTest
{

using TolvaHost::HostedPlugin;
using Format = HostedPlugin::Format;

/** Our plugin as it was built: its bundle of that format, its name and its URI. */
HostedPlugin::Identity ours (Format format);

/** Loads our plugin; nothing, with a test failure saying why, when it cannot. */
std::unique_ptr<HostedPlugin> load (Format format, double sampleRate = 48000.0);

/** The format's name as a test name shows it. */
std::string formatName (const ::testing::TestParamInfo<Format>& info);

/** Runs a command line; its standard output and error, or nothing when it fails. */
std::optional<juce::String> run (const juce::StringArray& command);

/** Repeatable white noise at about -6 dBFS. */
juce::AudioBuffer<float> noise (int channels, int samples, int seed);

/** Whether two buffers hold the same samples, bit for bit; where they first differ
    when not. */
::testing::AssertionResult bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

/** The last export that the plugin's state holds, once its own message thread has
    filed the pass (it polls every 33 ms); an empty pass if that takes over 5 s. */
Tolva::Pass lastExportOf (const HostedPlugin& plugin);

} // namespace TolvaTest
