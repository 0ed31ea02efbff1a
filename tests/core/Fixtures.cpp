/*
 * Builds test inputs and independent measurements: temporary folders, WAV files written from
 * planar float vectors, repeatable synthetic audio, and figures parsed from the text that ffmpeg,
 * sox and ffprobe print, all launched through run. run records a test failure but still returns
 * whatever text came back, so callers go on and parse it, getting zeros where a label is absent.
 * readAll and the expectSame helpers let tests compare decoded samples and Tolva's readings and
 * level maps exactly, field by field.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace TolvaTest
{

TempFolder::TempFolder()
    // Unique across processes: ctest runs tests side by side, each in a process of its own.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tolva-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

// Removes the folder with everything a test wrote there; this also runs when an ASSERT leaves the
// test early.
TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "could not start: " << command.joinIntoString (" ");
        return {};
    }

    // The output is read until the process closes it; the wait after that is capped at 60,000 ms
    // before the exit code is checked.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);

    // A nonzero exit only records a failure; the output is still returned to the caller.
    if (process.getExitCode() != 0)
        ADD_FAILURE() << command.joinIntoString (" ") << " failed:\n"
                      << output;

    return output;
}

void writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double sampleRate, int bits)
{
    // Deleted first because a JUCE FileOutputStream writes after the end of an existing file
    // rather than replacing it.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk()) << file.getFullPathName();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned) channels.size(), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // Once the writer exists it owns the stream, so the unique_ptr lets go of it; if the writer
    // was not made, the ASSERT returns first and the unique_ptr still frees the stream.
    stream.release();

    std::vector<const float*> pointers;
    for (auto& c : channels)
        pointers.push_back (c.data());

    // The first channel sets the length, so every channel must be at least that long.
    const auto length = channels.empty() ? 0 : channels[0].size();
    constexpr size_t piece = 1 << 16;

    // Writes in pieces of 65,536 frames, moving each channel's pointer forward by the frames done;
    // e.g. 100,000 frames go as 65,536 then 34,464.
    for (size_t done = 0; done < length; done += piece)
    {
        std::vector<const float*> at;
        for (auto* p : pointers)
            at.push_back (p + done);

        ASSERT_TRUE (writer->writeFromFloatArrays (at.data(), (int) at.size(), (int) std::min (piece, length - done)));
    }
}

// Each channel is a sine at 220 Hz times its number (220, 440, ...) scaled by a swell that moves
// between 0.05 and 0.45 at 0.7 Hz, plus noise within ±0.02 from the seeded generator, so one seed
// always gives the same samples and channels differ from each other.
std::vector<std::vector<float>> music (int channels, juce::int64 length, double sampleRate, juce::uint32 seed)
{
    juce::Random random ((juce::int64) seed);
    std::vector<std::vector<float>> out ((size_t) channels, std::vector<float> ((size_t) length));

    for (juce::int64 i = 0; i < length; ++i)
    {
        const double t = (double) i / sampleRate;
        const double swell = 0.25 + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t);

        for (int c = 0; c < channels; ++c)
        {
            const double tone = std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 * (c + 1)) * t);
            out[(size_t) c][(size_t) i] = (float) (swell * tone + 0.02 * (random.nextFloat() * 2.0f - 1.0f));
        }
    }

    return out;
}

// Takes the text from the first occurrence of the label to the end of that line and parses it as a
// number; a missing label leaves an empty string, which parses as 0.
static double valueAfter (const juce::String& text, const juce::String& label)
{
    const auto line = text.fromFirstOccurrenceOf (label, false, false).upToFirstOccurrenceOf ("\n", false, false);
    return line.trim().getDoubleValue();
}

Stats ffmpegStats (const juce::File& file)
{
    const auto output = run ({ "ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", file.getFullPathName(),
                               "-af", "astats=measure_perchannel=none", "-f", "null", "-" });
    // Only the text after the last "Overall" is searched, so the labels are read from the overall
    // section at the end of the output.
    const auto overall = output.fromLastOccurrenceOf ("Overall", false, false);
    return { valueAfter (overall, "RMS level dB:"), valueAfter (overall, "Peak level dB:"),
             (juce::int64) valueAfter (overall, "Number of samples:") };
}

Stats soxStats (const juce::File& file)
{
    const auto output = run ({ "sox", file.getFullPathName(), "-n", "stats" });
    // The first column is the overall figure.
    return { valueAfter (output, "RMS lev dB"), valueAfter (output, "Pk lev dB"), 0 };
}

// Asks for one entry of the first audio stream printed bare, without key or section wrapper, so
// the trimmed output parses straight to an integer; text that is not a number gives 0.
juce::int64 ffprobeStream (const juce::File& file, const juce::String& entry, bool countPackets)
{
    juce::StringArray command { "ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=" + entry,
                                "-of", "default=noprint_wrappers=1:nokey=1" };
    if (countPackets)
        command.add ("-count_packets");
    command.add (file.getFullPathName());
    return run (command).trim().getLargeIntValue();
}

std::vector<std::vector<float>> readAll (juce::AudioFormatReader& reader, int piece, bool* ok)
{
    const int channels = (int) reader.numChannels;
    // One buffer of piece frames is reused for every read; only its first n frames are copied out
    // each time.
    juce::AudioBuffer<float> buffer (channels, piece);
    std::vector<std::vector<float>> out ((size_t) channels);
    bool allRead = true;

    for (juce::int64 at = 0; at < reader.lengthInSamples; at += piece)
    {
        const int n = (int) std::min<juce::int64> (piece, reader.lengthInSamples - at);
        // The read is evaluated before the old flag, so it always runs; a failed read does not
        // stop the loop, the flag only remembers it and the buffer's contents are still appended.
        allRead = reader.read (buffer.getArrayOfWritePointers(), channels, at, n) && allRead;

        for (int c = 0; c < channels; ++c)
            out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + n);
    }

    if (ok != nullptr)
        *ok = allRead;

    return out;
}

// The field name is stringized into the message so a failure says which field differed.
#define EXPECT_SAME_FIELD(a, b, field, name) EXPECT_EQ ((a).field, (b).field) << (name) << ": " #field

void expectSameReading (const Tolva::Reading& a, const Tolva::Reading& b, const std::string& name)
{
    EXPECT_SAME_FIELD (a, b, kind, name);
    EXPECT_SAME_FIELD (a, b, finished, name);
    EXPECT_SAME_FIELD (a, b, pass, name);
    EXPECT_SAME_FIELD (a, b, seconds, name);
    EXPECT_SAME_FIELD (a, b, rms, name);
    EXPECT_SAME_FIELD (a, b, peak, name);
    EXPECT_SAME_FIELD (a, b, truePeak, name);
    EXPECT_SAME_FIELD (a, b, noise, name);
    EXPECT_SAME_FIELD (a, b, head, name);
    EXPECT_SAME_FIELD (a, b, tail, name);
    EXPECT_SAME_FIELD (a, b, headSilent, name);
    EXPECT_SAME_FIELD (a, b, tailSilent, name);
    EXPECT_SAME_FIELD (a, b, gapSilence, name);
    EXPECT_SAME_FIELD (a, b, noiseGated, name);
    EXPECT_SAME_FIELD (a, b, channels, name);
    EXPECT_SAME_FIELD (a, b, sameChannels, name);
    EXPECT_SAME_FIELD (a, b, sampleRate, name);
    EXPECT_SAME_FIELD (a, b, startSeconds, name);
}

#undef EXPECT_SAME_FIELD

// The counts are asserted first because the loops index both maps up to a's counts; a mismatch
// returns before any out-of-range access.
void expectSameMap (const Tolva::History& a, const Tolva::History& b, const std::string& name)
{
    ASSERT_EQ (a.binCount, b.binCount) << name;
    EXPECT_EQ (a.binSeconds, b.binSeconds) << name;

    for (int i = 0; i < a.binCount; ++i)
    {
        EXPECT_EQ (a.power[i], b.power[i]) << name << ": bin " << i;
        EXPECT_EQ (a.peak[i], b.peak[i]) << name << ": bin " << i;
    }

    ASSERT_EQ (a.eventCount, b.eventCount) << name;
    EXPECT_EQ (a.eventsTotal, b.eventsTotal) << name;

    for (int i = 0; i < a.eventCount; ++i)
    {
        EXPECT_EQ (a.eventSeconds[i], b.eventSeconds[i]) << name << ": over " << i;
        EXPECT_EQ (a.eventPeak[i], b.eventPeak[i]) << name << ": over " << i;
    }
}

} // namespace TolvaTest
