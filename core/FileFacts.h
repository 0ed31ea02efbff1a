#pragma once

#include <juce_core/juce_core.h>

namespace Tolva
{

/** How a measured file is made, as opposed to how it sounds. */
struct FileFacts
{
    /** Chosen by the file name's extension, compared in lower case. */
    enum Format
    {
        none = 0, // no file behind the facts
        wav = 1,
        aiff = 2, // ".aif" or ".aiff"
        flac = 3,
        mp3 = 4,
        m4b = 5,
        m4a = 6,
        other = 7
    };

    int format = none;
    juce::String fileName; // name with extension, without folders
    float sampleRate = 0.0f;
    int channels = 0; // at most 2: a file with more reports 2
    int minKbps = 0;  // lowest MP3 frame bit rate; 0 when not MP3 or no frame found
    int maxKbps = 0;
    bool cbr = false;       // at least one frame counted and minKbps == maxKbps
    float partFrom = -1.0f; // measured part, in seconds; -1 = the whole file
    float partTo = -1.0f;

    /** The format of a file, by its extension. */
    static int formatOf (const juce::File& file);

    /** "WAV", "AIFF", "FLAC", "MP3", "M4B", "M4A", or "audio" for none and other. */
    static const char* nameOf (int format);

    /** One line such as "MP3 · 192 kbps CBR · 44.1 kHz · mono". */
    juce::String summary() const;
};

} // namespace Tolva
