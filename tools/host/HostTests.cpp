// End to end: the built VST3 and LV2 bundles in a real (JUCE) host, with a play head
// and the offline flag and no sound server; their window on an X server when there is one.
#include "HostedPlugin.h"

#include "processor/SavedState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace juce
{
// JUCE's own loop step (what its modal loops run); public in all but the header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

using TolvaHost::HostedPlugin;
using Format = HostedPlugin::Format;

juce::File bundleOf (Format format)
{
    return juce::File (format == Format::vst3 ? TOLVA_VST3_BUNDLE : TOLVA_LV2_BUNDLE);
}

std::unique_ptr<HostedPlugin> load (Format format, double sampleRate = 48000.0)
{
    juce::String error;
    auto plugin = HostedPlugin::load (format, bundleOf (format), sampleRate, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** Runs a command line; its standard output and error, or nothing when it fails. */
std::optional<juce::String> run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return std::nullopt;

    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (60000) && process.getExitCode() == 0 ? std::optional (output) : std::nullopt;
}

/** A chapter made by sox: 8 s at 44.1 kHz of two different pink noises whose level
    swells and falls like speech, 24-bit. */
class Chapter
{
public:
    Chapter()
    {
        folder.createDirectory();
        const auto made = run ({ "sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "24", file.getFullPathName(),
                                 "synth", "8", "pinknoise", "pinknoise", "tremolo", "3", "70", "gain", "-16" });
        EXPECT_TRUE (made.has_value()) << "sox could not make the chapter";

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();

        if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor (file) })
        {
            audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
            reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
            sampleRate = reader->sampleRate;
        }
    }

    ~Chapter() { folder.deleteRecursively(); }

    /** A line of `sox stats` for the whole file: the first number after `label`. */
    double stat (const juce::String& label) const
    {
        const auto stats = run ({ "sox", file.getFullPathName(), "-n", "stats" });

        if (! stats)
            return std::nan ("");

        for (const auto& line : juce::StringArray::fromLines (*stats))
            if (line.startsWith (label))
                return line.fromFirstOccurrenceOf (label, false, false).trim().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();

        return std::nan ("");
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tolva-host", {});
    juce::File file = folder.getChildFile ("chapter.wav");
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

/** The last export that the plugin's state holds, once its own message thread has
    filed the pass (it polls every 33 ms); an empty pass if that takes over 5 s. */
Tolva::Pass lastExportOf (const HostedPlugin& plugin)
{
    for (int tries = 0; tries < 250; ++tries)
    {
        const auto state = plugin.pluginState();

        if (const auto pass = Tolva::SavedState::read (state.getData(), (int) state.getSize()))
            if (pass->reading.kind == Tolva::Reading::complete)
                return *pass;

        juce::Thread::sleep (20);
    }

    return {};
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

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (c, i), b.getReadPointer (c, i), sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << i << ": "
                                                     << a.getSample (c, i) << " for " << b.getSample (c, i);

    return ::testing::AssertionSuccess();
}

/** Runs the message loop for about ms milliseconds: JUCE's and the hosted plugin's
    windows are made and painted from it. */
void runMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
}

class EndToEnd : public ::testing::TestWithParam<Format>
{
};

std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}

TEST_P (EndToEnd, LoadsInStereoAndRefusesLayoutsItCannotMeter)
{
    using Set = juce::AudioChannelSet;
    const auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->instance().getName(), "Tolva");
    EXPECT_TRUE (plugin->supports (Set::stereo(), Set::stereo()));
    EXPECT_FALSE (plugin->supports (Set::mono(), Set::stereo()));
    EXPECT_FALSE (plugin->supports (Set::stereo(), Set::mono()));
    EXPECT_FALSE (plugin->supports (Set::create5point1(), Set::create5point1()));

    // VST3 negotiates its buses; an LV2 plugin has fixed ports (see the mono test).
    EXPECT_EQ (plugin->supports (Set::mono(), Set::mono()), GetParam() == Format::vst3);
}

TEST_P (EndToEnd, AudioComesOutBitIdenticalInRealTimeAndOffline)
{
    const auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto input = noise (2, 48000, 5);

    EXPECT_TRUE (bitIdentical (plugin->render (input, false), input)) << "real time";
    EXPECT_TRUE (bitIdentical (plugin->render (input, true, 441), input)) << "offline, odd blocks";
}

