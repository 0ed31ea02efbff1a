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

static std::unique_ptr<juce::AudioFormatReader> openWith (juce::AudioFormat& format, const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return {};

    // The reader takes the stream; on failure the format deletes it.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream.release(), true));
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file, bool mpeg1)
{
    auto& all = formats();

    if (file.hasFileExtension ("m4b;m4a"))
        return openWith (all.mpeg4, file);

    if (file.hasFileExtension ("mp3"))
    {
        if (auto reader = openWith (all.mp3, file))
            return reader;

        return mpeg1 ? openWith (*all.juceMp3, file) : nullptr;
    }

    for (auto* format : all.list)
        if (format->canHandleFile (file))
            if (auto reader = openWith (*format, file))
                return reader;

    return {};
}

} // namespace Tolva
