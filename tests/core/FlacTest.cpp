#include "Fixtures.h"
#include "core/Flac.h"
#include "core/MeasureFile.h"
#include "core/Formats.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    struct FlacFrame
    {
        size_t offset = 0;
        size_t bytes = 0;
        juce::int64 samples = 0;
    };

    /** The frames of a FLAC file as the reference decoder's analysis lists them. */
    std::vector<FlacFrame> analyse (const juce::File& flac)
    {
        const auto analysis = flac.getSiblingFile (flac.getFileNameWithoutExtension() + ".ana");
        run ({ "flac", "--silent", "--analyze", "-f", "-o", analysis.getFullPathName(), flac.getFullPathName() });

        std::vector<FlacFrame> frames;
        juce::StringArray lines;
        lines.addLines (analysis.loadFileAsString());

        for (const auto& line : lines)
        {
            if (! line.startsWith ("frame="))
                continue;

            const auto field = [&line] (const char* name) { return line.fromFirstOccurrenceOf (juce::String ("\t") + name + "=", false, false).upToFirstOccurrenceOf ("\t", false, false).getLargeIntValue(); };

            frames.push_back ({ (size_t) field ("offset"), (size_t) field ("bits") / 8, field ("blocksize") });
        }

        return frames;
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    juce::int64 wholeSamples (const juce::MemoryBlock& data, size_t size)
    {
        return Tolva::Flac::wholeSamples (static_cast<const unsigned char*> (data.getData()), size);
    }

    TEST (Flac, WholeSamplesEndAtTheLastWholeFrame)
    {
        TempFolder temp;
        const auto path = [&temp] (const juce::String& name) { return temp.file (name).getFullPathName(); };

        // How each header field is coded depends on the rate, block size, channels and sample
        // size; two encoders; long enough that the frames at the end are found without walking
        // the file; a file of one short frame.
        struct Source
        {
            const char* name;
            int channels, rate, bits;
            juce::int64 length;
            juce::StringArray flacOptions; // "ffmpeg" encodes with FFmpeg instead
        };
        const Source sources[] = {
            { "long.flac", 2, 44100, 16, 60 * 44100, {} },
            { "ffmpeg.flac", 1, 48000, 24, 5 * 48000 + 11, { "ffmpeg" } },
            { "small-blocks.flac", 1, 48000, 24, 5 * 48000 + 11, { "--blocksize=1152" } },
            { "one.flac", 2, 44100, 16, 1000, {} },
            { "odd-rate.flac", 6, 11025, 8, 20000, { "-8", "--blocksize=192" } },
            { "tens-of-hz.flac", 1, 37800, 16, 70000, { "-0", "--blocksize=65535" } },
            { "high-rate.flac", 2, 192000, 24, 200000, { "--blocksize=16384" } },
        };

        for (const auto& [name, channels, rate, bits, length, flacOptions] : sources)
        {
            const auto wav = temp.file (juce::String (name) + ".wav");
            writeWav (wav, music (channels, length, rate), rate, bits);

            if (flacOptions[0] == "ffmpeg")
            {
                run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", wav.getFullPathName(), "-c:a", "flac", "-sample_fmt", "s32", path (name) });
            }
            else
            {
                juce::StringArray encode { "flac", "--silent", "--lax", "-o", path (name) };
                encode.addArray (flacOptions);
                encode.add (wav.getFullPathName());
                run (encode);
            }

            const auto file = temp.file (name);
            const auto frames = analyse (file);
            ASSERT_FALSE (frames.empty()) << name;
            auto data = bytesOf (file);

            juce::int64 total = 0;
            for (const auto& frame : frames)
                total += frame.samples;

            EXPECT_EQ (Tolva::Flac::wholeSamplesOfFile (file), total) << name;

            // Cuts at the start of a frame and a little way into it keep the frames before it;
            // a cut frame's checksum only closes by chance, so the cuts stay short of that.
            juce::int64 before = 0;

            for (size_t k = 0; k < frames.size(); ++k)
            {
                if (k < 3 || k + 3 > frames.size() || k % 97 == 0)
                {
                    EXPECT_EQ (wholeSamples (data, frames[k].offset), before) << name << " cut at frame " << k;
                    EXPECT_EQ (wholeSamples (data, frames[k].offset + std::min<size_t> (24, frames[k].bytes - 1)), before) << name << " cut in frame " << k;
                }

                before += frames[k].samples;
            }

            // A cut inside the metadata holds no frame; one inside the stream header can't be told.
            EXPECT_EQ (wholeSamples (data, frames[0].offset - 1), 0) << name;
            EXPECT_EQ (wholeSamples (data, 30), -1) << name;

            // Tags after the last frame leave the file whole.
            const char tag[128] = { 'T', 'A', 'G', 'a', 'b', 'c' };
            data.append (tag, sizeof (tag));
            EXPECT_EQ (wholeSamples (data, data.getSize()), total) << name << " with a tag";
        }

        // An ID3v2 tag before the stream, and a copy of the first frame's header after the last
        // frame (the start of another stream): still whole.
        const auto frames = analyse (temp.file ("small-blocks.flac"));
        const auto flac = bytesOf (temp.file ("small-blocks.flac"));
        juce::MemoryBlock tagged;
        const unsigned char id3[10 + 20] = { 'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20 };
        tagged.append (id3, sizeof (id3));
        tagged.append (flac.getData(), flac.getSize());
        tagged.append (static_cast<const char*> (flac.getData()) + frames[0].offset, 16);

        juce::int64 total = 0;
        for (const auto& frame : frames)
            total += frame.samples;

        EXPECT_EQ (wholeSamples (tagged, tagged.getSize()), total);
        EXPECT_EQ (wholeSamples (tagged, sizeof (id3) + frames[5].offset + 24), 5 * 1152);

        // Not FLAC, or a header that doesn't know the length: can't tell.
        juce::MemoryBlock unknownLength (flac);
        auto* info = static_cast<unsigned char*> (unknownLength.getData()) + 4 + 4; // after "fLaC" and the block header
        info[13] &= 0xf0;
        std::fill (info + 14, info + 18, 0);
        EXPECT_EQ (wholeSamples (unknownLength, unknownLength.getSize()), -1);
        EXPECT_EQ (Tolva::Flac::wholeSamplesOfFile (temp.file ("one.flac.wav")), -1);
    }

    TEST (Flac, FileCutInsideItsAudioFailsToReadPastTheCut)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (2, 8 * 44100, 44100.0), 44100.0, 16);
        const auto whole = temp.file ("whole.flac");
        run ({ "flac", "--silent", "-o", whole.getFullPathName(), wav.getFullPathName() });

        // Cut 20 bytes into the frame that holds the sample at 5 s.
        const auto frames = analyse (whole);
        juce::int64 held = 0;
        size_t frame = 0;
        while (held + frames[frame].samples <= 5 * 44100)
            held += frames[frame++].samples;

        const auto data = bytesOf (whole);
        const auto cut = temp.file ("cut.flac");
        cut.replaceWithData (data.getData(), frames[frame].offset + 20);

        auto reader = Tolva::openReader (cut);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 8 * 44100);
        juce::AudioBuffer<float> buffer (2, 4096);
        EXPECT_TRUE (reader->read (&buffer, 0, 4096, held - 4096, true, true));
        EXPECT_FALSE (reader->read (&buffer, 0, 4096, held - 4095, true, true));

        const auto keepGoing = [] (float) { return true; };
        const auto all = Tolva::measureFile (cut, keepGoing, 0.0, -1.0);
        EXPECT_EQ (all.error, "This FLAC file is damaged or cut short.");
        EXPECT_EQ (all.facts.sampleRate, 44100.0f);

        // What lies before the cut still measures, and as the whole file does.
        const auto part = Tolva::measureFile (cut, keepGoing, 0.0, 4.0);
        EXPECT_TRUE (part.error.isEmpty()) << part.error;
        expectSameReading (part.reading, Tolva::measureFile (whole, keepGoing, 0.0, 4.0).reading, "part before the cut");
    }

} // namespace
} // namespace TolvaTest
