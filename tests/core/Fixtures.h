#pragma once

#include "core/History.h"
#include "core/Reading.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <string>
#include <vector>

/** Test fixtures made at run time with the command-line tools (sox, lame, ffmpeg, flac), and
    those tools' own measurements as independent oracles.
*/
namespace TolvaTest
{

/** A fresh folder under the system's temporary folder, deleted with its contents. */
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File folder;
};

/** Runs a program with its arguments and returns what it printed (output and errors);
    records a test failure, with that text, when it cannot start or exits with an error.
*/
juce::String run (const juce::StringArray& command);

/** Writes planar float samples as a PCM WAV file of the given bit depth. */
void writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double sampleRate, int bits = 24);

/** Repeatable test audio: a tone over soft noise, with a level that moves, so that a
    sample out of place changes the numbers.
*/
std::vector<std::vector<float>> music (int channels, juce::int64 length, double sampleRate, juce::uint32 seed = 1);

/** Overall figures of ffmpeg's astats filter for the decoded stream. */
struct Stats
{
    double rmsDb = 0.0;
    double peakDb = 0.0;
    juce::int64 samples = 0; // per channel
};

Stats ffmpegStats (const juce::File& file);

/** Overall RMS and peak of sox's stats effect (two decimals). */
Stats soxStats (const juce::File& file);

/** A value printed by ffprobe for the first audio stream, e.g. "duration_ts" or, with
    -count_packets, "nb_read_packets".
*/
juce::int64 ffprobeStream (const juce::File& file, const juce::String& entry, bool countPackets = false);

/** Every sample of a reader, read sequentially in pieces of the given size. */
std::vector<std::vector<float>> readAll (juce::AudioFormatReader& reader, int piece = 16384, bool* ok = nullptr);

/** Records a failure, naming `name`, for every field of two readings that differs by as
    much as a bit.
*/
void expectSameReading (const Tolva::Reading& a, const Tolva::Reading& b, const std::string& name);

/** The same for two level maps: their bins and their overs. */
void expectSameMap (const Tolva::History& a, const Tolva::History& b, const std::string& name);

} // namespace TolvaTest
