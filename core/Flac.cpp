#include "core/Flac.h"

#include "core/FileBytes.h"

#include <FLAC/stream_decoder.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace Tolva::Flac
{
namespace
{
    /** A table for one of the frame checksums: most significant bit first, starting
        from 0, no final inversion.
    */
    template <typename Word, unsigned polynomial>
    constexpr std::array<Word, 256> crcTable()
    {
        constexpr unsigned top = 1u << (8 * sizeof (Word) - 1);
        std::array<Word, 256> table {};

        for (unsigned byte = 0; byte < 256; ++byte)
        {
            unsigned crc = byte << (8 * sizeof (Word) - 8);

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & top) != 0 ? (crc << 1) ^ polynomial : crc << 1;

            table[byte] = (Word) crc;
        }

        return table;
    }

    constexpr auto crc8Table = crcTable<std::uint8_t, 0x07>();
    constexpr auto crc16Table = crcTable<std::uint16_t, 0x8005>();

    std::uint16_t crc16Step (std::uint16_t crc, unsigned char byte)
    {
        return (std::uint16_t) ((crc << 8) ^ crc16Table[(crc >> 8) ^ byte]);
    }

    /** What the stream's header says, and where its audio starts. */
    struct Stream
    {
        juce::int64 total = 0; // samples per channel; 0 when the encoder did not know
        int maxBlock = 0;      // samples; 0 when not known
        int maxFrame = 0;      // bytes; 0 when not known
        int sampleRate = 0;
        int channels = 0;
        int bits = 0;
        std::size_t audioStart = 0; // past the end of the file when it was cut in its metadata
    };

    std::optional<Stream> readStream (const unsigned char* data, std::size_t size)
    {
        std::size_t at = FileBytes::id3v2Bytes (data, size);

        // "fLaC", then the stream information, always the first block and 34 bytes long
        if (at > size || size - at < 4 + 4 + 34 || std::memcmp (data + at, "fLaC", 4) != 0)
            return {};

        at += 4;
        const auto* block = data + at;

        if ((block[0] & 0x7f) != 0 || (block[1] << 16 | block[2] << 8 | block[3]) != 34)
            return {};

        const auto* info = block + 4;
        Stream stream;
        stream.maxBlock = info[2] << 8 | info[3];
        stream.maxFrame = info[7] << 16 | info[8] << 8 | info[9];
        stream.sampleRate = info[10] << 12 | info[11] << 4 | info[12] >> 4;
        stream.channels = ((info[12] >> 1) & 7) + 1;
        stream.bits = ((info[12] & 1) << 4 | info[13] >> 4) + 1;
        stream.total = (juce::int64) (info[13] & 0x0f) << 32 | (juce::int64) info[14] << 24
                       | (juce::int64) info[15] << 16 | (juce::int64) info[16] << 8 | (juce::int64) info[17];

        for (bool last = false; ! last && at < size;)
        {
            if (size - at < 4)
            {
                at = size;
                break;
            }

            last = (data[at] & 0x80) != 0;
            at += 4 + (std::size_t) (data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]);
        }

        stream.audioStart = at;
        return stream;
    }

    struct Frame
    {
        std::size_t offset = 0;
        std::size_t headerBytes = 0;
        juce::int64 first = 0; // the frame's first sample
        int blockSize = 0;     // samples
    };

    /** The frame header at offset, when it is a valid header of this stream: the blocking
        strategy of the first frame, the stream's channel count, and its rate and sample
        size wherever the header names them. fixedBlock turns a frame number into a sample.
    */
    std::optional<Frame> readFrame (const unsigned char* data, std::size_t size, std::size_t offset,
                                    const Stream& stream, bool variable, juce::int64 fixedBlock)
    {
        const auto* header = data + offset;
        const std::size_t room = size - offset;

        if (room < 5 || header[0] != 0xff || header[1] != (variable ? 0xf9 : 0xf8))
            return {};

        const int blockCode = header[2] >> 4;
        const int rateCode = header[2] & 15;
        const int assignment = header[3] >> 4;
        const int sizeCode = (header[3] >> 1) & 7;
        static constexpr int bitsOfSizeCode[8] = { 0, 8, 12, 0, 16, 20, 24, 32 };

        if (blockCode == 0 || rateCode == 15 || assignment > 10 || sizeCode == 3 || (header[3] & 1) != 0
            || (assignment < 8 ? assignment + 1 : 2) != stream.channels
            || (sizeCode != 0 && bitsOfSizeCode[sizeCode] != stream.bits))
            return {};

        // The frame (fixed) or sample (variable) number, coded like UTF-8 up to seven bytes.
        std::size_t at = 4;
        int ones = 0;

        while (ones < 8 && (header[at] & (0x80 >> ones)) != 0)
            ++ones;

        if (ones == 1 || ones == 8)
            return {};

        const int continuation = ones == 0 ? 0 : ones - 1;
        const std::size_t extraBlock = blockCode == 6 ? 1 : blockCode == 7 ? 2
                                                                           : 0;
        const std::size_t extraRate = rateCode == 12 ? 1 : rateCode == 13 || rateCode == 14 ? 2
                                                                                            : 0;

        if (room < at + 1 + (std::size_t) continuation + extraBlock + extraRate + 1)
            return {};

        auto number = (juce::uint64) (header[at++] & (0x7f >> ones));

        for (int i = 0; i < continuation; ++i)
        {
            if ((header[at] & 0xc0) != 0x80)
                return {};

            number = number << 6 | (header[at++] & 0x3f);
        }

        Frame frame;
        frame.offset = offset;

        if (blockCode == 1)
            frame.blockSize = 192;
        else if (blockCode <= 5)
            frame.blockSize = 576 << (blockCode - 2);
        else if (blockCode == 6)
            frame.blockSize = header[at] + 1;
        else if (blockCode == 7)
            frame.blockSize = (header[at] << 8 | header[at + 1]) + 1;
        else
            frame.blockSize = 256 << (blockCode - 8);

        at += extraBlock;

        static constexpr int rateOfCode[12] = { 0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000 };
        const int rate = rateCode < 12    ? rateOfCode[rateCode]
                         : rateCode == 12 ? header[at] * 1000
                         : rateCode == 13 ? header[at] << 8 | header[at + 1]
                                          : (header[at] << 8 | header[at + 1]) * 10;
        at += extraRate;

        if (rateCode != 0 && rate != stream.sampleRate)
            return {};

        std::uint8_t crc = 0;

        for (std::size_t i = 0; i < at; ++i)
            crc = crc8Table[crc ^ header[i]];

        if (crc != header[at])
            return {};

        frame.headerBytes = at + 1;
        frame.first = variable ? (juce::int64) number : (juce::int64) number * fixedBlock;

        if (frame.first >= stream.total)
            return {};

        return frame;
    }

    /** Whether the frame's checksum closes at end: the checksum of a whole frame, its own
        two checksum bytes included, is 0. The smallest frame has a byte of audio.
    */
    bool closesAt (std::uint16_t crc, const Frame& frame, std::size_t end)
    {
        return crc == 0 && end >= frame.offset + frame.headerBytes + 3;
    }
} // namespace

