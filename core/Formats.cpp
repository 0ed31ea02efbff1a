#include "core/Formats.h"

#include "core/Aiff.h"
#include "core/Flac.h"

#include <optional>

namespace Tolva
{

Formats::Formats()
{
    list.add (new juce::WavAudioFormat());
    list.add (new juce::AiffAudioFormat());
    list.add (new juce::FlacAudioFormat());
    juceMp3 = list.add (new juce::MP3AudioFormat());
}

Formats& formats()
{
    static Formats instance;
    return instance;
}

namespace
{
    /** A file stream that remembers whether a read came up short. */
    class ShortReadWatch final : public juce::InputStream
    {
    public:
        explicit ShortReadWatch (const juce::File& file)
            : stream (file)
        {
        }

        bool openedOk() const { return stream.openedOk(); }

        int read (void* dest, int bytes) override
        {
            const int got = stream.read (dest, bytes);
            cameUpShort = cameUpShort || got < bytes;
            return got;
        }

        juce::int64 getTotalLength() override { return stream.getTotalLength(); }
        bool isExhausted() override { return stream.isExhausted(); }
        juce::int64 getPosition() override { return stream.getPosition(); }
        bool setPosition (juce::int64 position) override { return stream.setPosition (position); }

        bool cameUpShort = false;

    private:
        juce::FileInputStream stream;
    };

    /** JUCE's WAV, AIFF and FLAC readers zero-fill the samples that a cut-off file lacks
        and still report success, so a file cut inside its audio would be measured with a
        silent end. This reader fails instead, as any other decoder does at an early end:
        - WAV and AIFF reads stay within the length the header gives, so a short read of
          their stream can only mean the file is shorter than it says;
        - a FLAC file's whole frames say how many samples it holds (FLAC reads past the
          end of the stream as a matter of course, so a short read says nothing there).
    */
    class WholeDataReader final : public juce::AudioFormatReader
    {
    public:
        WholeDataReader (juce::AudioFormat& formatOfDecoded, std::unique_ptr<juce::AudioFormatReader> decoded, ShortReadWatch* streamOfDecoded,
                         juce::int64 samplesHeld)
            : juce::AudioFormatReader (nullptr, decoded->getFormatName())
            , format (formatOfDecoded)
            , held (samplesHeld)
            , source (std::move (decoded))
            , watch (streamOfDecoded)
        {
            sampleRate = source->sampleRate;
            bitsPerSample = source->bitsPerSample;
            lengthInSamples = source->lengthInSamples;
            numChannels = source->numChannels;
            usesFloatingPointData = source->usesFloatingPointData;
            metadataValues = source->metadataValues;

            if (watch != nullptr)
                watch->cameUpShort = false; // reads of the header while opening don't count
        }

        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
        {
            // Checked first: JUCE's FLAC reader seeks for a read past the frames, and
            // libFLAC may never return from a seek through a damaged file.
            return std::min (start + count, lengthInSamples) <= held
                   && source->readSamples (dest, numDest, offset, start, count)
                   && (watch == nullptr || ! watch->cameUpShort);
        }

        /** Another reader of the same file, or nullptr when it does not open as this one did.
            PCM samples lie at fixed places and FLAC frames decode on their own, so a reader
            positioned anywhere gives what a read from the start gives there, to the bit.
        */
        std::unique_ptr<juce::AudioFormatReader> twin (const juce::File& file) const;

        juce::AudioFormat& format; // WAV, AIFF or FLAC, which made source
        const juce::int64 held;    // samples the file really holds

    private:
        std::unique_ptr<juce::AudioFormatReader> source; // owns the stream that watch is
        ShortReadWatch* watch;                           // nullptr for FLAC
    };
} // namespace

static std::unique_ptr<juce::AudioFormatReader> openPcm (juce::AudioFormat& format, const juce::File& file)
{
    auto stream = std::make_unique<ShortReadWatch> (file);

    if (! stream->openedOk())
        return {};

    auto& watch = *stream;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

    if (reader == nullptr)
        return {};

    // JUCE's WAV and AIFF readers copy through a buffer of 5,760 bytes, a whole number of
    // frames at a time: a larger frame (thousands of channels, which only a damaged header
    // gives) would be read zero frames at a time, for ever.
    constexpr juce::int64 largestFrameBytes = 480 * 3 * 4;
    const auto frameBytes = (juce::int64) reader->numChannels * reader->bitsPerSample / 8;

    if (frameBytes < 1 || frameBytes > largestFrameBytes)
        return {};

    const auto length = reader->lengthInSamples;
    return std::make_unique<WholeDataReader> (format, std::move (reader), &watch, length);
}

static std::unique_ptr<juce::AudioFormatReader> openWith (juce::AudioFormat& format, const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return {};

    // The reader takes the stream; on failure the format deletes it.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream.release(), true));
}

/** held: the samples the file holds, when an earlier reader of it has counted them. */
static std::unique_ptr<juce::AudioFormatReader> openFlac (juce::AudioFormat& format, const juce::File& file, std::optional<juce::int64> held = {})
{
    auto reader = openWith (format, file);

    if (reader == nullptr)
        return {};

    if (! held)
    {
        // Where the frames at the end can't tell, they are decoded and counted, so that a
        // damaged header promising hours is not measured as hours of the silence JUCE's
        // reader fills in (nor read through seeks that never end).
        const auto whole = Flac::wholeSamplesOfFile (file);
        held = std::min (reader->lengthInSamples, whole >= 0 ? whole : Flac::decodedSamplesOfFile (file));
    }

    return std::make_unique<WholeDataReader> (format, std::move (reader), nullptr, *held);
}

std::unique_ptr<juce::AudioFormatReader> WholeDataReader::twin (const juce::File& file) const
{
    auto reader = watch != nullptr ? openPcm (format, file) : openFlac (format, file, held);

    if (reader == nullptr || reader->sampleRate != sampleRate || reader->numChannels != numChannels
        || reader->lengthInSamples != lengthInSamples)
        return {};

    return reader;
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    auto& all = formats();

    if (file.hasFileExtension ("m4b;m4a"))
        return openWith (all.mpeg4, file);

    if (file.hasFileExtension ("mp3"))
        return openWith (all.mp3, file);

    for (auto* format : all.list)
    {
        if (! format->canHandleFile (file))
            continue;

        const bool pcm = format == all.list[0] || format == all.list[1]; // WAV, AIFF
        const bool flac = format == all.list[2];

        if (format == all.list[1] && ! Aiff::entriesFitTheirChunks (file))
            continue;

        if (auto reader = pcm ? openPcm (*format, file) : flac ? openFlac (*format, file)
                                                               : openWith (*format, file))
            return reader;
    }

    return {};
}

std::unique_ptr<juce::AudioFormatReader> openTwinReader (const juce::File& file, juce::AudioFormatReader& reader)
{
    if (const auto* whole = dynamic_cast<const WholeDataReader*> (&reader))
        return whole->twin (file);

    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return {};

    return std::unique_ptr<juce::AudioFormatReader> (FFmpegAudioFormat::createTwinReader (reader, stream.release()));
}

} // namespace Tolva
