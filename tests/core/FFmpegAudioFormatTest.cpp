#include "Fixtures.h"
#include "core/FFmpegAudioFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TolvaTest
{
namespace
{

    using Container = Tolva::FFmpegAudioFormat::Container;

    /** A file stream that records how it is repositioned, and can pretend the file ends early. */
    class WatchedStream final : public juce::InputStream
    {
    public:
        explicit WatchedStream (const juce::File& file)
            : inner (file)
        {
        }

        juce::int64 getTotalLength() override { return inner.getTotalLength(); }
        juce::int64 getPosition() override { return inner.getPosition(); }
        bool isExhausted() override { return getPosition() >= end(); }

        int read (void* dest, int bytes) override
        {
            const auto left = std::max<juce::int64> (0, end() - getPosition());
            return inner.read (dest, (int) std::min<juce::int64> (bytes, left));
        }

        bool setPosition (juce::int64 position) override
        {
            if (position < getPosition())
                ++backwardMoves;

            ++moves;
            return inner.setPosition (position);
        }

        int moves = 0, backwardMoves = 0;
        juce::int64 endsAt = -1; // when set, reads stop here

    private:
        juce::int64 end() { return endsAt >= 0 ? endsAt : getTotalLength(); }

        juce::FileInputStream inner;
    };

    struct Opened
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        WatchedStream* stream = nullptr; // owned by the reader
    };

    Opened open (const juce::File& file, Container container)
    {
        Tolva::FFmpegAudioFormat format (container);
        auto* stream = new WatchedStream (file);
        return { std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream, true)), stream };
    }

    class FFmpegAudioFormatTest : public ::testing::Test
    {
    protected:
        static constexpr juce::int64 sourceLength = 2 * 44100 + 333;

        void SetUp() override
        {
            writeWav (source, music (2, sourceLength, 44100.0), 44100.0, 16);
        }

        /** A longer source, for files larger than the reader's I/O buffer. */
        void lengthen()
        {
            writeWav (source, music (2, 12 * 44100, 44100.0), 44100.0, 16);
        }

        juce::File encode (const juce::String& name, juce::StringArray command)
        {
            const auto out = temp.file (name);
            command.set (command.indexOf ("IN"), source.getFullPathName());
            command.set (command.indexOf ("OUT"), out.getFullPathName());
            run (command);
            return out;
        }

        juce::File ffmpeg (const juce::String& name, const juce::StringArray& options)
        {
            juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-i", "IN" };
            command.addArray (options);
            command.add ("OUT");
            return encode (name, command);
        }

        TempFolder temp;
        const juce::File source = temp.file ("source.wav");
    };

    TEST_F (FFmpegAudioFormatTest, LengthIsTheDecodedLengthWithDelayAndPaddingRemoved)
    {
        struct Case
        {
            juce::File file;
            Container container;
            juce::int64 expected;
        };

        const auto tagged = encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" });
        const auto vbr = encode ("vbr.mp3", { "lame", "--quiet", "-V", "2", "IN", "OUT" });
        const auto bare = encode ("bare.mp3", { "lame", "--quiet", "-t", "-b", "128", "IN", "OUT" });
        const auto m4a = ffmpeg ("aac.m4a", { "-c:a", "aac", "-b:a", "128k" });
        const auto m4b = ffmpeg ("book.m4b", { "-c:a", "aac", "-b:a", "64k", "-f", "ipod" });
        const auto alac = ffmpeg ("alac.m4a", { "-c:a", "alac" });

        // An audiobook with chapter marks and a cover: only the audio is read.
        const auto cover = temp.file ("cover.png"), marks = temp.file ("marks.txt");
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "color=c=red:s=64x64:d=1", "-frames:v", "1", cover.getFullPathName() });
        marks.replaceWithText (";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
        const auto book = ffmpeg ("chapters.m4b", { "-i", cover.getFullPathName(), "-i", marks.getFullPathName(), "-map", "0:a", "-map", "1:v",
                                                    "-map_chapters", "2", "-c:a", "aac", "-c:v", "png", "-disposition:v", "attached_pic", "-f", "ipod" });

        // Chapters joined byte for byte, each with its ID3 tags and Info frame.
        const auto joined = temp.file ("joined.mp3");
        {
            const auto part = encode ("part.mp3", { "lame", "--quiet", "-b", "128", "--add-id3v2", "--tt", "Part", "IN", "OUT" });
            juce::FileOutputStream out (joined);
            for (int i = 0; i < 3; ++i)
                out.writeFromInputStream (*part.createInputStream(), -1);
        }

        const Case cases[] = {
            // The encoder's Info tag declares its delay and padding: the source comes back.
            { tagged, Container::mp3, sourceLength },
            { vbr, Container::mp3, sourceLength },
            // Without it nothing is declared, and every decoded sample counts, as ffmpeg counts them.
            { bare, Container::mp3, ffmpegStats (bare).samples },
            { joined, Container::mp3, ffmpegStats (joined).samples },
            // The edit list removes the AAC priming and says where the audio ends.
            { m4a, Container::mpeg4, ffprobeStream (m4a, "duration_ts") },
            { m4b, Container::mpeg4, ffprobeStream (m4b, "duration_ts") },
            { book, Container::mpeg4, ffprobeStream (book, "duration_ts") },
            { alac, Container::mpeg4, sourceLength },
        };

        for (const auto& c : cases)
        {
            const auto opened = open (c.file, c.container);
            ASSERT_NE (opened.reader, nullptr) << c.file.getFileName();
            EXPECT_EQ (opened.reader->lengthInSamples, c.expected) << c.file.getFileName();
            EXPECT_EQ (opened.reader->sampleRate, 44100.0) << c.file.getFileName();
            EXPECT_EQ (opened.reader->numChannels, 2u) << c.file.getFileName();
            EXPECT_TRUE (opened.reader->usesFloatingPointData);

            bool ok = false;
            const auto samples = readAll (*opened.reader, 16384, &ok);
            EXPECT_TRUE (ok) << c.file.getFileName() << ": every sample of the length decodes";
        }

        // Lossless audio in MPEG-4 comes back bit for bit (converted from integers).
        const auto opened = open (alac, Container::mpeg4);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> original (wav.createReaderFor (new juce::FileInputStream (source), true));
        EXPECT_EQ (readAll (*opened.reader), readAll (*original));
    }

    TEST_F (FFmpegAudioFormatTest, ReportsTheNativeRateAndEveryChannel)
    {
        const auto mono = ffmpeg ("mono.mp3", { "-ac", "1", "-ar", "22050", "-c:a", "libmp3lame", "-b:a", "64k" });
        const auto six = ffmpeg ("six.m4a", { "-af", "pan=5.1|c0=c0|c1=c1|c2=c0|c3=c1|c4=c0|c5=c1", "-c:a", "aac", "-ar", "48000" });

        const auto a = open (mono, Container::mp3);
        ASSERT_NE (a.reader, nullptr);
        EXPECT_EQ (a.reader->sampleRate, 22050.0);
        EXPECT_EQ (a.reader->numChannels, 1u);

        const auto b = open (six, Container::mpeg4);
        ASSERT_NE (b.reader, nullptr);
        EXPECT_EQ (b.reader->sampleRate, 48000.0);
        EXPECT_EQ (b.reader->numChannels, 6u);
        bool ok = false;
        const auto samples = readAll (*b.reader, 5000, &ok);
        EXPECT_TRUE (ok);
        EXPECT_GT (*std::max_element (samples[5].begin(), samples[5].end()), 0.1f) << "the sixth channel is decoded";
    }

    TEST_F (FFmpegAudioFormatTest, ReadsAnyPositionAsASequentialReadDoes)
    {
        // Noise substitution makes AAC decoders draw random noise, which no seek can repeat: off.
        const juce::File files[] = {
            encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" }),
            encode ("vbr.mp3", { "lame", "--quiet", "-t", "-V", "6", "IN", "OUT" }),
            ffmpeg ("aac.m4a", { "-c:a", "aac", "-aac_pns", "0" }),
            ffmpeg ("alac.m4a", { "-c:a", "alac" }),
        };

        for (const auto& file : files)
        {
            const auto container = file.hasFileExtension ("mp3") ? Container::mp3 : Container::mpeg4;
            const auto opened = open (file, container);
            ASSERT_NE (opened.reader, nullptr) << file.getFileName();
            auto& reader = *opened.reader;
            const auto reference = readAll (reader);
            const auto length = reader.lengthInSamples;

            // Backwards, forwards near and far, across frame edges and the end of the audio.
            const std::pair<juce::int64, int> reads[] = {
                { length / 2, 5000 },
                { 0, 1 },
                { 1, 1151 },
                { 1105, 47 },
                { 40000, 3 },
                { 40003, 20000 },
                { 70000, 100 },
                { 1152, 1 },
                { length - 1, 1 },
                { length - 7000, 6999 },
                { 20000, 1024 },
                { length - 50, 100 },
            };

            juce::AudioBuffer<float> buffer (2, 20000);

            for (const auto& [start, count] : reads)
            {
                buffer.clear();
                EXPECT_TRUE (reader.read (buffer.getArrayOfWritePointers(), 2, start, count)) << file.getFileName() << " at " << start;

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < count; ++i)
                    {
                        const auto at = (size_t) (start + i);
                        const float expected = at < reference[(size_t) c].size() ? reference[(size_t) c][at] : 0.0f;

                        if (buffer.getSample (c, i) != expected)
                        {
                            ADD_FAILURE() << file.getFileName() << ": sample " << at << " of channel " << c << " read from " << start
                                          << " is " << buffer.getSample (c, i) << ", sequentially " << expected;
                            c = 2;
                            break;
                        }
                    }
            }
        }
    }

    TEST_F (FFmpegAudioFormatTest, SequentialReadsNeverGoBack)
    {
        // A seek backs up the decoder before its target, which moves the stream back unless
        // the place is still in the reader's buffer: in a long run of reads, some are not.
        lengthen();
        const juce::File files[] = {
            encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" }),
            ffmpeg ("book.m4b", { "-c:a", "aac", "-f", "ipod" }),
        };

        for (const auto& file : files)
        {
            const auto opened = open (file, file.hasFileExtension ("mp3") ? Container::mp3 : Container::mpeg4);
            ASSERT_NE (opened.reader, nullptr);

            juce::AudioBuffer<float> first (2, 1);

            for (int piece : { 16384, 1000 })
            {
                opened.reader->read (first.getArrayOfWritePointers(), 2, 0, 1); // the one seek, back to the start
                const int before = opened.stream->backwardMoves;
                readAll (*opened.reader, piece);
                EXPECT_EQ (opened.stream->backwardMoves, before) << file.getFileName() << " in pieces of " << piece;
            }
        }
    }

    TEST_F (FFmpegAudioFormatTest, EarlyEndOfTheStreamZeroFillsAndFails)
    {
        lengthen(); // more than the reader's buffer holds
        const auto file = encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" });
        const auto reference = readAll (*open (file, Container::mp3).reader);

        const auto opened = open (file, Container::mp3);
        ASSERT_NE (opened.reader, nullptr);
        opened.stream->endsAt = file.getSize() / 2; // the file loses its second half after opening

        const int piece = 16384;
        juce::AudioBuffer<float> buffer (2, piece);
        bool failed = false;

        for (juce::int64 at = 0; at < opened.reader->lengthInSamples && ! failed; at += piece)
        {
            buffer.clear();
            const int n = (int) std::min<juce::int64> (piece, opened.reader->lengthInSamples - at);
            failed = ! opened.reader->read (buffer.getArrayOfWritePointers(), 2, at, n);

            if (! failed)
                continue;

            // What was decoded matches; everything after it is zero.
            int good = 0;
            while (good < n && buffer.getSample (0, good) == reference[0][(size_t) (at + good)])
                ++good;

            EXPECT_LT (good, n);
            for (int i = good; i < n; ++i)
                ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "sample " << at + i << " after the end of the data";
        }

        EXPECT_TRUE (failed) << "the read that meets the early end returns false";
    }

    TEST_F (FFmpegAudioFormatTest, DecodeErrorFailsTheReadAndALaterReadRecovers)
    {
        // Without noise substitution, whose random noise differs after a seek.
        const auto file = ffmpeg ("aac.m4a", { "-c:a", "aac", "-aac_pns", "0", "-movflags", "+faststart" });
        const auto reference = readAll (*open (file, Container::mpeg4).reader);

        // Random bytes over a stretch of the audio data in the middle.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        juce::Random random (7);
        for (size_t i = bytes.getSize() * 6 / 10; i < bytes.getSize() * 7 / 10; ++i)
            bytes[i] = (char) random.nextInt (256);
        const auto damaged = temp.file ("damaged.m4a");
        ASSERT_TRUE (damaged.replaceWithData (bytes.getData(), bytes.getSize()));

        const auto opened = open (damaged, Container::mpeg4);
        ASSERT_NE (opened.reader, nullptr) << "the container is intact";
        bool ok = true;
        readAll (*opened.reader, 16384, &ok);
        EXPECT_FALSE (ok) << "a read across the damage fails";

        juce::AudioBuffer<float> buffer (2, 1000);
        EXPECT_TRUE (opened.reader->read (buffer.getArrayOfWritePointers(), 2, 5000, 1000));
        EXPECT_EQ (buffer.getSample (1, 999), reference[1][5999]) << "reading before the damage works again";
    }

    TEST_F (FFmpegAudioFormatTest, TwinsDecodeEveryStretchOfALongFileAsOneDecodeFromTheStart)
    {
        // A minute and a half: file measurement hands twins stretches of 2^19 samples, every
        // 11.9 s. A twin starts a few frames early, and from its first sample on must give
        // exactly what one decode from the start gives: bit reservoir, overlap and filter bank.
        writeWav (source, music (2, 90 * 44100, 44100.0), 44100.0, 16);
        constexpr juce::int64 stretch = 1 << 19;

        const juce::File files[] = {
            encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" }),
            encode ("vbr.mp3", { "lame", "--quiet", "-V", "6", "IN", "OUT" }),
            // MPEG-2 at a low rate: small frames, so the reservoir reaches several frames back.
            ffmpeg ("low.mp3", { "-ac", "1", "-ar", "16000", "-c:a", "libmp3lame", "-b:a", "24k" }),
            ffmpeg ("alac.m4a", { "-c:a", "alac" }),
        };

        for (const auto& file : files)
        {
            const auto name = file.getFileName();
            const auto opened = open (file, file.hasFileExtension ("mp3") ? Container::mp3 : Container::mpeg4);
            ASSERT_NE (opened.reader, nullptr) << name;
            auto& original = *opened.reader;
            const auto reference = readAll (original);
            const auto length = original.lengthInSamples;
            const int channels = (int) original.numChannels;

            const auto twin = [&] {
                return std::unique_ptr<juce::AudioFormatReader> (Tolva::FFmpegAudioFormat::createTwinReader (original, new juce::FileInputStream (file)));
            };

            const auto expectSame = [&] (juce::AudioFormatReader& reader, juce::int64 from, int count, const char* how) {
                juce::AudioBuffer<float> buffer (channels, count);
                EXPECT_TRUE (reader.read (buffer.getArrayOfWritePointers(), channels, from, count)) << name << " from " << from;

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < count; ++i)
                        if (buffer.getSample (c, i) != reference[(size_t) c][(size_t) (from + i)])
                        {
                            ADD_FAILURE() << name << " " << how << ": sample " << from + i << " of channel " << c << " differs from a decode from the start";
                            return;
                        }
            };

            // A fresh twin at every stretch boundary, and at frame edges and odd places.
            std::vector<juce::int64> starts { 0, 1, 575, 1152, 100 * 1152 + 7, length - 5000 };

            for (auto at = stretch; at < length; at += stretch)
                starts.push_back (at);

            for (const auto at : starts)
            {
                auto fresh = twin();
                ASSERT_NE (fresh, nullptr) << name;
                EXPECT_EQ (fresh->lengthInSamples, length) << name;
                EXPECT_EQ (fresh->sampleRate, original.sampleRate) << name;
                EXPECT_EQ (fresh->numChannels, original.numChannels) << name;
                expectSame (*fresh, at, (int) std::min<juce::int64> (20000, length - at), "read fresh");
            }

            // One twin taking stretches far ahead and back again, as a decoder that takes
            // turns with others does: the start and the end of each.
            auto turns = twin();
            ASSERT_NE (turns, nullptr);

            for (const juce::int64 k : { 2, 0, 4, 1, 3 })
            {
                const auto at = std::min (k * stretch, length - 40000);
                expectSame (*turns, at, 16384, "in turns");
                expectSame (*turns, at + 16384, 16384, "in turns");
                expectSame (*turns, std::min (at + stretch, length) - 5000, 5000, "in turns");
            }
        }

        // AAC's noise substitution draws on all that was decoded before: no twins.
        const auto aac = ffmpeg ("aac.m4a", { "-c:a", "aac" });
        const auto opened = open (aac, Container::mpeg4);
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_EQ (Tolva::FFmpegAudioFormat::createTwinReader (*opened.reader, new juce::FileInputStream (aac)), nullptr);

        // Nor of a reader of another kind.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> pcm (wav.createReaderFor (new juce::FileInputStream (source), true));
        EXPECT_EQ (Tolva::FFmpegAudioFormat::createTwinReader (*pcm, new juce::FileInputStream (source)), nullptr);
    }

    TEST_F (FFmpegAudioFormatTest, AFileWithMoreFramesThanTheDemuxersIndexHoldsDecodesAsFFmpegDoesFromTwins)
    {
        // FFmpeg keeps at most 43,690 entries in a stream's index, dropping every other one
        // when it is full: 55 minutes of 8 kHz mono is 45,800 frames of 576 samples, so the
        // index learnt while opening leaves gaps that twins must seek across. Made in seconds.
        const auto file = temp.file ("long.mp3");
        const auto raw = temp.file ("long.f32");
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "anoisesrc=sample_rate=8000:duration=3300:amplitude=0.2",
               "-c:a", "libmp3lame", "-b:a", "8k", file.getFullPathName() });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", file.getFullPathName(), "-f", "f32le", "-c:a", "pcm_f32le", raw.getFullPathName() });

        // The oracle: ffmpeg's own decode from the start.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (raw.loadFileAsData (bytes));
        std::vector<float> reference (bytes.getSize() / sizeof (float));
        std::memcpy (reference.data(), bytes.getData(), reference.size() * sizeof (float));

        const auto opened = open (file, Container::mp3);
        ASSERT_NE (opened.reader, nullptr);
        auto& original = *opened.reader;
        ASSERT_EQ (original.lengthInSamples, (juce::int64) reference.size());
        EXPECT_EQ (readAll (original)[0], reference) << "read through";

        const auto expectSame = [&] (juce::AudioFormatReader& reader, juce::int64 from, int count, const char* how) {
            juce::AudioBuffer<float> buffer (1, count);
            EXPECT_TRUE (reader.read (buffer.getArrayOfWritePointers(), 1, from, count)) << how << " from " << from;

            for (int i = 0; i < count; ++i)
                if (buffer.getSample (0, i) != reference[(size_t) (from + i)])
                {
                    ADD_FAILURE() << how << ": sample " << from + i << " differs from ffmpeg's decode from the start";
                    return;
                }
        };

        // A fresh twin at every stretch boundary; one twin taking every fourth stretch in turn.
        constexpr juce::int64 stretch = 1 << 19;
        const auto turns = std::unique_ptr<juce::AudioFormatReader> (Tolva::FFmpegAudioFormat::createTwinReader (original, new juce::FileInputStream (file)));
        ASSERT_NE (turns, nullptr);

        for (juce::int64 at = stretch; at < original.lengthInSamples; at += stretch)
        {
            const auto count = (int) std::min<juce::int64> (20000, original.lengthInSamples - at);
            const auto fresh = std::unique_ptr<juce::AudioFormatReader> (Tolva::FFmpegAudioFormat::createTwinReader (original, new juce::FileInputStream (file)));
            ASSERT_NE (fresh, nullptr);
            expectSame (*fresh, at, count, "fresh");

            if ((at / stretch) % 4 == 1)
                expectSame (*turns, at, count, "in turns");
        }

        expectSame (original, 1000, 5000, "back at the start");
    }

    TEST_F (FFmpegAudioFormatTest, OpensOnlyTheContainerItIsFor)
    {
        const auto mp3 = encode ("cbr.mp3", { "lame", "--quiet", "-b", "192", "IN", "OUT" });
        const auto m4a = ffmpeg ("aac.m4a", { "-c:a", "aac" });
        const auto noise = temp.file ("noise.bin");
        juce::MemoryBlock random (100000);
        juce::Random (3).fillBitsRandomly (random.getData(), random.getSize());
        noise.replaceWithData (random.getData(), random.getSize());
        const auto empty = temp.file ("empty.bin");
        empty.create();

        const std::pair<juce::File, Container> wrong[] = {
            { source, Container::mp3 },
            { source, Container::mpeg4 },
            { mp3, Container::mpeg4 },
            { m4a, Container::mp3 },
            { noise, Container::mp3 },
            { noise, Container::mpeg4 },
            { empty, Container::mp3 },
            { empty, Container::mpeg4 },
        };

        for (const auto& [file, container] : wrong)
            EXPECT_EQ (open (file, container).reader, nullptr) << file.getFileName() << (container == Container::mp3 ? " as MP3" : " as MPEG-4");

        // A truncated MPEG-4 file whose index promises more than it holds.
        const auto faststart = ffmpeg ("fast.m4a", { "-c:a", "aac", "-movflags", "+faststart" });
        const auto cut = temp.file ("cut.m4a");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (faststart.loadFileAsData (bytes));
        ASSERT_TRUE (cut.replaceWithData (bytes.getData(), bytes.getSize() * 6 / 10));
        EXPECT_EQ (open (cut, Container::mpeg4).reader, nullptr);
    }

} // namespace
} // namespace TolvaTest
