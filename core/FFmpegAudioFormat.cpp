#include "core/FFmpegAudioFormat.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace Tolva
{

namespace
{
    // Decoded before a seek target and thrown away, so that the decoder reaches the target in
    // the state a decode from the start would have: an MP3 frame may take its data from up
    // to 511 bytes back (several frames at low bit rates), and every frame overlaps the last.
    constexpr juce::int64 prerollSamples = 16 * 1152;

    // FFmpeg reads the file through this buffer: large enough that a read is rarely a system call.
    constexpr int ioBufferBytes = 1 << 16;

    template <auto release>
    struct FreeWith
    {
        template <typename T>
        void operator() (T* p) const
        {
            release (&p);
        }
    };

    struct FreeIo
    {
        void operator() (AVIOContext* io) const
        {
            av_freep (&io->buffer); // FFmpeg may have replaced the buffer it was given
            avio_context_free (&io);
        }
    };

    int readStream (void* opaque, uint8_t* buffer, int size)
    {
        const int read = static_cast<juce::InputStream*> (opaque)->read (buffer, size);
        return read > 0 ? read : AVERROR_EOF;
    }

    int64_t seekStream (void* opaque, int64_t offset, int whence)
    {
        auto& stream = *static_cast<juce::InputStream*> (opaque);

        switch (whence & ~AVSEEK_FORCE)
        {
            case AVSEEK_SIZE:
                return stream.getTotalLength();
            case SEEK_SET:
                break;
            case SEEK_CUR:
                offset += stream.getPosition();
                break;
            case SEEK_END:
                if (stream.getTotalLength() < 0)
                    return AVERROR (ENOSYS);
                offset += stream.getTotalLength();
                break;
            default:
                return AVERROR (EINVAL);
        }

        return stream.setPosition (offset) ? offset : AVERROR (EIO);
    }

    /** Whether an MP3 packet starts with an MPEG audio frame header (any layer). The parser
        also hands out what lies between frames (ID3v1 and APE tags, most often where files
        were joined), which the decoder drops without a sample, so it is no audio here either.
    */
    bool startsWithFrame (const AVPacket& packet)
    {
        const auto* b = packet.data;
        return packet.size >= 4 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0
               && ((b[1] >> 3) & 3) != 1                // version reserved
               && ((b[1] >> 1) & 3) != 0                // layer reserved
               && (b[2] >> 4) != 0 && (b[2] >> 4) != 15 // free format, bad bit rate
               && ((b[2] >> 2) & 3) != 3;               // rate reserved
    }

    /** Samples trimmed from the decoder's output for this packet (the encoder delay at the
        start, padding at the end), as the demuxer declares them.
    */
    juce::int64 trimmedSamples (const AVPacket& packet)
    {
        size_t size = 0;
        const auto* skip = av_packet_get_side_data (&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);

        if (skip == nullptr || size < 8)
            return 0;

        return (juce::int64) AV_RL32 (skip) + (juce::int64) AV_RL32 (skip + 4);
    }

    class FFmpegReader final : public juce::AudioFormatReader
    {
    public:
        FFmpegReader (juce::InputStream* stream, const AVInputFormat* demuxer, bool mpegAudio)
            : juce::AudioFormatReader (stream, "FFmpeg")
            , framesOnly (mpegAudio)
        {
            usesFloatingPointData = true;
            bitsPerSample = 32;
            opened = open (demuxer) && measureLength() && keepSeekPoints (demuxer) && start();
        }

        /** A twin of an open reader, on another stream of the same file: it takes what the
            original learnt by reading the file through instead of reading it again.
        */
        FFmpegReader (juce::InputStream* stream, const FFmpegReader& original)
            : juce::AudioFormatReader (stream, "FFmpeg")
            , framesOnly (original.framesOnly)
        {
            usesFloatingPointData = true;
            bitsPerSample = 32;
            opened = original.opened && open (original.format->iformat) && takeFacts (original);
        }

        bool isOpen() const { return opened; }

        /** Whether a twin decodes every sample to the bit as this reader does: MP3 frames
            and lossless audio. An AAC decoder's noise substitution draws random numbers
            from a state that only a decode from the start has.
        */
        bool twinsDecodeAlike() const
        {
            const auto codecId = codec->codec_id;
            return opened && (framesOnly || codecId == AV_CODEC_ID_ALAC || codecId == AV_CODEC_ID_FLAC);
        }

        bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            clearSamplesBeyondAvailableLength (destSamples, numDestChannels, startOffsetInDestBuffer,
                                               startSampleInFile, numSamples, lengthInSamples);

            if (numSamples <= 0)
                return true;

            const auto dest = reinterpret_cast<float* const*> (destSamples);
            const auto channels = (int) numChannels;
            int done = 0;

            if (moveTo (startSampleInFile))
            {
                while (done < numSamples)
                {
                    const auto at = startSampleInFile + done;

                    if (at == frameEnd && ! nextFrame())
                    {
                        positioned = false; // the decoder's place is lost: the next read seeks
                        break;
                    }

                    const int offset = (int) (at - frameStart);
                    const int count = (int) std::min<juce::int64> (numSamples - done, frameEnd - at);
                    const int frameChannels = std::min (channels, decoded->ch_layout.nb_channels);

                    for (int c = 0; c < numDestChannels; ++c)
                    {
                        if (dest[c] == nullptr)
                            continue;

                        auto* out = dest[c] + startOffsetInDestBuffer + done;

                        if (c < frameChannels)
                            std::copy_n (reinterpret_cast<const float*> (decoded->extended_data[c]) + offset, count, out);
                        else
                            std::fill_n (out, count, 0.0f);
                    }

                    done += count;
                }
            }

            if (done == numSamples)
                return true;

            for (int c = 0; c < numDestChannels; ++c)
                if (dest[c] != nullptr)
                    std::fill_n (dest[c] + startOffsetInDestBuffer + done, numSamples - done, 0.0f);

            return false;
        }

    private:
        bool open (const AVInputFormat* demuxer)
        {
            auto* buffer = static_cast<unsigned char*> (av_malloc (ioBufferBytes));

            if (buffer == nullptr)
                return false;

            io.reset (avio_alloc_context (buffer, ioBufferBytes, 0, input, readStream, nullptr, seekStream));

            if (io == nullptr)
            {
                av_free (buffer);
                return false;
            }

            auto* context = avformat_alloc_context();

            if (context == nullptr)
                return false;

            context->pb = io.get();

            // On failure this frees the context.
            if (avformat_open_input (&context, nullptr, demuxer, nullptr) < 0)
                return false;

            format.reset (context);
            const AVCodec* decoder = nullptr;

            for (unsigned i = 0; i < format->nb_streams; ++i)
            {
                auto* stream = format->streams[i];

                if (streamIndex < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO
                    && (decoder = avcodec_find_decoder (stream->codecpar->codec_id)) != nullptr)
                    streamIndex = (int) i;
                else
                    stream->discard = AVDISCARD_ALL; // cover art, chapter texts: never read
            }

            if (streamIndex < 0)
                return false;

            auto* stream = format->streams[streamIndex];
            timeBase = stream->time_base;
            codec.reset (avcodec_alloc_context3 (decoder));
            packet.reset (av_packet_alloc());
            frame.reset (av_frame_alloc());
            converted.reset (av_frame_alloc());

            if (codec == nullptr || packet == nullptr || frame == nullptr || converted == nullptr
                || avcodec_parameters_to_context (codec.get(), stream->codecpar) < 0)
                return false;

            codec->pkt_timebase = timeBase;
            return avcodec_open2 (codec.get(), decoder, nullptr) >= 0;
        }

        /** Reads every packet once, without decoding, to learn the exact length: packets
            carry their durations and the demuxer marks the samples the decoder will trim.
        */
        bool measureLength()
        {
            juce::int64 streamPackets = 0;

            for (;;)
            {
                const int result = av_read_frame (format.get(), packet.get());

                if (result == AVERROR_EOF)
                    break;

                if (result < 0)
                    return false;

                streamPackets += packet->stream_index == streamIndex ? 1 : 0;

                if (isAudio (*packet))
                {
                    if (firstTimestamp == AV_NOPTS_VALUE)
                        firstTimestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;

                    const auto trimmed = trimmedSamples (*packet);

                    // A packet marked for discarding without saying how much is dropped whole.
                    if (trimmed > 0 || (packet->flags & AV_PKT_FLAG_DISCARD) == 0)
                    {
                        declaredDuration += std::max<int64_t> (packet->duration, 0);
                        declaredTrim += trimmed;
                    }
                }

                av_packet_unref (packet.get());
            }

            // An index that lists more packets than could be read belongs to a file cut short.
            return streamPackets >= avformat_index_get_entries_count (format->streams[streamIndex])
                   && firstTimestamp != AV_NOPTS_VALUE && declaredDuration > 0;
        }

        /** A twin's facts and index from its original. The MP3 demuxer knows exactly where
            its packets lie only once it has read up to them (the original read them all), so
            the twin is handed that index; an MPEG-4 file carries its own.
        */
        bool takeFacts (const FFmpegReader& original)
        {
            if (streamIndex != original.streamIndex || codec->codec_id != original.codec->codec_id)
                return false;

            firstTimestamp = original.firstTimestamp;
            declaredDuration = original.declaredDuration;
            declaredTrim = original.declaredTrim;
            origin = original.origin;
            sampleRate = original.sampleRate;
            numChannels = original.numChannels;
            lengthInSamples = original.lengthInSamples;
            positioned = false; // the first read seeks

            seekPoints = original.seekPoints;
            return true;
        }

        /** The MP3 demuxer learns where its packets lie only by reading up to them, and adds
            each packet it reads to its index, in timestamp order: a packet missing from the
            middle of the index (FFmpeg keeps it to a bounded size by dropping every other
            entry) is inserted by moving all the later ones, which for a file read through
            once and then again costs more than decoding it. So after the first pass its
            index is kept aside as seek points, the file opened afresh, and the points handed
            to the demuxer only as far as each seek needs them (see giveSeekPoints): reading
            on from a seek then only ever adds at the index's end.
        */
        bool keepSeekPoints (const AVInputFormat* demuxer)
        {
            if (! framesOnly)
                return true;

            auto* stream = format->streams[streamIndex];
            auto points = std::make_shared<std::vector<AVIndexEntry>>();

            for (int i = 0, n = avformat_index_get_entries_count (stream); i < n; ++i)
                points->push_back (*avformat_index_get_entry (stream, i));

            seekPoints = std::move (points);

            // Afresh: the demuxer before the I/O context it reads through.
            const auto codecId = codec->codec_id;
            format.reset();
            io.reset();
            streamIndex = -1;
            return input->setPosition (0) && open (demuxer) && codec->codec_id == codecId;
        }

        /** Hands the demuxer the seek points up to a timestamp that it does not have yet,
            after the last entry of its index, so that each is added at the end.
        */
        void giveSeekPoints (int64_t timestamp)
        {
            if (seekPoints == nullptr)
                return;

            auto* stream = format->streams[streamIndex];
            const int count = avformat_index_get_entries_count (stream);
            const auto last = count > 0 ? avformat_index_get_entry (stream, count - 1)->timestamp : std::numeric_limits<int64_t>::min();
            const auto byTime = [] (int64_t t, const AVIndexEntry& e) { return t < e.timestamp; };

            for (auto p = std::upper_bound (seekPoints->begin(), seekPoints->end(), last, byTime);
                 p != seekPoints->end() && p->timestamp <= timestamp; ++p)
                if (av_add_index_entry (stream, p->pos, p->timestamp, p->size, p->min_distance, p->flags) < 0)
                    return;
        }

        /** Decodes the first frame, which gives the rate, the channels and the timestamp of
            the first sample kept.
        */
        bool start()
        {
            if (! rewind() || ! nextFrame())
                return false;

            sampleRate = decoded->sample_rate;
            numChannels = (unsigned int) decoded->ch_layout.nb_channels;

            if (decoded->sample_rate <= 0 || numChannels == 0)
                return false;

            origin = decoded->pts != AV_NOPTS_VALUE ? toSamples (decoded->pts) : 0;
            lengthInSamples = toSamples (declaredDuration) - declaredTrim;
            return lengthInSamples > 0;
        }

        /** The packets that are read, counted and decoded: those of the stream, and of an
            MP3 only the frames.
        */
        bool isAudio (const AVPacket& p) const
        {
            return p.stream_index == streamIndex && (! framesOnly || startsWithFrame (p));
        }

        juce::int64 toSamples (int64_t timestamp) const
        {
            return av_rescale_q (timestamp, timeBase, AVRational { 1, (int) sampleRate });
        }

        /** Back to the first packet. There the demuxer marks the encoder delay again, so
            decoding restarts exactly as it first began.
        */
        bool rewind()
        {
            giveSeekPoints (firstTimestamp);

            if (av_seek_frame (format.get(), streamIndex, firstTimestamp, AVSEEK_FLAG_BACKWARD) < 0)
                return false;

            avcodec_flush_buffers (codec.get());
            draining = false;
            frameStart = frameEnd = 0;
            decoded = nullptr;
            return true;
        }

        /** Makes frameStart <= target <= frameEnd, decoding forward from here when the target
            is at hand and seeking otherwise.
        */
        bool moveTo (juce::int64 target)
        {
            if (! positioned || target < frameStart || target - frameEnd > prerollSamples)
                positioned = seek (target);

            while (positioned && frameEnd < target)
                positioned = nextFrame();

            return positioned;
        }

        bool seek (juce::int64 target)
        {
            const auto from = target - prerollSamples;

            if (from > 0)
            {
                const auto timestamp = av_rescale_q (from + origin, AVRational { 1, (int) sampleRate }, timeBase);
                giveSeekPoints (timestamp);

                if (av_seek_frame (format.get(), streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0)
                {
                    avcodec_flush_buffers (codec.get());
                    draining = false;

                    if (receive() && decoded->pts != AV_NOPTS_VALUE)
                    {
                        frameStart = toSamples (decoded->pts) - origin;
                        frameEnd = frameStart + decoded->nb_samples;

                        if (frameStart >= 0 && frameStart <= target)
                            return true;
                    }
                }
            }

            // From the start: slower for a far target, but sure.
            return rewind();
        }

        /** The next frame, counted on from the last one. */
        bool nextFrame()
        {
            if (! receive())
                return false;

            frameStart = frameEnd;
            frameEnd += decoded->nb_samples;
            return true;
        }

        /** Decodes the next frame into `decoded`, as planar float. False at the end of the
            stream and on any error.
        */
        bool receive()
        {
            for (;;)
            {
                const int result = avcodec_receive_frame (codec.get(), frame.get());

                if (result == 0)
                    break;

                if (result != AVERROR (EAGAIN) || draining)
                    return false;

                const int read = av_read_frame (format.get(), packet.get());

                if (read == AVERROR_EOF)
                {
                    draining = true;
                    avcodec_send_packet (codec.get(), nullptr);
                    continue;
                }

                if (read < 0)
                    return false;

                const int sent = isAudio (*packet) ? avcodec_send_packet (codec.get(), packet.get()) : 0;
                av_packet_unref (packet.get());

                if (sent < 0)
                    return false;
            }

            if (sampleRate > 0 && frame->sample_rate != (int) sampleRate)
                return false;

            if (frame->format == AV_SAMPLE_FMT_FLTP)
            {
                decoded = frame.get();
                return true;
            }

            return convert();
        }

        /** Decoders of lossless and PCM audio give integers or interleaved samples. */
        bool convert()
        {
            if (resampler == nullptr)
                resampler.reset (swr_alloc());

            av_frame_unref (converted.get());

            if (resampler == nullptr || av_channel_layout_copy (&converted->ch_layout, &frame->ch_layout) < 0)
                return false;

            converted->sample_rate = frame->sample_rate;
            converted->format = AV_SAMPLE_FMT_FLTP;
            int result = swr_convert_frame (resampler.get(), converted.get(), frame.get());

            if (result == AVERROR_INPUT_CHANGED || result == AVERROR_OUTPUT_CHANGED)
            {
                swr_close (resampler.get());
                result = swr_convert_frame (resampler.get(), converted.get(), frame.get());
            }

            if (result < 0 || converted->nb_samples != frame->nb_samples)
                return false;

            converted->pts = frame->pts;
            decoded = converted.get();
            return true;
        }

        // Destroyed in reverse order: the demuxer before the I/O context it reads through.
        std::unique_ptr<AVIOContext, FreeIo> io;
        std::unique_ptr<AVFormatContext, FreeWith<avformat_close_input>> format;
        std::unique_ptr<AVCodecContext, FreeWith<avcodec_free_context>> codec;
        std::unique_ptr<AVPacket, FreeWith<av_packet_free>> packet;
        std::unique_ptr<AVFrame, FreeWith<av_frame_free>> frame, converted;
        std::unique_ptr<SwrContext, FreeWith<swr_free>> resampler;

        const bool framesOnly;
        int streamIndex = -1;
        AVRational timeBase {};
        int64_t firstTimestamp = AV_NOPTS_VALUE;
        int64_t declaredDuration = 0; // in timeBase
        juce::int64 declaredTrim = 0; // in samples
        juce::int64 origin = 0;       // stream time of the first sample kept, in samples
        bool opened = false;

        // Of an MP3: where its packets lie, learnt by the first reader of the file in reading
        // it through, shared with its twins and never changed.
        std::shared_ptr<const std::vector<AVIndexEntry>> seekPoints;

        // The frame being read out holds samples frameStart to frameEnd of the decoded length.
        AVFrame* decoded = nullptr; // frame or converted
        juce::int64 frameStart = 0, frameEnd = 0;
        bool positioned = true; // false after a failure: the next read seeks
        bool draining = false;  // the demuxer has ended and the decoder is being emptied
    };
} // namespace

FFmpegAudioFormat::FFmpegAudioFormat (Container c)
    : juce::AudioFormat (c == Container::mp3 ? "MP3 (FFmpeg)" : "MPEG-4 audio (FFmpeg)",
                         c == Container::mp3 ? ".mp3" : ".m4a .m4b")
    , container (c)
{
    [[maybe_unused]] static const bool quiet = [] {
        av_log_set_level (AV_LOG_QUIET);
        return true;
    }();
}

juce::AudioFormatReader* FFmpegAudioFormat::createTwinReader (juce::AudioFormatReader& reader, juce::InputStream* stream)
{
    std::unique_ptr<juce::InputStream> owned (stream);
    auto* original = dynamic_cast<FFmpegReader*> (&reader);

    if (stream == nullptr || original == nullptr || ! original->twinsDecodeAlike())
        return nullptr;

    auto twin = std::make_unique<FFmpegReader> (owned.release(), *original);
    return twin->isOpen() ? twin.release() : nullptr;
}

juce::AudioFormatReader* FFmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    const auto* demuxer = av_find_input_format (container == Container::mp3 ? "mp3" : "mp4");
    auto reader = std::make_unique<FFmpegReader> (sourceStream, demuxer, container == Container::mp3);

    if (reader->isOpen())
        return reader.release();

    reader->input = nullptr; // not the reader's to delete

    if (deleteStreamIfOpeningFails)
        delete sourceStream;

    return nullptr;
}

} // namespace Tolva
