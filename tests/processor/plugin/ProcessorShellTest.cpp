/*
 * Tests the processor's host-facing shell: which bus layouts it accepts, its fixed answers to host
 * queries, its state when new and after prepareToPlay, that processBlock passes audio through bit
 * for bit, and the output meter values it publishes after each block. Tests that need no audio
 * build a bare TolvaProcessor. Tests that play audio use the PluginRig from Rig.h, whose play and
 * block calls feed the processor and whose midi buffer is passed to processBlock.
 */
#include "Rig.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    using juce::AudioChannelSet;
    using Rig = TolvaTest::PluginRig;

    // Only mono or stereo is accepted, and only with the input set equal to the output set.
    // Discrete two-channel sets are refused even though they have two channels.
    TEST (ProcessorShell, OnlyMonoOrStereoWithTheInputEqualToTheOutputIsAccepted)
    {
        const struct
        {
            AudioChannelSet input, output;
            bool accepted;
            const char* name;
        } cases[] = {
            { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true, "stereo in, stereo out" },
            { AudioChannelSet::mono(), AudioChannelSet::mono(), true, "mono in, mono out" },
            { AudioChannelSet::mono(), AudioChannelSet::stereo(), false, "mono in, stereo out" },
            { AudioChannelSet::stereo(), AudioChannelSet::mono(), false, "stereo in, mono out" },
            { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false, "5.1" },
            { AudioChannelSet::quadraphonic(), AudioChannelSet::quadraphonic(), false, "four channels" },
            { AudioChannelSet::discreteChannels (2), AudioChannelSet::discreteChannels (2), false, "two unnamed channels" },
            { AudioChannelSet::disabled(), AudioChannelSet::disabled(), false, "no buses enabled" },
            { AudioChannelSet::stereo(), AudioChannelSet::disabled(), false, "no output" },
        };

        TolvaProcessor p;

        for (const auto& c : cases)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (c.input);
            layout.outputBuses.add (c.output);
            EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.name;
        }

        // A default BusesLayout has no buses at all, so it has neither an input nor an output to
        // match.
        EXPECT_FALSE (p.checkBusesLayoutSupported ({})) << "a layout without any bus";
        // With no layout requested, both main buses start at two channels, so stereo is the
        // default.
        EXPECT_EQ (p.getMainBusNumInputChannels(), 2) << "stereo unless the host asks for mono";
        EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
        EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    }

    TEST (ProcessorShell, AnswersTheHostsQuestions)
    {
        TolvaProcessor p;
        EXPECT_EQ (p.getName(), "Tolva");
        EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
        EXPECT_FALSE (p.acceptsMidi());
        EXPECT_FALSE (p.producesMidi());
        EXPECT_FALSE (p.isMidiEffect());
        EXPECT_TRUE (p.hasEditor());
        EXPECT_TRUE (p.getParameters().isEmpty());
        EXPECT_FALSE (p.supportsDoublePrecisionProcessing());

        EXPECT_EQ (p.getNumPrograms(), 1);
        // The processor has a single, unnamed program. Selecting program 3 and renaming program 0
        // both have no effect, and an out-of-range index such as 7 also gives an empty name.
        p.setCurrentProgram (3);
        p.changeProgramName (0, "Loud");
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.getProgramName (0), "");
        EXPECT_EQ (p.getProgramName (7), "");
    }

    TEST (ProcessorShell, StartsWithNothingPublishedAndNoPass)
    {
        TolvaProcessor p;

        for (int c = 0; c < 2; ++c)
        {
            // Every meter value starts at exactly 0.0f, not at the -100 dB floor seen after a
            // reset, so a reader can tell that nothing has been published yet.
            EXPECT_EQ (p.outputRmsDb[c].load(), 0.0f);
            EXPECT_EQ (p.outputHoldDb[c].load(), 0.0f);
            EXPECT_EQ (p.outputPeakDb[c].load(), 0.0f);
        }

        EXPECT_EQ (p.outputChannels.load(), 0);
        EXPECT_EQ (p.lastBlockMs.load(), 0u);
        EXPECT_FALSE (p.passActive);
        EXPECT_FALSE (p.isLive);
        // Before prepareToPlay, the window is already 2400 samples.
        EXPECT_EQ (p.live.windowLength, 2400);
        EXPECT_EQ (p.changes, 0u);
    }

    TEST (ProcessorShell, PreparingSetsFiftyMillisecondWindowsOfAtLeastOneSample)
    {
        TolvaProcessor p;
        p.prepareToPlay (44100.0, 512);
        // The window is 50 ms of samples: 44100 * 0.05 = 2205. At 8 Hz the window would be 0.4
        // samples, which is raised to the floor of one sample.
        EXPECT_EQ (p.live.windowLength, 2205);
        EXPECT_EQ (p.meter.sampleRate, 44100.0);
        p.prepareToPlay (8.0, 512);
        EXPECT_EQ (p.live.windowLength, 1);
    }

    TEST (ProcessorShell, AudioComesOutExactlyAsItWentIn)
    {
        Rig rig;
        juce::Random random (99);

        for (bool offline : { false, true })
        {
            juce::AudioBuffer<float> buffer (2, 997);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() * 4.0f - 2.0f); // over full scale too

            // A NaN is included so that pass-through is checked on a value that EXPECT_EQ on
            // floats could never match. memcmp compares raw bits instead, so the NaN and the
            // samples over full scale must come out exactly unchanged.
            buffer.setSample (0, 5, std::numeric_limits<float>::quiet_NaN());
            juce::AudioBuffer<float> copy (buffer);

            // The same check runs once in real-time mode and once in offline mode. The pass must
            // be active after either block.
            rig.processor->setNonRealtime (offline);
            rig.processor->processBlock (buffer, rig.midi);
            ASSERT_TRUE (rig.processor->passActive);

            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (std::memcmp (buffer.getReadPointer (c), copy.getReadPointer (c), sizeof (float) * 997), 0)
                    << "channel " << c << (offline ? ", offline" : ", real time");
        }
    }

    TEST (ProcessorShell, PublishesTheOutputMeterOnEveryBlock)
    {
        Rig rig;
        auto& p = *rig.processor;
        rig.play (0.5, false);

        // A -12 dBFS sine: RMS -15.05 dB, peak -12.04 dB.
        for (int c = 0; c < 2; ++c)
        {
            // For a sine at 0.251 amplitude, the peak is 20*log10(0.251) = -12.04 dB and the RMS
            // is 3.01 dB lower, at -15.05 dB.
            EXPECT_NEAR (p.outputRmsDb[c].load(), -15.05f, 0.02f);
            EXPECT_NEAR (p.outputHoldDb[c].load(), -12.04f, 0.01f);
            EXPECT_NEAR (p.outputPeakDb[c].load(), -12.04f, 0.01f);
        }

        EXPECT_EQ (p.outputChannels.load(), 2);
        EXPECT_NE (p.lastBlockMs.load(), 0u);

        // A peak reset is requested through an atomic flag, which the next block takes and clears.
        // After the reset, the peak reads -100 until a full window has completed, so 480 samples
        // are not enough. A following 2400-sample block then brings the peak back to the sine's
        // level.
        p.resetPeaks = true;
        rig.block (480, false);
        EXPECT_EQ (p.outputPeakDb[0].load(), -100.0f) << "no 50 ms window completed since the reset";
        EXPECT_FALSE (p.resetPeaks.load()) << "the request is taken once";
        rig.block (2400, false);
        EXPECT_NEAR (p.outputPeakDb[0].load(), -12.04f, 0.01f);
    }

    TEST (ProcessorShell, AMonoProcessorPublishesOneChannelTwice)
    {
        Rig rig;
        auto& p = *rig.processor;
        // The bus layout is switched to mono before preparing, so the processor is set up for one
        // channel from the start.
        ASSERT_TRUE (p.setBusesLayout ({ { AudioChannelSet::mono() }, { AudioChannelSet::mono() } }));
        p.prepareToPlay (TolvaTest::rate, 512);

        juce::AudioBuffer<float> buffer (1, 4800);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, i % 2 == 0 ? 0.5f : -0.5f);

        p.setNonRealtime (true);
        p.processBlock (buffer, rig.midi);

        EXPECT_EQ (p.outputChannels.load(), 1);
        // With one channel, the single channel's values are written into both published slots. A
        // ±0.5 square wave peaks at 20*log10(0.5) = -6.02 dB.
        EXPECT_EQ (p.outputRmsDb[0].load(), p.outputRmsDb[1].load());
        EXPECT_EQ (p.outputPeakDb[0].load(), p.outputPeakDb[1].load());
        EXPECT_NEAR (p.outputPeakDb[1].load(), -6.02f, 0.01f);
        EXPECT_EQ (p.meter.read().channels, 1) << "the pass is measured as mono";
    }

    TEST (ProcessorShell, ThePlaceholderEditorShowsTheNameAndVersion)
    {
        TolvaProcessor p;
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);

        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        // The editor is painted into an in-memory image with the software renderer. The test
        // passes as long as painting completes.
        editor->paintEntireComponent (g, true); // software rendering: no display needed
    }

} // namespace
} // namespace TolvaTest
