/*
 * Shared helpers for the host tests. load turns the build's bundle macros into an identity for
 * HostedPlugin::load. run drives command-line tools, and noise and bitIdentical make and compare
 * test audio. lastExportOf polls the plugin's saved state until it parses as a complete reading.
 */
#include "HostTestSupport.h"

#include "processor/SavedState.h"

namespace TolvaTest
{

HostedPlugin::Identity ours (Format format)
{
    // Taken from the plugin's own build targets (see CMakeLists.txt).
    if (format == Format::vst3)
        return { format, juce::File (TOLVA_VST3_BUNDLE), TOLVA_PLUGIN_NAME, {} };

    // Only the LV2 identity carries a URI; the VST3 one leaves it empty and is matched by bundle
    // and name.
    return { format, juce::File (TOLVA_LV2_BUNDLE), TOLVA_PLUGIN_NAME, TOLVA_LV2_URI };
}

std::unique_ptr<HostedPlugin> load (Format format, double sampleRate)
{
    juce::String error;
    auto plugin = HostedPlugin::load (ours (format), sampleRate, error);
    // This uses EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions
    // returning void; callers assert on the null pointer themselves.
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}

std::optional<juce::String> run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    // Both streams are requested, so a report a tool prints on standard error comes back too; a
    // nonzero exit, or a run still going after 60 s, gives nothing.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return std::nullopt;

    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (60000) && process.getExitCode() == 0 ? std::optional (output) : std::nullopt;
}

juce::AudioBuffer<float> noise (int channels, int samples, int seed)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 1.2f - 0.6f);

    return buffer;
}

::testing::AssertionResult bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return ::testing::AssertionFailure() << a.getNumChannels() << "x" << a.getNumSamples() << " came out for "
                                             << b.getNumChannels() << "x" << b.getNumSamples();

    // memcmp rather than ==, so 0.0 against -0.0 counts as a difference and two NaNs with the same
    // bits count as equal.
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (c, i), b.getReadPointer (c, i), sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << i << ": "
                                                     << a.getSample (c, i) << " for " << b.getSample (c, i);

    return ::testing::AssertionSuccess();
}

Tolva::Pass lastExportOf (const HostedPlugin& plugin)
{
    for (int tries = 0; tries < 250; ++tries)
    {
        const auto state = plugin.pluginState();

        // The state is read again on each try, since it changes once the pass is filed; a state
        // that parses but holds no complete reading keeps the loop waiting.
        if (const auto pass = Tolva::SavedState::read (state.getData(), (int) state.getSize()))
            if (pass->reading.kind == Tolva::Reading::complete)
                return *pass;

        juce::Thread::sleep (20);
    }

    return {};
}

} // namespace TolvaTest
