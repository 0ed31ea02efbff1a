// End to end: the built VST3 and LV2 bundles in a real (JUCE) host, with a play head
// and the offline flag, no display and no sound server.
#include "HostTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace TolvaTest;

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

    // In the test process's own home folder, so that tests running side by side
    // never share it.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("chapter");
    juce::File file = folder.getChildFile ("chapter.wav");
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

class EndToEnd : public ::testing::TestWithParam<Format>
{
};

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
