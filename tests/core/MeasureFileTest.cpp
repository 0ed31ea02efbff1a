/*
 * Checks that measuring an audio file, whole or in part, gives the same reading, map of overs and
 * facts as the plugin's live meter, to the bit, whatever the number of peak threads or decoders
 * and wherever the slab boundaries fall. `liveResult` builds the reference by feeding one
 * `ChapterMeter` block by block, and `measureFileWith` or `measureFile` returns a `FileResult`
 * holding a reading, file facts, a shared history and an error text. Other tests cover one
 * progress call per slab and cancelling, clamping of parts, keeping only the loudest overs,
 * decoding of each format against sox or ffmpeg figures, and the messages for unreadable or
 * damaged files. Many tests first write a WAV and then convert it with external tools (sox, lame,
 * flac, ffmpeg), so those tools must be present.
 */
#include "Fixtures.h"
#include "core/ChapterMeter.h"
#include "core/MeasureFile.h"
#include "core/Formats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TolvaTest
{
namespace
{

    using Tolva::FileFacts;
    using Tolva::FileResult;
    using Tolva::Reading;

    // Samples per slab, 262,144. The progress test shows that measuring goes in slabs of this
    // size: a file of slab + 1 samples gives two progress calls.
    constexpr juce::int64 slab = 1 << 18;

    // Progress callback that never cancels. Returning false from it stops the measurement.
    const auto keepGoing = [] (float) { return true; };

    /** Music with clicks over -3 dBFS every 0.7 s, so that the map has overs to compare. */
    std::vector<std::vector<float>> loudMusic (int channels, juce::int64 length, double rate)
    {
        auto samples = music (channels, length, rate, (juce::uint32) length);

        // Every channel gets a click at the same indices, from sample 1000 on. At 44.1 kHz the
        // step is 30,870 samples. A value of 0.9 is about -0.9 dBFS. Lengths of 1000 samples or
        // fewer, such as the 47-sample cases, get no clicks.
        for (auto& channel : samples)
            for (juce::int64 i = 1000; i < length; i += (juce::int64) (0.7 * rate)) // apart, so each is an over of its own
                channel[(size_t) i] = 0.9f;

        return samples;
    }

    /** What the plugin's live path reports for the same samples: one chapter meter fed every
        sample in order, in blocks as a host gives them, with its own true-peak meter.
    */
    FileResult liveResult (const juce::File& wav)
    {
        // Only the WAV reader is used, so this reference works for WAV files alone. The reader
        // takes ownership of the stream it is given.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
        // Only the first two channels are fed, matching the test's expectation that a six-channel
        // file is measured as two.
        const int channels = (int) std::min (reader->numChannels, 2u);
        auto meter = std::make_unique<Tolva::ChapterMeter>();
        // The meter is reset with the file's sample rate before any block is processed.
        meter->reset (reader->sampleRate);

        // The buffer always has two channels, so reading pointer 1 is valid even for a mono file.
        // The channel count passed to `process` tells the meter how many channels to use.
        juce::AudioBuffer<float> buffer (2, 1 << 16);

        for (juce::int64 at = 0; at < reader->lengthInSamples; at += buffer.getNumSamples())
        {
            // The last block is whatever remains. For slab + 1 samples that is four full blocks of
            // 65,536 samples and then one block of a single sample.
            const int n = (int) std::min<juce::int64> (buffer.getNumSamples(), reader->lengthInSamples - at);
            reader->read (&buffer, 0, n, at, true, true);
            meter->process (buffer.getReadPointer (0), buffer.getReadPointer (1), channels, n);
        }

        // These fields are set the way a finished file measurement reports them: kind complete,
        // finished, and start -1 for no part. This lets `expectSameReading` compare like with
        // like.
        FileResult result;
        result.reading = meter->read();
        result.reading.kind = Reading::complete;
        result.reading.finished = true;
        result.reading.startSeconds = -1.0f;
        // The meter's history is copied into a shared pointer, the form `FileResult` holds it in.
        result.history = std::make_shared<Tolva::History> (meter->history);
        return result;
    }

    // Half the processors, at least one and at most eight. Integer halving sends 9 to 4 and 3 to
    // 1, and 0 processors still gets one thread.
    TEST (MeasureFile, PeakThreadsAreHalfTheProcessorsUpToEight)
    {
        const std::pair<int, int> cases[] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 9, 4 }, { 16, 8 }, { 17, 8 }, { 64, 8 } };

        for (auto [processors, threads] : cases)
            EXPECT_EQ (Tolva::peakThreadsFor (processors), threads) << processors << " processors";
    }

    // Three peak threads against the single-meter reference. From 0 to -1 means the whole file.
    TEST (MeasureFile, ReadingEqualsTheLiveMeterToTheBit)
    {
        TempFolder temp;

        struct Case
        {
            juce::int64 length;
            int channels;
        };

        // Around the slab size, where the carry between slabs and the split between peak
        // threads must make no difference at all.
        const Case cases[] = {
            { 1, 2 },
            { 47, 2 },
            { slab - 1, 2 },
            { slab, 2 },
            { slab + 1, 2 },
            { 3 * slab + 17, 2 },
            { 47, 1 },
            { slab + 1, 1 },
            { 47, 6 },
            { slab + 1, 6 },
        };

        // Each case writes the same file name, so `fileName` is always "x.wav".
        for (const auto& c : cases)
        {
            const auto name = std::to_string (c.length) + " samples, " + std::to_string (c.channels) + " channels";
            const auto wav = temp.file ("x.wav");
            writeWav (wav, loudMusic (c.channels, c.length, 44100.0), 44100.0, 24);

            const auto live = liveResult (wav);
            // The leading 3 is the peak thread count. `measureFile` does not take one, so
            // `measureFileWith` is used here.
            const auto measured = Tolva::measureFileWith (3, wav, keepGoing, 0.0, -1.0);

            EXPECT_TRUE (measured.error.isEmpty()) << name << ": " << measured.error;
            expectSameReading (measured.reading, live.reading, name);
            ASSERT_NE (measured.history, nullptr) << name;
            expectSameMap (*measured.history, *live.history, name);

            EXPECT_EQ (measured.facts.format, FileFacts::wav);
            EXPECT_EQ (measured.facts.fileName, "x.wav");
            EXPECT_EQ (measured.facts.sampleRate, 44100.0f);
            // Files with more than two channels are reported, and measured, as stereo.
            EXPECT_EQ (measured.facts.channels, std::min (c.channels, 2)) << name;
            EXPECT_EQ (measured.reading.channels, std::min (c.channels, 2)) << name;
            // -1 in both part fields means no part was chosen.
            EXPECT_EQ (measured.facts.partFrom, -1.0f);
            EXPECT_EQ (measured.facts.partTo, -1.0f);
        }
    }

    // 2 × slab + 17 samples do not split evenly into slabs or between threads, yet the true peak
    // must be exactly equal.
    TEST (MeasureFile, TruePeakIsTheSameForOneAndEightThreads)
    {
        TempFolder temp;
        const auto wav = temp.file ("x.wav");
        writeWav (wav, loudMusic (2, 2 * slab + 17, 48000.0), 48000.0, 24);

        const auto one = Tolva::measureFileWith (1, wav, keepGoing, 0.0, -1.0);
        const auto eight = Tolva::measureFileWith (8, wav, keepGoing, 0.0, -1.0);

        // The clicks at 0.9 must lift the true peak above -3 dBFS, so the comparison is between
        // peaks the clicks set.
        EXPECT_GT (one.reading.truePeak, -3.0f);
        EXPECT_EQ (one.reading.truePeak, eight.reading.truePeak);
    }

    // One decoder against eight decoding stretches in parallel, over lossy and lossless formats,
    // for the whole file and for a part. Readings and maps must match exactly.
    TEST (MeasureFile, FilesDecodedInStretchesSideBySideMeasureAsOneDecode)
    {
        // Long enough for eight decoders to take turns: stretches start every 11.9 s.
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        // 110 s of 16-bit stereo. The part from 20.5 s to 101.25 s is 80.75 s long, which is why
        // both cases pass the check for more than 80 s.
        writeWav (wav, loudMusic (2, 110 * 44100, 44100.0), 44100.0, 16);
        run ({ "lame", "--quiet", "-b", "192", wav.getFullPathName(), temp.file ("cbr.mp3").getFullPathName() });
        // This MP3 is encoded as mono (-ac 1) and VBR, so one case has a single channel.
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", wav.getFullPathName(), "-ac", "1", "-c:a", "libmp3lame", "-q:a", "4", temp.file ("vbr.mp3").getFullPathName() });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", wav.getFullPathName(), "-c:a", "alac", temp.file ("alac.m4a").getFullPathName() });
        run ({ "flac", "--silent", "-o", temp.file ("source.flac").getFullPathName(), wav.getFullPathName() });

        for (const char* name : { "cbr.mp3", "vbr.mp3", "alac.m4a", "source.wav", "source.flac" })
        {
            for (const auto& [from, to] : { std::pair { 0.0, -1.0 }, std::pair { 20.5, 101.25 } })
            {
                // The context names only the start, which is enough to tell the two ranges apart.
                const auto context = std::string (name) + " from " + std::to_string (from);
                const auto one = Tolva::measureFileWith (1, temp.file (name), keepGoing, from, to);
                const auto eight = Tolva::measureFileWith (8, temp.file (name), keepGoing, from, to);

                EXPECT_TRUE (eight.error.isEmpty()) << context << ": " << eight.error;
                EXPECT_GT (one.reading.seconds, 80.0f) << context;
                expectSameReading (eight.reading, one.reading, context);
                ASSERT_NE (eight.history, nullptr) << context;
                expectSameMap (*eight.history, *one.history, context);
                EXPECT_EQ (eight.facts.partFrom, one.facts.partFrom) << context;
            }
        }
    }

    // Progress is reported once per slab as the fraction of samples done, and the last call is
    // exactly 1. For 3 × slab + 17 samples the calls are slab/len, 2 slab/len, 3 slab/len, then 1.
    TEST (MeasureFile, ProgressAfterEverySlabAndCancel)
    {
        TempFolder temp;

        // Length, and the calls expected: one per slab, the last with 1.
        const std::pair<juce::int64, size_t> cases[] = { { slab, 1 }, { slab + 1, 2 }, { 3 * slab + 17, 4 } };

        for (const auto& [length, expected] : cases)
        {
            const auto wav = temp.file ("x.wav");
            // Mono, 16-bit. The name is reused, so each case writes over the last one.
            writeWav (wav, music (1, length, 44100.0), 44100.0, 16);

            std::vector<float> calls;
            Tolva::measureFile (
                wav, [&calls] (float f) { calls.push_back (f); return true; }, 0.0, -1.0);

            ASSERT_EQ (calls.size(), expected) << length;
            for (size_t i = 0; i + 1 < calls.size(); ++i)
                EXPECT_EQ (calls[i], (float) ((double) (slab * (juce::int64) (i + 1)) / (double) length)) << length;
            EXPECT_EQ (calls.back(), 1.0f) << length;

            // Cancelled at the first call, or the last: nothing at all, not even the facts.
            for (size_t cancelAt : { (size_t) 1, expected })
            {
                // The callback returns false on call number cancelAt. For a single slab both
                // cancel points are the first call.
                size_t asked = 0;
                const auto cancelled = Tolva::measureFile (
                    wav, [&] (float) { return ++asked < cancelAt; }, 0.0, -1.0);
                // No progress call follows the one that cancelled.
                EXPECT_EQ (asked, cancelAt);
                // A cancelled measurement returns a default result: no format, no name, rate 0,
                // reading kind none with rms -100, no history and no error text.
                EXPECT_EQ (cancelled.facts.format, FileFacts::none);
                EXPECT_TRUE (cancelled.facts.fileName.isEmpty());
                EXPECT_EQ (cancelled.facts.sampleRate, 0.0f);
                EXPECT_EQ (cancelled.reading.kind, Reading::none);
                EXPECT_EQ (cancelled.reading.rms, -100.0f);
                EXPECT_EQ (cancelled.history, nullptr);
                EXPECT_TRUE (cancelled.error.isEmpty());
            }
        }
    }

    TEST (MeasureFile, PartsAreClampedAndAtLeastASecond)
    {
        TempFolder temp;
        const auto wav = temp.file ("x.wav");
        // Five seconds at 44.1 kHz. Parts are measured in samples, so one second is 44,100 of
        // them.
        const juce::int64 length = 5 * 44100;
        writeWav (wav, loudMusic (2, length, 44100.0), 44100.0, 16);
        const auto whole = Tolva::measureFile (wav, keepGoing, 0.0, -1.0);
        const double rate = 44100.0;

        // 44,099 samples is too short; 44,100 is a second.
        const auto short1 = Tolva::measureFile (wav, keepGoing, 2.0, 2.0 + 44099 / rate);
        // Too short a part still fills in the format and rate, but the part fields stay -1 and
        // there is no map.
        EXPECT_EQ (short1.error, "Too short to measure: pick at least a second.");
        EXPECT_EQ (short1.facts.partFrom, -1.0f);
        EXPECT_EQ (short1.facts.partTo, -1.0f);
        EXPECT_EQ (short1.facts.format, FileFacts::wav);
        EXPECT_EQ (short1.facts.sampleRate, 44100.0f);
        EXPECT_EQ (short1.history, nullptr);
        // 2.0 to 2.99 s is 0.99 s, under a second.
        EXPECT_EQ (Tolva::measureFile (wav, keepGoing, 2.0, 2.99).error, "Too short to measure: pick at least a second.");

        // Exactly 44,100 samples is accepted, and the reading reports 1 s.
        const auto second = Tolva::measureFile (wav, keepGoing, 2.0, 3.0);
        EXPECT_TRUE (second.error.isEmpty());
        EXPECT_EQ (second.reading.seconds, 1.0f);
        EXPECT_EQ (second.facts.partFrom, 2.0f);
        EXPECT_EQ (second.facts.partTo, 3.0f);

        // Past the end: clamped to the file. Starting past the end leaves nothing: too short.
        const auto past = Tolva::measureFile (wav, keepGoing, 3.5, 60.0);
        // 3.5 to 60 s is clamped to the 5 s end, leaving 1.5 s.
        EXPECT_TRUE (past.error.isEmpty());
        EXPECT_EQ (past.facts.partTo, 5.0f);
        EXPECT_EQ (past.reading.seconds, 1.5f);
        // 4.5 to 5 s is 0.5 s, too short. A start past the end at 30 s leaves nothing, which gives
        // the same error.
        EXPECT_EQ (Tolva::measureFile (wav, keepGoing, 4.5, 60.0).error, "Too short to measure: pick at least a second.");
        EXPECT_EQ (Tolva::measureFile (wav, keepGoing, 30.0, 60.0).error, "Too short to measure: pick at least a second.");

        // No part: the whole file.
        for (auto [from, to] : { std::pair { -1.0, 3.0 }, { 3.0, 3.0 }, { 4.0, 1.0 }, { 0.0, -1.0 } })
        {
            // A negative start, an end equal to the start, or an end before the start all mean the
            // whole file.
            const auto r = Tolva::measureFile (wav, keepGoing, from, to);
            EXPECT_EQ (r.facts.partFrom, -1.0f) << from << " to " << to;
            EXPECT_EQ (r.facts.partTo, -1.0f) << from << " to " << to;
            EXPECT_EQ (r.reading.seconds, whole.reading.seconds) << from << " to " << to;
        }

        // Overs count from the start of the file; the map covers the part alone.
        const auto part = Tolva::measureFile (wav, keepGoing, 2.0, 4.0);
        ASSERT_NE (part.history, nullptr);
        // A 2 s part gives a map of 20 bins.
        EXPECT_EQ (part.history->binCount, 20);
        ASSERT_GT (part.history->eventCount, 0);

        // Each over in the part must lie at or after 2 s and match a whole-file over to within 0.1
        // ms. This shows that times are measured from the file's start, not the part's.
        for (int i = 0; i < part.history->eventCount; ++i)
        {
            const float seconds = part.history->eventSeconds[i];
            EXPECT_GE (seconds, 2.0f);
            const auto* match = std::find_if (whole.history->eventSeconds, whole.history->eventSeconds + whole.history->eventCount,
                                              [seconds] (float s) { return std::abs (s - seconds) < 1.0e-4f; });
            EXPECT_NE (match, whole.history->eventSeconds + whole.history->eventCount) << "over at " << seconds << " s is one of the file's";
        }
    }

    TEST (MeasureFile, TheOversOfALongFileOrPartAreItsLoudest)
    {
        // Five minutes at 2 kHz with an over every 1.5 s (200 overs), louder in a scrambled
        // order (77 is prime to 200), so the loudest lie all over the file.
        constexpr double rate = 2000.0;
        // An over every 3000 samples, which is 1.5 s at 2 kHz. 200 overs make 600,000 samples, or
        // 300 s.
        constexpr int every = 3000, overs = 200;
        // Over i starts at sample 3000 i + 1000.
        const auto startOf = [] (int i) { return (juce::int64) i * every + 1000; };
        // Because 77 and 200 share no factor, i × 77 mod 200 visits each of 0 to 199 once. Every
        // over therefore has a different loudness.
        const auto loudness = [] (int i) { return (i * 77) % overs; };

        // A single channel of silence. Clicks of 0.72 to 0.919 are all above -3 dBFS, since 0.72
        // is about -2.85 dBFS.
        std::vector<std::vector<float>> samples (1, std::vector<float> ((size_t) overs * every, 0.0f));

        for (int i = 0; i < overs; ++i)
            samples[0][(size_t) startOf (i)] = 0.72f + 0.001f * (float) loudness (i);

        TempFolder temp;
        const auto wav = temp.file ("long.wav");
        writeWav (wav, samples, rate, 24);

        struct Case
        {
            const char* name;
            double from, to;
        };

        // The part keeps overs starting at samples 120,000 to 479,999, which are overs 40 to 159:
        // 120 of them.
        const Case cases[] = { { "whole file", 0.0, -1.0 }, { "part from 60 s to 240 s", 60.0, 240.0 } };

        for (const auto& c : cases)
        {
            const auto result = Tolva::measureFile (wav, keepGoing, c.from, c.to);
            ASSERT_NE (result.history, nullptr) << c.name;
            const auto& map = *result.history;

            // The overs inside the range, loudest first; the first 64 of them are stored,
            // in time order, with times from the start of the file.
            std::vector<int> inside;

            // A negative end means the whole file. Otherwise an over counts when its start lies in
            // [from × rate, to × rate).
            for (int i = 0; i < overs; ++i)
                if (c.to < 0.0 || ((double) startOf (i) >= c.from * rate && (double) startOf (i) < c.to * rate))
                    inside.push_back (i);

            // `eventsTotal` counts every over in the range, not only the stored ones.
            EXPECT_EQ (map.eventsTotal, (int) inside.size()) << c.name;
            // Loudest first, keep `maxEvents`, then back to time order. The truncation relies on
            // the range holding at least that many overs, as the 200 and 120 here do.
            std::sort (inside.begin(), inside.end(), [&] (int a, int b) { return loudness (a) > loudness (b); });
            inside.resize (Tolva::History::maxEvents);
            std::sort (inside.begin(), inside.end());
            ASSERT_EQ (map.eventCount, Tolva::History::maxEvents) << c.name;

            // Stored times are compared in seconds to within 1 ms.
            for (int k = 0; k < map.eventCount; ++k)
                EXPECT_NEAR (map.eventSeconds[k], (double) startOf (inside[(size_t) k]) / rate, 1.0e-3) << c.name << ", over " << k;
        }
    }

    TEST (MeasureFile, EachFormatMeasuresItsDecodedSamples)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        // Three seconds plus 101 samples, so the length is not a whole number of codec frames.
        const juce::int64 length = 3 * 44100 + 101;
        writeWav (wav, loudMusic (2, length, 44100.0), 44100.0, 24);
        const auto in = wav.getFullPathName();
        const auto out = [&temp] (const char* name) { return temp.file (name).getFullPathName(); };

        // The source is converted to 16-bit WAV, AIFF, FLAC, CBR and VBR MP3, AAC in M4A, and AAC
        // in M4B.
        run ({ "sox", in, "-b", "16", out ("a.wav") });
        run ({ "sox", in, out ("b.aiff") });
        run ({ "flac", "--silent", "-o", out ("c.flac"), in });
        run ({ "lame", "--quiet", "-b", "192", in, out ("d.mp3") });
        run ({ "lame", "--quiet", "-V", "2", in, out ("e.mp3") });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", "-b:a", "160k", out ("f.m4a") });
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", "-b:a", "96k", "-f", "ipod", out ("g.m4b") });

        struct Case
        {
            const char* name;
            int format;
            juce::int64 samples;
            double tolerance; // dB, against the oracle
            bool pcm;         // sox is the oracle; else ffmpeg's astats
        };

        // For AAC the expected length is ffprobe's `duration_ts` for the stream, not the source
        // length.
        const Case cases[] = {
            { "source.wav", FileFacts::wav, length, 0.01, true },
            { "a.wav", FileFacts::wav, length, 0.01, true },
            { "b.aiff", FileFacts::aiff, length, 0.01, true },
            { "c.flac", FileFacts::flac, length, 0.01, true },
            // The same decoder as ffmpeg's...
            { "d.mp3", FileFacts::mp3, length, 0.01, false },
            { "e.mp3", FileFacts::mp3, length, 0.01, false },
            // ...but ffmpeg's figures include the AAC padding after the end the edit list
            // gives: up to 1024 samples of near silence, 0.03 dB over these 3 s.
            { "f.m4a", FileFacts::m4a, ffprobeStream (temp.file ("f.m4a"), "duration_ts"), 0.05, false },
            { "g.m4b", FileFacts::m4b, ffprobeStream (temp.file ("g.m4b"), "duration_ts"), 0.05, false },
        };

        for (const auto& c : cases)
        {
            const auto file = temp.file (c.name);
            const auto result = Tolva::measureFile (file, keepGoing, 0.0, -1.0);
            // PCM and FLAC files are checked against sox's statistics, lossy files against
            // ffmpeg's.
            const auto oracle = c.pcm ? soxStats (file) : ffmpegStats (file);

            EXPECT_TRUE (result.error.isEmpty()) << c.name << ": " << result.error;
            EXPECT_EQ (result.facts.format, c.format) << c.name;
            // The reported seconds must equal the expected samples / 44,100, rounded to float.
            EXPECT_EQ (result.reading.seconds, (float) ((double) c.samples / 44100.0)) << c.name;
            EXPECT_NEAR (result.reading.rms, oracle.rmsDb, c.tolerance) << c.name;
            EXPECT_NEAR (result.reading.peak, oracle.peakDb, c.tolerance) << c.name;
            EXPECT_EQ (result.reading.channels, 2) << c.name;
        }

        // The summary lists the format, the bit rate with CBR, the rate in kHz and the channel
        // layout.
        EXPECT_EQ (Tolva::measureFile (temp.file ("d.mp3"), keepGoing, 0.0, -1.0).facts.summary(),
                   juce::String::fromUTF8 ("MP3 \xc2\xb7 192 kbps CBR \xc2\xb7 44.1 kHz \xc2\xb7 stereo"));
        // `-V 2` is a VBR encoding, so `cbr` is false.
        EXPECT_FALSE (Tolva::measureFile (temp.file ("e.mp3"), keepGoing, 0.0, -1.0).facts.cbr);
    }

    TEST (MeasureFile, MonoFileIsOneChannel)
    {
        TempFolder temp;
        const auto wav = temp.file ("mono.wav");
        writeWav (wav, music (1, 44100, 44100.0), 44100.0, 16);
        const auto result = Tolva::measureFile (wav, keepGoing, 0.0, -1.0);

        EXPECT_EQ (result.facts.channels, 1);
        EXPECT_EQ (result.reading.channels, 1);
        // A single channel is not reported as channels that are the same.
        EXPECT_FALSE (result.reading.sameChannels);
    }

    TEST (MeasureFile, Mp3IsMeasuredOnlyAsLongAsItsCountedFrames)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (2, 44100, 44100.0), 44100.0, 16);
        const auto mp3 = temp.file ("bare.mp3");
        // `-t` leaves out the Info frame, so every frame is audio.
        run ({ "lame", "--quiet", "-t", "-b", "128", wav.getFullPathName(), mp3.getFullPathName() });
        const auto frames = ffprobeStream (mp3, "nb_read_packets", true);

        // Junk after the last frame: the frame scan cannot count that frame, which the
        // decoder still decodes. The frames the scan counts decide the length.
        juce::FileOutputStream (mp3).write (std::vector<char> (600, 0).data(), 600);
        // The reader reports 1152 samples for each frame that ffprobe counts.
        ASSERT_EQ (Tolva::openReader (mp3)->lengthInSamples, frames * 1152);

        const auto result = Tolva::measureFile (mp3, keepGoing, 0.0, -1.0);
        EXPECT_TRUE (result.error.isEmpty());
        // Yet the measured length is one frame shorter, (frames - 1) × 1152 samples, because the
        // scan's frame count decides the length.
        EXPECT_EQ (result.reading.seconds, (float) ((double) ((frames - 1) * 1152) / 44100.0));
    }

    TEST (MeasureFile, FilesThatCannotBeReadSaySoAndDamagedOnesSayTheyAre)
    {
        TempFolder temp;
        const auto wav = temp.file ("source.wav");
        writeWav (wav, music (2, 8 * 44100, 44100.0), 44100.0, 16);
        const auto in = wav.getFullPathName();

        // Copies the first bytes of a file to a new name. An ASSERT failing inside this lambda
        // returns only from the lambda.
        const auto cut = [&temp] (const juce::File& from, const char* to, size_t bytes) {
            juce::MemoryBlock data;
            ASSERT_TRUE (from.loadFileAsData (data));
            ASSERT_TRUE (temp.file (to).replaceWithData (data.getData(), std::min (bytes, data.getSize())));
        };
        // Keeps 60 % of the bytes. A header that promises 8 s is left with about 4.8 s of audio.
        const auto cutInside = [&] (const char* whole, const char* to) { cut (temp.file (whole), to, (size_t) temp.file (whole).getSize() * 6 / 10); };

        // Not of a format read here, whatever the name says.
        juce::MemoryBlock noise (50000);
        // A fixed seed makes the noise the same on every run.
        juce::Random (5).fillBitsRandomly (noise.getData(), noise.getSize());
        temp.file ("noise.m4b").replaceWithData (noise.getData(), noise.getSize());
        temp.file ("text.wav").replaceWithText ("Chapter one: it was a dark and stormy night.");
        // The format reported follows the name: a WAV named .mp3 gives the `mp3` format with
        // "Couldn't read this file."
        wav.copyFileTo (temp.file ("wave.mp3")); // no MP3 frames, so no MP3 decoder may take its bytes for audio
        wav.copyFileTo (temp.file ("wave.aiff"));

        // Cut inside the audio: the header promises 8 s, the file holds about 5.
        run ({ "sox", in, temp.file ("whole.aiff").getFullPathName() });
        run ({ "sox", in, temp.file ("whole.flac").getFullPathName() });
        cutInside ("source.wav", "short.wav");
        cutInside ("whole.aiff", "short.aiff");
        cutInside ("whole.flac", "short.flac");

        // Cut: a WAV inside its header, an M4B without the index at its end.
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", "-f", "ipod", temp.file ("whole.m4b").getFullPathName() });
        cut (temp.file ("whole.m4b"), "cut.m4b", (size_t) temp.file ("whole.m4b").getSize() / 2);
        // Thirty bytes ends the file inside its WAV header, so no rate is known, as the table's 0
        // shows.
        cut (wav, "cut.wav", 30);

        // A WAV header that promises no audio at all.
        run ({ "sox", "-n", "-r", "44100", "-c", "1", "-b", "16", temp.file ("empty.wav").getFullPathName(), "trim", "0", "0" });

        // Damaged audio data in the second slab of an M4A: its reader fails part-way.
        run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", in, "-c:a", "aac", "-movflags", "+faststart", temp.file ("good.m4a").getFullPathName() });
        // `+faststart` puts the index at the front, so the damage from 85 % to 95 % of the bytes
        // hits audio data. Eight seconds is 352,800 samples, more than one slab, so the first slab
        // is measured (one progress call) before the reader fails.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (temp.file ("good.m4a").loadFileAsData (bytes));
        juce::Random random (9);
        for (size_t i = bytes.getSize() * 85 / 100; i < bytes.getSize() * 95 / 100; ++i)
            bytes[i] = (char) random.nextInt (256);
        temp.file ("damaged.m4a").replaceWithData (bytes.getData(), bytes.getSize());

        struct Case
        {
            const char* name;
            const char* error;
            int format;
            float rate; // known before the failure
            int slabs;  // measured before it
        };

        // The error for files no reader opens. Files that open but fail later name their format as
        // damaged or cut short.
        const char* const cannotRead = "Couldn't read this file.";
        const Case cases[] = {
            { "noise.m4b", cannotRead, FileFacts::m4b, 0.0f, 0 },
            { "text.wav", cannotRead, FileFacts::wav, 0.0f, 0 },
            { "wave.mp3", cannotRead, FileFacts::mp3, 0.0f, 0 },
            { "wave.aiff", cannotRead, FileFacts::aiff, 0.0f, 0 },
            { "missing.flac", cannotRead, FileFacts::flac, 0.0f, 0 },
            { "short.wav", "This WAV file is damaged or cut short.", FileFacts::wav, 44100.0f, 0 },
            { "short.aiff", "This AIFF file is damaged or cut short.", FileFacts::aiff, 44100.0f, 0 },
            { "short.flac", "This FLAC file is damaged or cut short.", FileFacts::flac, 44100.0f, 0 },
            { "cut.wav", "This WAV file is damaged or cut short.", FileFacts::wav, 0.0f, 0 },
            { "cut.m4b", "This M4B file is damaged or cut short.", FileFacts::m4b, 0.0f, 0 },
            { "empty.wav", "This WAV file is damaged or cut short.", FileFacts::wav, 0.0f, 0 },
            { "damaged.m4a", "This M4A file is damaged or cut short.", FileFacts::m4a, 44100.0f, 1 },
        };

        for (const auto& c : cases)
        {
            int calls = 0;
            // Every failure gives reading kind none and no map, but the format and name are still
            // reported, and the rate too when the header was read.
            const auto result = Tolva::measureFile (
                temp.file (c.name), [&calls] (float) { ++calls; return true; }, 0.0, -1.0);
            EXPECT_EQ (calls, c.slabs) << c.name;
            EXPECT_EQ (result.error, c.error) << c.name;
            EXPECT_EQ (result.facts.format, c.format) << c.name;
            EXPECT_EQ (result.facts.fileName, c.name) << c.name;
            EXPECT_EQ (result.facts.sampleRate, c.rate) << c.name;
            EXPECT_EQ (result.reading.kind, Reading::none) << c.name;
            EXPECT_EQ (result.history, nullptr) << c.name;
        }

        // An MP3's frames decode each on its own: one cut short is measured as far as its
        // frames go, as every player plays it, whatever its Info frame counts.
        run ({ "lame", "--quiet", "-b", "128", in, temp.file ("whole.mp3").getFullPathName() });
        // Sixty percent of an 8 s MP3 gives a reading of about 4.8 s, within 0.1 s, and no error.
        cutInside ("whole.mp3", "short.mp3");
        const auto shortMp3 = Tolva::measureFile (temp.file ("short.mp3"), keepGoing, 0.0, -1.0);
        EXPECT_TRUE (shortMp3.error.isEmpty()) << shortMp3.error;
        EXPECT_NEAR (shortMp3.reading.seconds, 8.0 * 6 / 10, 0.1);
    }

} // namespace
} // namespace TolvaTest