juce::int64 wholeSamples (const unsigned char* data, std::size_t size)
{
    const auto stream = readStream (data, size);

    if (! stream || stream->total == 0)
        return -1;

    const std::size_t start = stream->audioStart;

    if (start >= size)
        return 0;

    const bool variable = size - start >= 2 && data[start + 1] == 0xf9;
    const auto firstFrame = readFrame (data, size, start, *stream, variable, 0);

    if (! firstFrame)
        return size - start < 16 ? 0 : -1; // cut inside the first frame's header, or not audio

    // Frames are searched for in the last three frames' worth of bytes, plus room for tags;
    // a header that understates the largest frame only makes the answer "can't tell".
    const juce::int64 fixedBlock = firstFrame->blockSize; // a fixed stream's frames all have the first one's size
    const std::size_t frameBound = stream->maxFrame > 0
                                       ? (std::size_t) stream->maxFrame
                                       : (std::size_t) (stream->maxBlock > 0 ? stream->maxBlock : 65536) * (std::size_t) stream->channels * 4 + 32;
    const std::size_t reach = 3 * frameBound + 4096;
    const std::size_t from = size - start > reach ? size - reach : start;

    std::vector<Frame> frames;

    if (from == start)
        frames.push_back (*firstFrame);

    for (std::size_t at = from == start ? start + 1 : from; at < size; ++at)
        if (data[at] == 0xff)
            if (const auto frame = readFrame (data, size, at, *stream, variable, fixedBlock))
                frames.push_back (*frame);

    // A header is real when it starts the audio, or when the checksum of a frame closes
    // right where it starts and its first sample follows that frame's last.
    // A file made of false headers could cost a checksum over the rest of the file for
    // each of them: past a budget far above what real streams use, the answer is "can't tell".
    std::vector<bool> real (frames.size());
    std::size_t budget = std::size_t (1) << 24;

    if (! frames.empty() && frames.front().offset == start)
        real.front() = true;

    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        std::uint16_t crc = 0;
        std::size_t next = i + 1;

        for (std::size_t at = frames[i].offset; at < size && next < frames.size(); ++at)
        {
            if (budget-- == 0)
                return -1;

            crc = crc16Step (crc, data[at]);

            while (next < frames.size() && frames[next].offset <= at)
                ++next;

            if (next < frames.size() && frames[next].offset == at + 1 && closesAt (crc, frames[i], at + 1)
                && frames[next].first == frames[i].first + frames[i].blockSize)
            {
                real[next] = true;
                break;
            }
        }
    }

    std::size_t last = frames.size();

    while (last > 0 && ! real[last - 1])
        --last;

    if (last == 0)
        return -1;

    // The last real frame is whole when its checksum closes: anywhere for the stream's
    // last frame (tags may follow it), and for any other only at the end of the file or
    // inside the header that would follow it (a whole frame followed by more of the
    // stream would have made that header real). A cut last frame whose running checksum
    // happens to reach 0, about once in 65,536 bytes, passes as whole.
    const Frame& frame = frames[last - 1];
    const bool lastOfStream = frame.first + frame.blockSize >= stream->total;
    std::uint16_t crc = 0;
    bool whole = false;

    for (std::size_t at = frame.offset; at < size && ! whole; ++at)
    {
        crc = crc16Step (crc, data[at]);
        whole = closesAt (crc, frame, at + 1) && (lastOfStream || size - (at + 1) < 16);
    }

    return std::min (stream->total, whole ? frame.first + frame.blockSize : frame.first);
}

juce::int64 wholeSamplesOfFile (const juce::File& file)
{
    return FileBytes::parseMapped (file, juce::int64 (-1), wholeSamples);
}

juce::int64 decodedSamplesOfFile (const juce::File& file)
{
    std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)> decoder (FLAC__stream_decoder_new(),
                                                                                           &FLAC__stream_decoder_delete);
    if (decoder == nullptr)
        return 0;

    juce::int64 samples = 0;

    const auto counted = [] (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const*, void* total) {
        *static_cast<juce::int64*> (total) += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    const auto passedOver = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};

    if (FLAC__stream_decoder_init_file (decoder.get(), file.getFullPathName().toRawUTF8(), counted, nullptr, passedOver, &samples)
        != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return 0;

    FLAC__stream_decoder_process_until_end_of_stream (decoder.get());
    FLAC__stream_decoder_finish (decoder.get());
    return samples;
}

} // namespace Tolva::Flac
