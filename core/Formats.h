#pragma once

#include "core/FFmpegAudioFormat.h"

#include <functional>
#include <memory>

namespace Tolva
{

/** The audio formats that files are read with. Made once, on first use from any thread,
    and kept until the program ends; they hold no state, so any thread may use them.
*/
struct Formats
{
    Formats();

    /** WAV, AIFF, FLAC and JUCE's MP3 reader (MPEG-1 only), in this order: they read every
        file that is neither MP3 nor M4B nor M4A, and JUCE's MP3 reader is the fallback for
        MPEG-1 files that FFmpeg cannot open.
    */
    juce::OwnedArray<juce::AudioFormat> list;
    juce::AudioFormat* juceMp3 = nullptr; // the last of the list

    FFmpegAudioFormat mp3 { FFmpegAudioFormat::Container::mp3 };     // first choice for ".mp3"
    FFmpegAudioFormat mpeg4 { FFmpegAudioFormat::Container::mpeg4 }; // the only one for ".m4a", ".m4b"
};

Formats& formats();

/** Opens a reader for a file, chosen by its extension (any letter case):
    - ".m4b", ".m4a": FFmpeg's MPEG-4 reader only;
    - ".mp3": FFmpeg's MP3 reader only: JUCE's MP3 decoder writes past its buffers on some
      damaged files, so it is never handed one;
    - any other: the first of formats().list that claims the extension and opens the file;
      a WAV, AIFF or FLAC reader fails its reads when the file holds less audio than its
      header says; an AIFF whose comment or marker chunk counts more entries than it
      holds is not opened (see Aiff.h).
    Each attempt opens its own stream. nullptr when no reader could be made.
*/
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file);

/** Another reader of the file, which `reader` (from openReader) reads, that decodes on its
    own and gives the same samples to the bit: for decoding stretches of a long file side by
    side. A WAV, AIFF or FLAC reader always can have one (when the file still opens as it
    did); an FFmpeg reader as FFmpegAudioFormat::createTwinReader says; JUCE's MP3 reader
    never. nullptr when there is none: the file is then decoded by `reader` alone. Not while
    `reader` is reading.
*/
std::unique_ptr<juce::AudioFormatReader> openTwinReader (const juce::File& file, juce::AudioFormatReader& reader);

} // namespace Tolva