TEST_P (EndToEnd, AnOfflineBounceIsTheLastExportInTheStateAndSurvivesARestore)
{
    const Chapter chapter;
    ASSERT_EQ (chapter.audio.getNumChannels(), 2);
    ASSERT_EQ (chapter.audio.getNumSamples(), 8 * 44100);

    const auto plugin = load (GetParam(), chapter.sampleRate);
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (bitIdentical (plugin->render (chapter.audio, true), chapter.audio));

    const auto pass = lastExportOf (*plugin);
    ASSERT_EQ (pass.reading.kind, Tolva::Reading::complete) << "no export in the plugin's state";
    EXPECT_TRUE (pass.reading.finished);
    EXPECT_EQ (pass.reading.channels, 2);
    EXPECT_EQ (pass.reading.sampleRate, 44100.0f);
    EXPECT_EQ (pass.reading.startSeconds, 0.0f);
    ASSERT_NE (pass.map, nullptr);
    EXPECT_EQ (pass.map->binCount, 80);

    // sox measures the same file on its own: length to the millisecond, RMS over
    // every sample of both channels to a hundredth of a dB, as it prints them.
    EXPECT_NEAR (pass.reading.seconds, chapter.stat ("Length s"), 0.0005);
    EXPECT_NEAR (pass.reading.rms, chapter.stat ("RMS lev dB"), 0.0051);

    // A project reopened in a second instance gives the same state back.
    const auto second = load (GetParam(), chapter.sampleRate);
    ASSERT_NE (second, nullptr);
    second->restoreHostState (plugin->hostState());
    EXPECT_EQ (second->pluginState(), plugin->pluginState());
}

TEST_P (EndToEnd, ItsWindowOpensAtTheDesignSizeAndClosesOnARealXServer)
{
    // The window needs a display: scripts/test gives the run a virtual X server.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X display (DISPLAY is not set)";

    const auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->instance().hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->instance().createEditorIfNeeded());
    ASSERT_NE (window, nullptr);

    // As a host shows it: a window of its own on the desktop, which the plugin's view
    // is attached to once it is on screen.
    window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window->setVisible (true);
    runMessages (1000);

    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (window->getWidth(), 950) << "the plugin's view at 100 %";
    EXPECT_EQ (window->getHeight(), 800);

    window = nullptr;
    runMessages (200);
    EXPECT_EQ (plugin->instance().getActiveEditor(), nullptr);
}

TEST_P (EndToEnd, LoadingAndUnloadingTwiceCrashesNothing)
{
    for (int round = 0; round < 2; ++round)
    {
        auto plugin = load (GetParam());
        ASSERT_NE (plugin, nullptr);
        plugin->render (noise (2, 4800, round), true);
        plugin.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EndToEnd, ::testing::Values (Format::vst3, Format::lv2), formatName);

// Only VST3: an LV2 plugin has the fixed ports its manifest lists, and JUCE writes
// them for the default (stereo) layout.
TEST (EndToEndVst3, AMonoBounceIsMeasuredAsMono)
{
    const auto plugin = load (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->use (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));

    const auto input = noise (1, 48000, 6);
    EXPECT_TRUE (bitIdentical (plugin->render (input, true), input));

    const auto pass = lastExportOf (*plugin);
    EXPECT_EQ (pass.reading.kind, Tolva::Reading::complete);
    EXPECT_EQ (pass.reading.channels, 1);
    EXPECT_FLOAT_EQ (pass.reading.seconds, 1.0f);
}

TEST (EndToEndBoth, TheVst3AndTheLv2RunSideBySideInOneProcess)
{
    // Each carries its own copy of JUCE; hidden symbols keep the copies apart.
    const auto vst3 = load (Format::vst3);
    const auto lv2 = load (Format::lv2);
    ASSERT_TRUE (vst3 != nullptr && lv2 != nullptr);

    const auto input = noise (2, 24000, 7);
    EXPECT_TRUE (bitIdentical (vst3->render (input, true), input));
    EXPECT_TRUE (bitIdentical (lv2->render (input, true), input));
    EXPECT_FLOAT_EQ (lastExportOf (*vst3).reading.seconds, 0.5f);
    EXPECT_FLOAT_EQ (lastExportOf (*lv2).reading.seconds, 0.5f);
}

} // namespace
