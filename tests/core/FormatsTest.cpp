/*
 * Checks the shared format list and the readers Tolva opens: that formats() is one object made
 * once even when first asked for from several threads, that openReader picks a reader by extension
 * alone, that twin readers of WAV, AIFF and FLAC return the same samples as a read from the start,
 * and that AIFF chunks counting more entries than they hold are refused. Inputs come from writeWav
 * and from sox, flac, lame and ffmpeg run through the fixtures.
 */
#include "Fixtures.h"
#include "core/Formats.h"

#include <gtest/gtest.h>

#include <future>

namespace TolvaTest
{
namespace
{

    TEST (Formats, ListHoldsJucesFourFormatsInOrderMadeOnce)
    {
        // Four threads ask for formats() at once; each must get the same address as a later call
        // on this thread.
        std::vector<std::future<Tolva::Formats*>> made;
        for (int i = 0; i < 4; ++i)
            made.push_back (std::async (std::launch::async, [] { return &Tolva::formats(); }));

        for (auto& f : made)
            EXPECT_EQ (f.get(), &Tolva::formats());

        const auto& list = Tolva::formats().list;
        ASSERT_EQ (list.size(), 4);
        EXPECT_EQ (list[0]->getFormatName(), "WAV file");
        EXPECT_EQ (list[1]->getFormatName(), "AIFF file");
        EXPECT_EQ (list[2]->getFormatName(), "FLAC file");
        EXPECT_EQ (list[3]->getFormatName(), "MP3 file");
        // juceMp3 must point at the fourth entry of the list.
        EXPECT_EQ (Tolva::formats().juceMp3, list[3]);
    }

    TEST (Formats, ReaderIsChosenByExtension)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (2, 22050, 44100.0), 44100.0, 16);
        const auto in = wav.getFullPathName();
        const auto path = [&temp] (const char* name) { return temp.file (name).getFullPathName(); };

