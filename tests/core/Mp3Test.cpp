#include "Fixtures.h"
#include "core/Mp3.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    using Bytes = std::vector<unsigned char>;
    using Tolva::Mp3::FileScan;
    using Tolva::Mp3::Header;

    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    Bytes times (int n, const Bytes& b)
    {
        Bytes out;
        for (int i = 0; i < n; ++i)
            out.insert (out.end(), b.begin(), b.end());
        return out;
    }

    Bytes zeros (size_t n) { return Bytes (n, 0); }
    Bytes text (const char* s) { return Bytes (s, s + std::strlen (s)); }

    /** A whole frame: the header, then zeros up to the length the header gives. */
    Bytes frame (unsigned char b1, unsigned char b2, unsigned char b3 = 0x00)
    {
        const unsigned char header[4] = { 0xff, b1, b2, b3 };
        Bytes bytes ((size_t) Tolva::Mp3::readHeader (header).frameBytes, 0);
        std::copy (header, header + 4, bytes.begin());
        return bytes;
    }

    Bytes tagged (Bytes f, size_t offset, const char* tag)
    {
        std::copy (tag, tag + 4, f.begin() + (std::ptrdiff_t) offset);
        return f;
    }

    /** An ID3v2.4 tag whose size field says bodyBytes; the footer flag only sets the bit. */
    Bytes id3 (size_t bodyBytes, bool footerFlag)
    {
        Bytes out = text ("ID3") + Bytes { 4, 0, (unsigned char) (footerFlag ? 0x10 : 0x00) };
        for (int shift : { 21, 14, 7, 0 })
            out.push_back ((unsigned char) ((bodyBytes >> shift) & 0x7f));
        return out + zeros (bodyBytes);
    }

    // MPEG-1 Layer III, no CRC: b1 0xFB; b2 = bit-rate index << 4 | rate index << 2 | padding << 1.
    const Bytes f128 = frame (0xfb, 0x90);     // 128 kbps, 44.1 kHz: 417 bytes
    const Bytes f320 = frame (0xfb, 0xe0);     // 320 kbps: 1044 bytes
    const Bytes f32 = frame (0xfb, 0x10);      // 32 kbps: 104 bytes
    const Bytes f64mpeg2 = frame (0xf3, 0x84); // MPEG-2, 64 kbps, 24 kHz: 192 bytes
    const Bytes f8mpeg25 = frame (0xe3, 0x18); // MPEG-2.5, 8 kbps, 8 kHz: 72 bytes

    void expectScan (const FileScan& s, int frames, int minKbps, int maxKbps, int rate, bool mpeg1, const std::string& name)
    {
        EXPECT_EQ (s.frames, frames) << name;
        EXPECT_EQ (s.minKbps, minKbps) << name;
        EXPECT_EQ (s.maxKbps, maxKbps) << name;
        EXPECT_EQ (s.frameRate, rate) << name;
        EXPECT_EQ (s.mpeg1, mpeg1) << name;
        const double expected = rate > 0 ? (mpeg1 ? 1152.0 : 576.0) * frames / rate : 0.0;
        EXPECT_DOUBLE_EQ (s.duration, expected) << name;
    }

    FileScan scanBytes (const Bytes& b)
    {
        return Tolva::Mp3::scan (b.data(), b.size());
    }

    TEST (Mp3, HeaderFieldsFollowTheLayerThreeTables)
    {
        struct Case
        {
            unsigned char b[4];
            Header expected;
        };

        const Case cases[] = {
            { { 0xff, 0xfb, 0x90, 0x00 }, { true, true, false, 128, 44100, 417 } },
            { { 0xff, 0xfb, 0x92, 0x00 }, { true, true, false, 128, 44100, 418 } }, // padding
            { { 0xff, 0xfb, 0x90, 0xc0 }, { true, true, true, 128, 44100, 417 } },  // single channel
            { { 0xff, 0xfb, 0x90, 0x40 }, { true, true, false, 128, 44100, 417 } }, // joint stereo
            { { 0xff, 0xfa, 0xb4, 0x00 }, { true, true, false, 192, 48000, 576 } }, // with CRC
            { { 0xff, 0xfb, 0xe8, 0x00 }, { true, true, false, 320, 32000, 1440 } },
            { { 0xff, 0xfb, 0x10, 0x00 }, { true, true, false, 32, 44100, 104 } },
            { { 0xff, 0xf3, 0x84, 0x00 }, { true, false, false, 64, 24000, 192 } }, // MPEG-2
            { { 0xff, 0xf3, 0xe0, 0xc0 }, { true, false, true, 160, 22050, 522 } },
            { { 0xff, 0xe3, 0x18, 0x00 }, { true, false, false, 8, 8000, 72 } }, // MPEG-2.5
            { { 0xff, 0xe3, 0x10, 0x00 }, { true, false, false, 8, 11025, 52 } },
            { { 0xff, 0xfd, 0x90, 0x00 }, {} }, // Layer II
            { { 0xff, 0xff, 0x90, 0x00 }, {} }, // Layer I
            { { 0xff, 0xf9, 0x90, 0x00 }, {} }, // layer bits reserved
            { { 0xff, 0xeb, 0x90, 0x00 }, {} }, // version reserved
            { { 0xff, 0xfb, 0x00, 0x00 }, {} }, // free format
            { { 0xff, 0xfb, 0xf0, 0x00 }, {} }, // bit-rate index 15
            { { 0xff, 0xfb, 0x9c, 0x00 }, {} }, // rate index 3
            { { 0xff, 0xdb, 0x90, 0x00 }, {} }, // sync bits incomplete
            { { 0xfe, 0xfb, 0x90, 0x00 }, {} },
        };

        for (const auto& c : cases)
        {
            const auto h = Tolva::Mp3::readHeader (c.b);
            const auto name = juce::String::toHexString (c.b, 4).toStdString();
            EXPECT_EQ (h.valid, c.expected.valid) << name;
            EXPECT_EQ (h.mpeg1, c.expected.mpeg1) << name;
            EXPECT_EQ (h.mono, c.expected.mono) << name;
            EXPECT_EQ (h.kbps, c.expected.kbps) << name;
            EXPECT_EQ (h.sampleRate, c.expected.sampleRate) << name;
            EXPECT_EQ (h.frameBytes, c.expected.frameBytes) << name;
        }
    }

    TEST (Mp3, ScanSkipsTheLeadingId3TagAndItsFooter)
    {
        // Frames hidden inside the tag would count if the tag were not skipped.
        expectScan (scanBytes (id3 (3000, false) + times (2, f320) + times (10, f128)), 12, 128, 320, 44100, true, "frames after the tag");
        expectScan (scanBytes (tagged (id3 (2200, false), 100, "\xff\xfb\xe0\x00") + times (10, f128)), 10, 128, 128, 44100, true, "frame inside the tag");

        // With the footer flag the frames start 10 bytes after the size says: a frame that
        // starts in the footer is not one.
        expectScan (scanBytes (id3 (500, true) + f32 + times (10, f128)), 10, 128, 128, 44100, true, "footer");
        expectScan (scanBytes (id3 (500, false) + f32 + times (10, f128)), 11, 32, 128, 44100, true, "no footer");

        // Only the tag at the very start is skipped; a tag claiming more than the file has leaves nothing.
        expectScan (scanBytes (id3 (10, false) + id3 (10, false) + times (3, f128)), 3, 128, 128, 44100, true, "second tag");
        expectScan (scanBytes (text ("ID3") + Bytes { 4, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f } + times (3, f128)), 0, 0, 0, 0, true, "oversized tag");
    }

    TEST (Mp3, LeadingInformationFrameIsNotCounted)
    {
        struct Case
        {
            const char* name;
            unsigned char b1, b2Info, b2, b3;
            size_t sideInfo;
            int kbps, rate;
            bool mpeg1;
        };

        const Case cases[] = {
            { "MPEG-1 stereo", 0xfb, 0xe0, 0x90, 0x00, 32, 128, 44100, true },
            { "MPEG-1 mono", 0xfb, 0xe0, 0x90, 0xc0, 17, 128, 44100, true },
            { "MPEG-2 stereo", 0xf3, 0xe4, 0x84, 0x00, 17, 64, 24000, false },
            { "MPEG-2 mono", 0xf3, 0xe4, 0x84, 0xc0, 9, 64, 24000, false },
        };

        for (const auto& c : cases)
        {
            const auto info = frame (c.b1, c.b2Info, c.b3);
            const auto audio = times (10, frame (c.b1, c.b2, c.b3));

            for (const char* tag : { "Xing", "Info" })
                expectScan (scanBytes (tagged (info, 4 + c.sideInfo, tag) + audio), 10, c.kbps, c.kbps, c.rate, c.mpeg1,
                            std::string (c.name) + " " + tag);

            expectScan (scanBytes (tagged (info, 36, "VBRI") + audio), 10, c.kbps, c.kbps, c.rate, c.mpeg1, std::string (c.name) + " VBRI");

            // The tag anywhere else is just audio.
            const size_t wrong = c.sideInfo == 17 ? 4 + 9 : 4 + 17;
            const auto infoKbps = Tolva::Mp3::readHeader (info.data()).kbps;
            expectScan (scanBytes (tagged (info, wrong, "Xing") + audio), 11, c.kbps, infoKbps, c.rate, c.mpeg1, std::string (c.name) + " misplaced");
        }

        // Only the first frame can be one.
        expectScan (scanBytes (f128 + tagged (f320, 36, "Xing") + times (3, f128)), 5, 128, 320, 44100, true, "second frame");

        // An information frame alone gives its rate and no duration.
        expectScan (scanBytes (tagged (f320, 36, "Info")), 0, 0, 0, 44100, true, "information only");
    }

    TEST (Mp3, ScanResynchronisesOverJunkAndFalseSyncs)
    {
        // A header whose frame does not end where another starts is not a frame; so the last
        // frame before junk is not counted either.
        const auto falseSync = zeros (50) + Bytes { 0xff, 0xfb, 0xe0, 0x00 } + zeros (1200);
        const auto layer2 = Bytes { 0xff, 0xfd, 0x90, 0x00 } + zeros (413);

        expectScan (scanBytes (times (5, f128) + zeros (1000) + times (5, f128)), 9, 128, 128, 44100, true, "zeros between frames");
        expectScan (scanBytes (times (5, f128) + Bytes (700, 0xff) + times (5, f128)), 9, 128, 128, 44100, true, "0xFF between frames");
        expectScan (scanBytes (times (5, f128) + falseSync + times (5, f128)), 9, 128, 128, 44100, true, "false sync");
        expectScan (scanBytes (falseSync + times (5, f128)), 5, 128, 128, 44100, true, "false sync first");
        expectScan (scanBytes (times (5, f128) + layer2 + times (5, f128)), 9, 128, 128, 44100, true, "Layer II frame between");
    }

    TEST (Mp3, ScanEndsAtAnId3v1TagAndTakesAShortLastFrameOnlyInSync)
    {
        // Frames that chain inside the ID3v1 tag would count if the scan went on.
        const auto id3v1 = text ("TAG") + Bytes { 0xff, 0xe3, 0x18, 0x00 } + zeros (68) + Bytes { 0xff, 0xe3, 0x18, 0x00 } + zeros (49);
        ASSERT_EQ (id3v1.size(), 128u);
        expectScan (scanBytes (times (10, f128) + id3v1), 10, 128, 128, 44100, true, "ID3v1");

        // A last frame cut short is still a frame when the scan is in sync there...
        const auto cut = Bytes (f128.begin(), f128.begin() + 200);
        expectScan (scanBytes (times (10, f128) + cut), 11, 128, 128, 44100, true, "short last frame");
        expectScan (scanBytes (times (10, f128) + Bytes (f128.begin(), f128.begin() + 4)), 11, 128, 128, 44100, true, "header only");
        expectScan (scanBytes (times (10, f128) + Bytes (f128.begin(), f128.begin() + 3)), 10, 128, 128, 44100, true, "three bytes");

        // ...but not a header found by resynchronising in trailing data, which would make this
        // constant-bit-rate file look like a variable one. (The last real frame has no
        // successor, so it does not count.)
        expectScan (scanBytes (times (10, f128) + zeros (100) + Bytes { 0xff, 0xfb, 0xe0, 0x00 } + zeros (100)), 9, 128, 128, 44100, true,
                    "false sync at the end");
        expectScan (scanBytes (times (10, f128) + text ("APETAGEX") + Bytes { 0xff, 0xfb, 0x10, 0x00 } + zeros (60)), 9, 128, 128, 44100, true,
                    "false sync in an APE tag");
        expectScan (scanBytes (times (5, f128) + zeros (10) + cut), 4, 128, 128, 44100, true, "short frame out of sync");
    }

    TEST (Mp3, ScanOfOtherVersionsLayersAndNothing)
    {
        expectScan (scanBytes (times (1000, f64mpeg2)), 1000, 64, 64, 24000, false, "MPEG-2 at 24 kHz");
        EXPECT_DOUBLE_EQ (scanBytes (times (1000, f64mpeg2)).duration, 24.0);
        expectScan (scanBytes (times (20, f8mpeg25)), 20, 8, 8, 8000, false, "MPEG-2.5");

        const auto layer2 = Bytes { 0xff, 0xfd, 0x90, 0x00 } + zeros (413);
        expectScan (scanBytes (times (10, layer2)), 0, 0, 0, 0, true, "Layer II");
        expectScan (scanBytes ({}), 0, 0, 0, 0, true, "empty");
        expectScan (scanBytes (zeros (3)), 0, 0, 0, 0, true, "three bytes");

        // A constant-bit-rate file's duration comes from its frames: 383 frames at 44.1 kHz.
        EXPECT_DOUBLE_EQ (scanBytes (times (383, f128)).duration, 383.0 * 1152.0 / 44100.0);
    }

    TEST (Mp3, ScanFileOfSomethingUnmappableIsEmpty)
    {
        TempFolder temp;
        const auto empty = temp.file ("empty.mp3");
        ASSERT_TRUE (empty.create());

        for (const auto& file : { temp.file ("missing.mp3"), empty, temp.folder })
            expectScan (Tolva::Mp3::scanFile (file), 0, 0, 0, 0, true, file.getFileName().toStdString());
    }

    TEST (Mp3, ScanOfEncodedFilesCountsWhatFfprobeCounts)
    {
        TempFolder temp;
        const auto stereo = temp.file ("stereo.wav"), mono = temp.file ("mono.wav");
        writeWav (stereo, music (2, 44100 + 17, 44100.0), 44100.0, 16);
        writeWav (mono, music (1, 44100, 44100.0), 44100.0, 16);
        const auto in = stereo.getFullPathName();

        struct Case
        {
            const char* name;
            juce::StringArray command; // writes out.mp3; "IN" and "OUT" are replaced
            bool cbr;
            int kbps; // for CBR
            int rate;
        };

        const Case cases[] = {
            { "lame CBR", { "lame", "--quiet", "-b", "192", "IN", "OUT" }, true, 192, 44100 },
            { "lame VBR", { "lame", "--quiet", "-V", "2", "IN", "OUT" }, false, 0, 44100 },
            { "lame CBR without Info", { "lame", "--quiet", "-t", "-b", "128", "IN", "OUT" }, true, 128, 44100 },
            { "lame VBR without Xing", { "lame", "--quiet", "-t", "-V", "4", "IN", "OUT" }, false, 0, 44100 },
            { "lame ID3v2", { "lame", "--quiet", "-b", "192", "--add-id3v2", "--pad-id3v2-size", "5000", "--tt", "Chapter", "IN", "OUT" }, true, 192, 44100 },
            { "lame ID3v1", { "lame", "--quiet", "-b", "192", "--id3v1-only", "--tt", "Chapter", "IN", "OUT" }, true, 192, 44100 },
            { "lame MPEG-2 mono", { "lame", "--quiet", "-m", "m", "--resample", "24", "-b", "64", mono.getFullPathName(), "OUT" }, true, 64, 24000 },
            { "ffmpeg CBR bare", { "ffmpeg", "-nostdin", "-v", "error", "-i", "IN", "-c:a", "libmp3lame", "-b:a", "192k", "-write_xing", "0", "-id3v2_version", "0", "OUT" }, true, 192, 44100 },
            { "ffmpeg VBR tags", { "ffmpeg", "-nostdin", "-v", "error", "-i", "IN", "-c:a", "libmp3lame", "-q:a", "3", "-write_id3v1", "1", "-metadata", "title=Chapter", "OUT" }, false, 0, 44100 },
        };

        for (const auto& c : cases)
        {
            const auto out = temp.file (juce::String (c.name).replace (" ", "_") + ".mp3");
            auto command = c.command;
            if (command.contains ("IN"))
                command.set (command.indexOf ("IN"), in);
            command.set (command.indexOf ("OUT"), out.getFullPathName());
            run (command);

            const auto s = Tolva::Mp3::scanFile (out);
            EXPECT_EQ (s.frames, ffprobeStream (out, "nb_read_packets", true)) << c.name;
            EXPECT_EQ (s.frameRate, c.rate) << c.name;
            EXPECT_EQ (s.mpeg1, c.rate > 24000) << c.name;
            EXPECT_DOUBLE_EQ (s.duration, (s.mpeg1 ? 1152.0 : 576.0) * s.frames / c.rate) << c.name;

            if (c.cbr)
            {
                EXPECT_EQ (s.minKbps, c.kbps) << c.name;
                EXPECT_EQ (s.maxKbps, c.kbps) << c.name;
            }
            else
            {
                EXPECT_LT (s.minKbps, s.maxKbps) << c.name;
            }
        }
    }

} // namespace
} // namespace TolvaTest
