/*
 * Turns a file's extension into a format code and a format code into its display name; summary()
 * joins that name with the bit rate, sample rate and channel count into one line.
 */
#include "core/FileFacts.h"

#include "core/Words.h"

namespace Tolva
{

// The extension is lower-cased first, so ".WAV" is wav; a missing or unknown extension gives
// other, never none.
int FileFacts::formatOf (const juce::File& file)
{
    const auto ext = file.getFileExtension().toLowerCase();

    if (ext == ".wav")
        return wav;
    if (ext == ".aif" || ext == ".aiff")
        return aiff;
    if (ext == ".flac")
        return flac;
    if (ext == ".mp3")
        return mp3;
    if (ext == ".m4b")
        return m4b;
    if (ext == ".m4a")
        return m4a;
    return other;
}

const char* FileFacts::nameOf (int format)
{
    // none, other and any unlisted value all fall to "audio".
    switch (format)
    {
        case FileFacts::wav:
            return "WAV";
        case FileFacts::aiff:
            return "AIFF";
        case FileFacts::flac:
            return "FLAC";
        case FileFacts::mp3:
            return "MP3";
        case FileFacts::m4b:
            return "M4B";
        case FileFacts::m4a:
            return "M4A";
        default:
            return "audio";
    }
}

juce::String FileFacts::summary() const
{
    juce::StringArray parts;
    parts.add (nameOf (format));

    // The bit rate appears only for an MP3 with at least one counted frame (minKbps above 0): CBR
    // shows the one rate, VBR shows the lowest and highest rates.
    if (format == mp3 && minKbps > 0)
    {
        if (cbr)
            parts.add (juce::String (minKbps) + " kbps CBR");
        else
            parts.add (juce::String (minKbps) + juce::String::fromUTF8 ("\xe2\x80\x93") + juce::String (maxKbps) + " kbps VBR");
    }

    // A rate or channel count of 0 means it was never read, so that part is left out.
    if (sampleRate > 0.0f)
        parts.add (Words::kHz (sampleRate));

    if (channels > 0)
        parts.add (channels == 1 ? "mono" : "stereo");

    return parts.joinIntoString (juce::String::fromUTF8 (" \xc2\xb7 "));
}

} // namespace Tolva