        run ({ "sox", in, path ("a.aiff") });
        run ({ "sox", in, path ("b.aif") });
        run ({ "flac", "--silent", "-o", path ("c.flac"), in });
        // The upper-case extensions here and on f.M4B check that the extension is matched in any
        // case.
        run ({ "lame", "--quiet", "-b", "128", in, path ("d.MP3") });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", path ("e.m4a") });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", "-f", "ipod", path ("f.M4B") });

        // Mislabelled copies: the extension decides, so none of them opens.
        for (auto [from, to] : { std::pair { "source.wav", "g.m4b" }, { "source.wav", "h.mp3" }, { "d.MP3", "i.wav" }, { "e.m4a", "j.mp3" }, { "d.MP3", "k.m4a" }, { "d.MP3", "l.flac" }, { "source.wav", "m.ogg" } })
            temp.file (from).copyFileTo (temp.file (to));

        // MP3, M4A and M4B files open through the reader named FFmpeg rather than through the
        // list's MP3 file format; a nullptr expectation means openReader must return nothing, as
        // for the mislabelled copies and the missing file.
        const std::pair<const char*, const char*> cases[] = {
            { "source.wav", "WAV file" },
            { "a.aiff", "AIFF file" },
            { "b.aif", "AIFF file" },
            { "c.flac", "FLAC file" },
            { "d.MP3", "FFmpeg" },
            { "e.m4a", "FFmpeg" },
            { "f.M4B", "FFmpeg" },
            { "g.m4b", nullptr },
            { "h.mp3", nullptr },
            { "i.wav", nullptr },
            { "j.mp3", nullptr },
            { "k.m4a", nullptr },
            { "l.flac", nullptr },
            { "m.ogg", nullptr },
            { "missing.wav", nullptr },
        };

        for (const auto& [name, expected] : cases)
        {
            const auto reader = Tolva::openReader (temp.file (name));

            if (expected == nullptr)
                EXPECT_EQ (reader, nullptr) << name << " opened by " << reader->getFormatName();
            else if (reader == nullptr)
                ADD_FAILURE() << name << " did not open";
            else
                EXPECT_EQ (reader->getFormatName(), expected) << name;
        }

        // A missing file whose extension goes to FFmpeg also gives nullptr, and opening d.MP3 a
        // second time still goes to FFmpeg.
        EXPECT_EQ (Tolva::openReader (temp.file ("missing.mp3")), nullptr);
        EXPECT_EQ (Tolva::openReader (temp.file ("d.MP3"))->getFormatName(), "FFmpeg");
    }

    TEST (Formats, TwinsOfWavAiffAndFlacReadersGiveTheSamplesOfOneReadFromTheStart)
    {
        // Forty seconds: file measurement hands a twin stretches of 2^19 samples.
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (2, 40 * 44100, 44100.0), 44100.0, 24);
        run ({ "sox", wav.getFullPathName(), temp.file ("source.aiff").getFullPathName() });
        run ({ "flac", "--silent", "-o", temp.file ("source.flac").getFullPathName(), wav.getFullPathName() });

        for (const char* name : { "source.wav", "source.aiff", "source.flac" })
        {
            const auto file = temp.file (name);
            const auto original = Tolva::openReader (file);
            ASSERT_NE (original, nullptr) << name;
            const auto reference = readAll (*original);

            // Each twin read in pieces from a place of its own, as a decode job reads a stretch;
            // FLAC frames hold 4096 samples, so 4095 and 4097 start inside one.
            for (const juce::int64 at : { (juce::int64) 0, (juce::int64) 4095, (juce::int64) 4097, (juce::int64) 1 << 19, (juce::int64) 3 << 18,
                                          original->lengthInSamples - 20000 })
            {
                // A fresh twin for each start place, so no read position carries over from the
                // place before.
                const auto twin = Tolva::openTwinReader (file, *original);
                ASSERT_NE (twin, nullptr) << name;
                EXPECT_EQ (twin->lengthInSamples, original->lengthInSamples) << name;

                juce::AudioBuffer<float> buffer (2, 20000);
                // Reads the 20,000 samples in pieces of 7000, 7000 and 6000, each continuing where
                // the last ended, as a sequential decode would.
                for (int offset = 0; offset < 20000; offset += 7000)
                    EXPECT_TRUE (twin->read (&buffer, offset, std::min (7000, 20000 - offset), at + offset, true, true)) << name << " at " << at;

                // Stops at the first differing sample of each channel so one bad stretch adds one
                // failure, not thousands.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 20000; ++i)
                        if (buffer.getSample (c, i) != reference[(size_t) c][(size_t) (at + i)])
                        {
                            ADD_FAILURE() << name << ": sample " << at + i << " of channel " << c << " differs from a read from the start";
                            break;
                        }
            }
        }
    }

    // JUCE's AIFF reader reads every entry a comment or marker chunk counts, up to 65,535,
    // whatever the chunk holds: a small file of such chunks would keep it busy for minutes.
    TEST (Formats, AnAiffWhoseChunkCountsMoreEntriesThanItHoldsIsNotOpened)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (1, 4410, 44100.0), 44100.0, 16);
        run ({ "sox", wav.getFullPathName(), temp.file ("plain.aiff").getFullPathName() });

        juce::MemoryBlock plain;
        ASSERT_TRUE (temp.file ("plain.aiff").loadFileAsData (plain));

        struct Case
        {
            const char* type;
            int entries;
            int length;
            bool opens;
        };

        // The first two bytes of each chunk body count its entries; in the cases that open, the
        // rest of the length gives 8 bytes per entry (2 + 8 = 10 for one comment, 2 + 3 × 8 = 26
        // for three markers), while 2 or 65,535 entries in 10 bytes and a zero-length chunk with
        // no count are refused.
        const Case cases[] = {
            { "COMT", 65535, 10, false },
            { "MARK", 65535, 10, false },
            { "COMT", 2, 10, false },
            { "COMT", 0, 0, false },
            { "COMT", 1, 10, true },
            { "MARK", 0, 2, true },
            { "MARK", 3, 26, true },
        };

        for (const auto& c : cases)
        {
            // The plain file with one more chunk at its end, and the form's length to match.
            juce::MemoryOutputStream out;
            out.write (plain.getData(), plain.getSize());
            out.write (c.type, 4);
            out.writeIntBigEndian (c.length);

            // The count is written only when the length has room for it; a length under 2 leaves
            // the chunk with no count at all.
            if (c.length >= 2)
                out.writeShortBigEndian ((short) c.entries);

            // Zeros fill the rest of the body, plus one pad byte when the length is odd, as IFF
            // chunks keep even offsets.
            out.writeRepeatedByte (0, (size_t) std::max (c.length - 2, 0) + (size_t) (c.length & 1));

            auto bytes = out.getMemoryBlock();
            // The form's length at byte 4 is the whole file less its 8-byte header, stored
            // big-endian, so the added chunk lies inside the form and the reader gets to it.
            const auto formLength = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) bytes.getSize() - 8);
            bytes.copyFrom (&formLength, 4, 4);

            const auto file = temp.file (juce::String (c.type) + juce::String (c.entries) + ".aiff");
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            // The message names type, count and length, since two cases share a file-name pattern
            // only by type and count.
            EXPECT_EQ (Tolva::openReader (file) != nullptr, c.opens) << c.type << " with " << c.entries << " entries in " << c.length << " bytes";
        }
    }

} // namespace
} // namespace TolvaTest
