#include "core/Formats.h"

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
        explicit ShortReadWatch (const juce::File& file) : stream (file) {}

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

    /** JUCE's WAV and AIFF readers zero-fill the samples that a cut-off file lacks and
        still report success, so a file cut inside its audio would be measured with a
        silent end. Their reads stay within the length the header gives, so a short
        read of the stream can only mean the file is shorter than it says: the reader
        then fails, as any other decoder does at an early end.
    */
    class WholeDataReader final : public juce::AudioFormatReader
    {
    public:
        WholeDataReader (std::unique_ptr<juce::AudioFormatReader> pcm, ShortReadWatch& streamOfPcm)
            : juce::AudioFormatReader (nullptr, pcm->getFormatName())
            , source (std::move (pcm))
            , watch (streamOfPcm)
        {
            sampleRate = source->sampleRate;
            bitsPerSample = source->bitsPerSample;
            lengthInSamples = source->lengthInSamples;
            numChannels = source->numChannels;
            usesFloatingPointData = source->usesFloatingPointData;
            metadataValues = source->metadataValues;
            watch.cameUpShort = false; // reads of the header while opening don't count
        }

        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
        {
            return source->readSamples (dest, numDest, offset, start, count) && ! watch.cameUpShort;
        }

    private:
        std::unique_ptr<juce::AudioFormatReader> source; // owns the stream that watch is
        ShortReadWatch& watch;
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

    return std::make_unique<WholeDataReader> (std::move (reader), watch);
}

static std::unique_ptr<juce::AudioFormatReader> openWith (juce::AudioFormat& format, const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return {};

    // The reader takes the stream; on failure the format deletes it.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream.release(), true));
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file, bool mpeg1Frames)
{
    auto& all = formats();

    if (file.hasFileExtension ("m4b;m4a"))
        return openWith (all.mpeg4, file);

    if (file.hasFileExtension ("mp3"))
    {
        if (auto reader = openWith (all.mp3, file))
            return reader;

        return mpeg1Frames ? openWith (*all.juceMp3, file) : nullptr;
    }

    for (auto* format : all.list)
    {
        if (! format->canHandleFile (file))
            continue;

        const bool pcm = format == all.list[0] || format == all.list[1]; // WAV, AIFF

        if (auto reader = pcm ? openPcm (*format, file) : openWith (*format, file))
            return reader;
    }

    return {};
}

} // namespace Tolva
