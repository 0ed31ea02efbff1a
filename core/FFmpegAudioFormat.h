#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace Tolva
{

/** Reads MP3 files and MPEG-4 audio files (".m4a", ".m4b") through FFmpeg's libraries, in
    place of the platform's audio file services, which do not exist here.

    The container is fixed per instance and never guessed from the data, so a file whose
    extension does not match its contents fails to open. A reader it creates:
    - reports the exact decoded length: the encoder delay and padding that the container
      declares (AAC priming in the edit list, the MP3 encoder's Info tag) are removed;
    - reads 32-bit float samples at the native rate, all channels, sample-accurately from any
      position (a jump backwards or far ahead seeks, then decodes and discards up to the
      sample); reads that follow each other never seek;
    - on a decode error or an early end of the stream, zero-fills what it could not read and
      returns false from read.
    FFmpeg's own logging is switched off for the whole process when the first instance is made.
*/
class FFmpegAudioFormat final : public juce::AudioFormat
{
public:
    enum class Container
    {
        mp3,  // ".mp3"
        mpeg4 // ".m4a", ".m4b"
    };

    explicit FFmpegAudioFormat (Container);

    /** Returns nullptr when the stream cannot be opened and decoded as this container; the
        stream is then deleted when deleteStreamIfOpeningFails is set. A reader owns its stream.
    */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** Another reader of the file that `reader` (made by an FFmpegAudioFormat) reads, on
        `stream` (which it owns; it is deleted when no twin is made), that decodes on its
        own and gives the very samples `reader` gives at every position, to the bit: so
        several twins can decode different stretches of a long file side by side. It is made
        without reading the file through again, from what `reader` learnt when it opened.
        Must not be called while `reader` is reading.

        nullptr when `reader` is not one of these, or when a decode from another starting
        point could differ: only MP3 and lossless audio qualify, since an AAC decoder's
        noise substitution depends on all that was decoded before.
    */
    static juce::AudioFormatReader* createTwinReader (juce::AudioFormatReader& reader, juce::InputStream* stream);

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    /** Decoding only: always nullptr. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    using juce::AudioFormat::createWriterFor;

private:
    Container container;
};

} // namespace Tolva
