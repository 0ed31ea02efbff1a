#include "core/FileResult.h"

#include "core/ChapterMeter.h"
#include "core/Formats.h"
#include "core/Mp3.h"
#include "core/TruePeakMeter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace Tolva
{

namespace
{
    constexpr int slabSamples = 1 << 18;  // decoded, metered and scanned for the true peak per pass
    constexpr int readSamples = 1 << 14;  // per call to the decoder, so that its buffers stay small
    constexpr int carrySamples = dacu::TruePeakMeter::length; // 48: what a true-peak value looks back on
    constexpr int maxPeakThreads = 8;

    const char* const cannotRead = "Couldn't read this file.";
    const char* const tooShort = "Too short to measure: pick at least a second.";

    FileResult failed (FileResult result, const char* error)
    {
        result.error = error;
        return result;
    }

    /** The largest true-peak value of buffer samples [from, to), computed by a fresh copy of
        `designed` that first sees the (up to) 48 samples before `from`: exactly what one meter
        running through the whole range would find there.
    */
    float truePeakOf (const dacu::TruePeakMeter& designed, const float* left, const float* right, int from, int to, int channels)
    {
        auto meter = designed;
        const int primed = std::max (from, carrySamples) - carrySamples;
        meter.process (left + primed, right + primed, channels, from - primed);
        return meter.process (left + from, right + from, channels, to - from);
    }
} // namespace

int peakThreadsFor (int logicalProcessors)
{
    return logicalProcessors < 2 ? 1 : std::min (logicalProcessors / 2, maxPeakThreads);
}

FileResult measureFile (const juce::File& file, const std::function<bool (float)>& progress, double from, double to)
{
    return measureFileWith (peakThreadsFor (juce::SystemStats::getNumCpus()), file, progress, from, to);
}

FileResult measureFileWith (int peakThreads, const juce::File& file, const std::function<bool (float)>& progress, double from, double to)
{
    FileResult result;
    auto& facts = result.facts;
    facts.fileName = file.getFileName();
    facts.format = FileFacts::formatOf (file);

    const auto scan = file.hasFileExtension ("mp3") ? Mp3::scanFile (file) : Mp3::FileScan {};

    if (scan.frames > 0)
    {
        facts.minKbps = scan.minKbps;
        facts.maxKbps = scan.maxKbps;
        facts.cbr = scan.minKbps == scan.maxKbps;
    }

    // Released last, after the pool that reads the buffer and the buffer it fills.
    const auto reader = openReader (file, scan.frames > 0 && scan.mpeg1);

    if (reader == nullptr || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0
        || reader->numChannels < 1 || reader->lengthInSamples < 1)
        return failed (result, cannotRead);

    const double rate = reader->sampleRate;
    const int channels = (int) std::min (reader->numChannels, 2u);
    facts.sampleRate = (float) rate;
    facts.channels = channels;

    auto length = reader->lengthInSamples;

    // An MP3 lasts as long as its frames, whatever length the decoder reports.
    if (scan.duration > 0.0)
        length = std::min (length, (juce::int64) std::llround (scan.duration * rate));

    juce::int64 start = 0, end = length;

    if (from < to && from >= 0.0)
    {
        const auto s = (juce::int64) std::llround (from * rate);
        const auto e = (juce::int64) std::llround (to * rate);
        start = s < 0 ? 0 : std::min (s, length);
        end = e < start ? start : std::min (e, length);

        if (end - start < (juce::int64) rate)
            return failed (result, tooShort);

        facts.partFrom = (float) ((double) start / rate);
        facts.partTo = (float) ((double) end / rate);
    }

    auto meter = std::make_unique<ChapterMeter>();
    meter->reset (rate);
    meter->truePeakGiven = true;

    const auto total = end - start;

    // Two buffers, each the carry and then one slab: while the pool meters one slab and
    // scans it for the true peak, this thread decodes the next into the other buffer. Both
    // channels always: a mono file is copied into the second. A range shorter than a slab
    // needs no more room than itself.
    const int bufferSamples = carrySamples + (int) std::min<juce::int64> (total, slabSamples);
    juce::AudioBuffer<float> buffers[2] { { 2, bufferSamples }, { 2, bufferSamples } };

    for (auto& b : buffers)
        b.clear();

    /** Decodes the slab that starts `done` samples into the range, after the carry. */
    const auto decode = [&] (juce::AudioBuffer<float>& buffer, juce::int64 done)
    {
        const int slab = (int) std::min<juce::int64> (total - done, slabSamples);
        const int first = done == 0 ? 0 : carrySamples;

        for (int offset = 0; offset < slab; offset += readSamples)
        {
            const int count = std::min (readSamples, slab - offset);
            buffer.clear (first + offset, count); // a reader that gives up early leaves no stale samples

            if (! reader->read (&buffer, first + offset, count, start + done + offset, true, true))
                return false;
        }

        return true;
    };

    const dacu::TruePeakMeter designed; // copied by every job: the filter is designed once, here
    const int threads = juce::jlimit (1, maxPeakThreads, peakThreads);
    std::vector<float> peaks ((size_t) threads, 0.0f); // slot k: written by job k, read by this thread after the event
    std::atomic<int> unfinished { 0 };                 // jobs of the slab still running
    juce::WaitableEvent slabDone;                      // signalled by the job that finishes last

    const auto finished = [&]
    {
        if (--unfinished == 0)
            slabDone.signal();
    };

    // Declared after the buffers and the meter, so destroyed first: its threads stop before
    // the samples go. One thread more than the true-peak jobs, for the chapter meter's job.
    juce::ThreadPool pool (threads + 1, 0, juce::Thread::Priority::low);

    if (total > 0 && ! decode (buffers[0], 0))
        return failed (result, cannotRead);

    float peak = 0.0f;

    for (juce::int64 done = 0, index = 0; done < total; done += slabSamples, index ^= 1)
    {
        const auto& buffer = buffers[index];
        const float* const left = buffer.getReadPointer (0);
        const float* const right = buffer.getReadPointer (1);
        const int slab = (int) std::min<juce::int64> (total - done, slabSamples);
        const int first = done == 0 ? 0 : carrySamples;

        // The meter sees every sample once and in order: carried samples were metered
        // with the slab before.
        const int per = (slab + threads - 1) / threads;
        const int jobs = (slab + per - 1) / per;
        unfinished = jobs + 1;

        pool.addJob ([&, left, right, first, slab]
        {
            meter->process (left + first, right + first, channels, slab);
            finished();
        });

        for (int k = 0; k < jobs; ++k)
        {
            const int a = first + k * per;
            const int b = std::min (a + per, first + slab);

            pool.addJob ([&, k, a, b, left, right]
            {
                peaks[(size_t) k] = truePeakOf (designed, left, right, a, b, channels);
                finished();
            });
        }

        // After a full slab comes another, whose first job primes with this one's last 48 samples.
        bool decodedNext = true;

        if (done + slabSamples < total)
        {
            auto& next = buffers[index ^ 1];

            for (int c = 0; c < 2; ++c)
                next.copyFrom (c, 0, buffer, c, first + slab - carrySamples, carrySamples);

            decodedNext = decode (next, done + slabSamples);
        }

        slabDone.wait();

        for (auto& p : peaks)
        {
            peak = std::max (peak, p);
            p = 0.0f;
        }

        if (! progress ((float) ((double) (done + slab) / (double) total)))
            return {};

        if (! decodedNext)
            return failed (result, cannotRead);
    }

    meter->givenTruePeak = peak;
    result.reading = meter->read();
    result.reading.kind = Reading::complete;
    result.reading.finished = true;
    result.reading.startSeconds = -1.0f;

    result.history = std::make_shared<History> (meter->history);

    // Over times count from the start of the file; the bins cover the part alone.
    if (facts.partFrom >= 0.0f)
        for (int i = 0; i < result.history->eventCount; ++i)
            result.history->eventSeconds[i] += facts.partFrom;

    return result;
}

} // namespace Tolva
