// The level map inside a real editor, fed by a real file batch: a file measured in the
// files view shows its map, and a part dragged across it is measured and shown.
#include "editor/MapGeometry.h"
#include "editor/Palette.h"

#include "MapMeterFixtures.h"
#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    namespace geometry = Tolva::mapGeometry;

    constexpr double rate = 44100.0;

    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, 1, 16, {}, 0));

        if (writer != nullptr)
        {
            stream.release(); // the writer owns it now
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }
    }

    /** 12 s of a 16-bit mono WAV: 1 s of quiet noise, 10 s of a tone at about -20 dB RMS
        broken every second, 1 s of quiet noise. */
    juce::File writeChapter (const juce::File& file)
    {
        juce::AudioBuffer<float> audio (1, (int) (12.0 * rate));
        juce::Random random (7);

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto t = i / rate;
            const auto voiced = t >= 1.0 && t < 11.0 && std::fmod (t, 1.0) < 0.8;
            const auto tone = voiced ? 0.14 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t) : 0.0;
            audio.setSample (0, i, (float) (tone + 0.0004 * (random.nextFloat() - 0.5f)));
        }

        writeWav (file, audio);
        return file;
    }

    TEST (MapInEditor, AMeasuredFileShowsItsMapAndAPartDraggedAcrossItIsChecked)
    {
        const auto file = writeChapter (juce::File ("~").getChildFile ("map-in-editor.wav"));

        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);
        auto& map = access.map();

        processor.batch.add ({ file.getFullPathName() });
        access.showFiles (processor.batch.get(), 0);

        const auto measured = [&] {
            access.tick();
            return map.map != nullptr;
        };

        ASSERT_TRUE (runMessagesUntil (20000, measured));
        EXPECT_TRUE (map.files);
        EXPECT_TRUE (geometry::isDrawn (map.map.get(), map.reading));
        EXPECT_NEAR (map.reading.seconds, 12.0f, 0.01f);

        paint (map);
        const auto D = geometry::duration (map.map.get(), map.reading);
        const auto x = [&] (double t) { return geometry::xAt (t, map.plot, D); };

        // A drag from 2 s to past the end: the part ends with the file.
        drag (map, x (2.0), x (D) + 40.0f);
        EXPECT_TRUE (map.partBusy);
        EXPECT_NEAR (map.partFrom, 2.0f, 0.05f);
        EXPECT_FLOAT_EQ (map.partTo, map.reading.seconds);

        const auto partDone = [&] {
            access.tick();
            const auto entries = processor.batch.get();
            return ! entries.empty() && entries[0].partState == Tolva::FileBatch::done && ! map.partBusy;
        };

        ASSERT_TRUE (runMessagesUntil (20000, partDone));
        const auto entry = processor.batch.get()[0];
        EXPECT_NEAR (entry.part.reading.seconds, 10.0f, 0.05f);
        EXPECT_NEAR (map.partFrom, 2.0f, 0.05f);
        EXPECT_NEAR (map.partTo, 12.0f, 0.01f);

        // The map keeps showing the whole file, with the part over it.
        EXPECT_NEAR (map.reading.seconds, 12.0f, 0.01f);
        paint (map);
        EXPECT_FALSE (map.wholeButton.isEmpty());
    }

    TEST (MapInEditor, AFileWithNoMapSaysWhyNotThatItIsStillToBeChecked)
    {
        const auto folder = juce::File ("~").getChildFile ("map-in-editor-empty");
        folder.createDirectory();

        // 50 ms of a tone: measured, but shorter than the map's first bin.
        juce::AudioBuffer<float> blip (1, (int) (0.05 * rate));
        for (int i = 0; i < blip.getNumSamples(); ++i)
            blip.setSample (0, i, 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate));
        writeWav (folder.getChildFile ("1 blip.wav"), blip);

        // Text under a WAV's name: no reader takes it.
        folder.getChildFile ("2 notes.wav").replaceWithText ("not audio at all");

        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);
        auto& map = access.map();

        processor.batch.add ({ folder.getChildFile ("1 blip.wav").getFullPathName(), folder.getChildFile ("2 notes.wav").getFullPathName() });
        access.showFiles (processor.batch.get(), 0);

        const auto settled = [&] {
            access.tick();
            const auto& e = access.entries();
            return e.size() == 2 && e[0].state == Tolva::FileBatch::done && e[1].state == Tolva::FileBatch::failed;
        };

        ASSERT_TRUE (runMessagesUntil (20000, settled));

        const auto says = [&map] { return geometry::emptyText (map.measuringSeconds, map.files, map.unreadable, map.map.get(), map.reading); };

        ASSERT_FALSE (geometry::isDrawn (map.map.get(), map.reading));
        EXPECT_EQ (says(), "Too short to draw: the map needs at least a tenth of a second.");

        access.next().onClick();
        EXPECT_EQ (access.fileIndex(), 1);
        EXPECT_EQ (says(), "Couldn't read this file, so there's no level to draw.");

        folder.deleteRecursively();
    }
} // namespace
} // namespace TolvaTest
