#include "core/Mp3.h"

#include "core/FileBytes.h"

#include <algorithm>
#include <cstring>

namespace Tolva::Mp3
{

namespace
{
    // Layer III bit rates in kbps by index 1..14 (0 is free format, 15 is invalid):
    // ISO/IEC 11172-3 for MPEG-1, the lower-sampling-frequency table of ISO/IEC 13818-3
    // for MPEG-2 and 2.5.
    constexpr int mpeg1Kbps[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    constexpr int mpeg2Kbps[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
    constexpr int baseRates[3] = { 44100, 48000, 32000 };

    constexpr int versionMpeg1 = 3, versionReserved = 1;
    constexpr int layer3 = 1;

    bool startsWith (const unsigned char* bytes, const char* text)
    {
        return std::memcmp (bytes, text, std::strlen (text)) == 0;
    }

    /** Length of the side information that follows the header, where an encoder puts its
        "Xing" or "Info" tag.
    */
    std::size_t sideInfoBytes (const Header& h)
    {
        if (h.mpeg1)
            return h.mono ? 17 : 32;

        return h.mono ? 9 : 17;
    }
} // namespace

Header readHeader (const unsigned char* b)
{
    Header h;

    if (b[0] != 0xff || b[1] < 0xe0)
        return h;

    const int layer = (b[1] >> 1) & 3;
    const int version = (b[1] >> 3) & 3;
    const int rateIndex = b[2] >> 4;
    const int sampleRateIndex = (b[2] >> 2) & 3;

    if (layer != layer3 || version == versionReserved || sampleRateIndex == 3)
        return h;

    const bool mpeg1 = version == versionMpeg1;
    const int kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[rateIndex];

    if (kbps <= 0)
        return h;

    h.valid = true;
    h.mpeg1 = mpeg1;
    h.mono = b[3] >= 0xc0;
    h.kbps = kbps;
    h.sampleRate = baseRates[sampleRateIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
    // 1152 samples per MPEG-1 frame and 576 otherwise, over 8 bits, times 1000 for kbps.
    h.frameBytes = (mpeg1 ? 144000 : 72000) * kbps / h.sampleRate + ((b[2] >> 1) & 1);
    return h;
}

FileScan scan (const unsigned char* data, std::size_t size)
{
    FileScan result;
    std::size_t p = FileBytes::id3v2Bytes (data, size);

    // Where the next frame starts if the scan is in sync. Only there may a frame that runs
    // to the end of the file be taken without a header after it: elsewhere it is most
    // likely a false sync inside trailing tag data.
    std::size_t inSync = p;
    bool first = true;

    while (p + 4 <= size)
    {
        const Header h = readHeader (data + p);
        const std::size_t next = p + (std::size_t) h.frameBytes;

        const bool accepted = h.valid
                              && ((next + 4 > size && p == inSync)
                                  || (next + 4 <= size && readHeader (data + next).valid)
                                  || (next + 3 <= size && startsWith (data + next, "TAG")));

        if (! accepted)
        {
            if (result.frames > 0 && startsWith (data + p, "TAG"))
                break;

            ++p;
            continue;
        }

        const std::size_t frame = p;
        p = inSync = next;

        if (first)
        {
            first = false;
            const std::size_t tag = frame + 4 + sideInfoBytes (h);
            const bool xing = tag + 4 <= size && (startsWith (data + tag, "Xing") || startsWith (data + tag, "Info"));
            const bool vbri = frame + 40 <= size && startsWith (data + frame + 36, "VBRI");

            // An encoder's information frame carries no audio.
            if (xing || vbri)
            {
                result.frameRate = h.sampleRate;

                continue;
            }
        }

        result.minKbps = result.frames == 0 ? h.kbps : std::min (result.minKbps, h.kbps);
        result.maxKbps = std::max (result.maxKbps, h.kbps);
        result.frameRate = h.sampleRate;
        result.mpeg1 = h.mpeg1;
        ++result.frames;
    }

    if (result.frames == 0)
        result.mpeg1 = true;

    if (result.frameRate > 0)
        result.duration = (result.mpeg1 ? 1152.0 : 576.0) * result.frames / result.frameRate;

    return result;
}

FileScan scanFile (const juce::File& file)
{
    return FileBytes::parseMapped (file, FileScan {}, scan);
}

} // namespace Tolva::Mp3
