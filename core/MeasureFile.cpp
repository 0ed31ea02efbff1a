#include "core/MeasureFile.h"

#include "core/ChapterMeter.h"
#include "core/Formats.h"
#include "core/Mp3.h"
#include "core/TruePeakMeter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

// A measurement runs in three steps: the file is opened and described (its facts, a
// reader, the samples to measure), a slab pipeline feeds those samples to a chapter meter
// and the true-peak jobs, and the result is assembled from the meter.

namespace Tolva
{

namespace
{
    constexpr int slabSamples = 1 << 18;                      // decoded, metered and scanned for the true peak per pass
    constexpr int readSamples = 1 << 14;                      // per call to the decoder, so that its buffers stay small
    constexpr int carrySamples = dacu::TruePeakMeter::length; // 48: what a true-peak value looks back on
    constexpr int maxPeakThreads = 8;

    const char* const cannotRead = "Couldn't read this file.";
    const char* const tooShort = "Too short to measure: pick at least a second.";

    //==============================================================================
    /** A file opened for measuring: its facts so far, its reader and the range of samples
        to measure. When it cannot be measured, the result holds the error and the facts
        known by then, and there is no reader.
    */
    struct OpenedFile
    {
        FileResult result;
        std::unique_ptr<juce::AudioFormatReader> reader;
        double rate = 0.0;
        int channels = 0;      // 1 or 2: a file with more is measured on its first two
        juce::int64 start = 0; // first sample of the range
        juce::int64 end = 0;   // one past its last

        bool failed() const noexcept { return result.error.isNotEmpty(); }
    };

    OpenedFile withError (OpenedFile opened, const char* error)
    {
        opened.result.error = error;
        opened.reader.reset();
        return opened;
    }

    /** Opens a file, describes it in the result's facts, and clamps the part to it. */
    OpenedFile openAndDescribe (const juce::File& file, double from, double to)
    {
        OpenedFile opened;
        auto& facts = opened.result.facts;
        facts.fileName = file.getFileName();
        facts.format = FileFacts::formatOf (file);

        const auto scan = file.hasFileExtension ("mp3") ? Mp3::scanFile (file) : Mp3::FileScan {};

        if (scan.frames > 0)
        {
            facts.minKbps = scan.minKbps;
            facts.maxKbps = scan.maxKbps;
            facts.cbr = scan.minKbps == scan.maxKbps;
        }

        opened.reader = openReader (file, scan.frames > 0 && scan.mpeg1);
        const auto* reader = opened.reader.get();

        if (reader == nullptr || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0
            || reader->numChannels < 1 || reader->lengthInSamples < 1)
            return withError (std::move (opened), cannotRead);

        const double rate = reader->sampleRate;
        opened.rate = rate;
        opened.channels = (int) std::min (reader->numChannels, 2u);
        facts.sampleRate = (float) rate;
        facts.channels = opened.channels;

        auto length = reader->lengthInSamples;

        // An MP3 lasts as long as its frames, whatever length the decoder reports.
        if (scan.duration > 0.0)
            length = std::min (length, (juce::int64) std::llround (scan.duration * rate));

        opened.start = 0;
        opened.end = length;

        if (from < to && from >= 0.0)
        {
            const auto s = (juce::int64) std::llround (from * rate);
            const auto e = (juce::int64) std::llround (to * rate);
            const auto start = s < 0 ? 0 : std::min (s, length);
            const auto end = e < start ? start : std::min (e, length);

            if (end - start < (juce::int64) rate)
                return withError (std::move (opened), tooShort);

            opened.start = start;
            opened.end = end;
            facts.partFrom = (float) ((double) start / rate);
            facts.partTo = (float) ((double) end / rate);
        }

        return opened;
    }

    //==============================================================================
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

    /** Feeds a range of a reader to a chapter meter, slab after slab, and finds its true peak.

        Two buffers, each the carry and then one slab: while a pool meters one slab and scans
        it for the true peak, split over several jobs, the calling thread decodes the next into
        the other buffer. Both channels always: a mono file is copied into the second.

        The samples are never locked: the calling thread writes a buffer only while no job
        reads it, and reads the jobs' peaks only after the last job of the slab has signalled.
    */
    class SlabPipeline
    {
    public:
        enum class Outcome
        {
            measured,  // every sample metered; truePeak() holds the range's true peak
            cancelled, // progress said stop, after the slab it was asked about
            readFailed // the reader failed; the slabs before the failure were metered
        };

        /** The reader and the meter must outlive the pipeline. */
        SlabPipeline (juce::AudioFormatReader& readerToUse, juce::int64 firstSample, juce::int64 samples,
                      int channelsToMeter, int peakThreads, ChapterMeter& meterToFeed)
            : reader (readerToUse)
            , start (firstSample)
            , total (samples)
            , channels (channelsToMeter)
            , threads (juce::jlimit (1, maxPeakThreads, peakThreads))
            , meter (meterToFeed)
            , peaks ((size_t) threads, 0.0f)
            , pool (threads + 1, 0, juce::Thread::Priority::low) // one more, for the chapter meter's job
        {
            for (auto& b : buffers)
                b.clear();
        }

        /** Meters the whole range, asking progress after every slab. Returns once every job
            it started has finished.
        */
        Outcome run (const std::function<bool (float)>& progress)
        {
            if (total > 0 && ! decode (buffers[0], 0))
                return Outcome::readFailed;

            for (juce::int64 done = 0, index = 0; done < total; done += slabSamples, index ^= 1)
            {
                const auto& buffer = buffers[index];
                const int slab = slabAt (done);
                const int first = firstAt (done);

                startJobs (buffer, first, slab);

                // After a full slab comes another, whose first job primes with this one's last 48 samples.
                bool decodedNext = true;

                if (done + slabSamples < total)
                {
                    auto& next = buffers[index ^ 1];

                    for (int c = 0; c < 2; ++c)
                        next.copyFrom (c, 0, buffer, c, first + slab - carrySamples, carrySamples);

                    decodedNext = decode (next, done + slabSamples);
                }

                waitForJobs();

                if (! progress ((float) ((double) (done + slab) / (double) total)))
                    return Outcome::cancelled;

                if (! decodedNext)
                    return Outcome::readFailed;
            }

            return Outcome::measured;
        }

        /** The largest true-peak value of the slabs metered so far (linear). */
        float truePeak() const noexcept { return peak; }

    private:
        /** Samples in the slab that starts `done` samples into the range. */
        int slabAt (juce::int64 done) const noexcept
        {
            return (int) std::min<juce::int64> (total - done, slabSamples);
        }

        /** Where that slab starts in its buffer: after the carry, except the first. */
        static int firstAt (juce::int64 done) noexcept
        {
            return done == 0 ? 0 : carrySamples;
        }

        /** Decodes the slab that starts `done` samples into the range, after the carry. */
        bool decode (juce::AudioBuffer<float>& buffer, juce::int64 done)
        {
            const int slab = slabAt (done);
            const int first = firstAt (done);

            for (int offset = 0; offset < slab; offset += readSamples)
            {
                const int count = std::min (readSamples, slab - offset);
                buffer.clear (first + offset, count); // a reader that gives up early leaves no stale samples

                if (! reader.read (&buffer, first + offset, count, start + done + offset, true, true))
                    return false;
            }

            return true;
        }

        /** Queues the chapter meter's job and the true-peak jobs of one slab. */
        void startJobs (const juce::AudioBuffer<float>& buffer, int first, int slab)
        {
            const float* const left = buffer.getReadPointer (0);
            const float* const right = buffer.getReadPointer (1);

            const int per = (slab + threads - 1) / threads;
            const int jobs = (slab + per - 1) / per;
            unfinished = jobs + 1;

            // The meter sees every sample once and in order: carried samples were metered
            // with the slab before.
            pool.addJob ([this, left, right, first, slab] {
                meter.process (left + first, right + first, channels, slab);
                jobFinished();
            });

            for (int k = 0; k < jobs; ++k)
            {
                const int a = first + k * per;
                const int b = std::min (a + per, first + slab);

                pool.addJob ([this, k, a, b, left, right] {
                    peaks[(size_t) k] = truePeakOf (designed, left, right, a, b, channels);
                    jobFinished();
                });
            }
        }

        void jobFinished()
        {
            if (--unfinished == 0)
                slabDone.signal();
        }

        /** Waits for the slab's last job, then takes the true peaks its jobs found. */
        void waitForJobs()
        {
            slabDone.wait();

            for (auto& p : peaks)
            {
                peak = std::max (peak, p);
                p = 0.0f;
            }
        }

        juce::AudioFormatReader& reader; // calling thread only
        const juce::int64 start, total;
        const int channels;
        const int threads;

        // Fed by the meter job of each slab on a pool thread, one slab after another; the
        // caller reads it only after run() has returned.
        ChapterMeter& meter;

        // Written by the calling thread (decode, carry) only while no job reads that buffer;
        // read by the jobs of its slab. A range shorter than a slab needs no more room
        // than itself.
        const int bufferSamples = carrySamples + (int) std::min<juce::int64> (total, slabSamples);
        juce::AudioBuffer<float> buffers[2] { { 2, bufferSamples }, { 2, bufferSamples } };

        const dacu::TruePeakMeter designed; // copied by every job: the filter is designed once, here
        std::vector<float> peaks;           // slot k: written by job k, read by the calling thread after slabDone
        std::atomic<int> unfinished { 0 };  // jobs of the slab still running: set by the calling thread, counted down by the jobs
        juce::WaitableEvent slabDone;       // signalled by the job that finishes last, waited on by the calling thread
        float peak = 0.0f;                  // calling thread only

        // Declared last, so destroyed first: its threads stop before the samples, the peak
        // slots and the event they use go.
        juce::ThreadPool pool;
    };

    //==============================================================================
    /** The result of a measured file: its facts, the meter's reading with the true peak
        the pipeline found, and a copy of the meter's map.
    */
    FileResult assemble (FileResult described, ChapterMeter& meter, float truePeak)
    {
        auto result = std::move (described);

        meter.givenTruePeak = truePeak;
        result.reading = meter.read();
        result.reading.kind = Reading::complete;
        result.reading.finished = true;
        result.reading.startSeconds = -1.0f;

        result.history = std::make_shared<History> (meter.history);

        // Over times count from the start of the file; the bins cover the part alone.
        if (result.facts.partFrom >= 0.0f)
            for (int i = 0; i < result.history->eventCount; ++i)
                result.history->eventSeconds[i] += result.facts.partFrom;

        return result;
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
    // Released last, after the pipeline that reads from it.
    auto opened = openAndDescribe (file, from, to);

    if (opened.failed())
        return std::move (opened.result);

    auto meter = std::make_unique<ChapterMeter>(); // large: its 30-second stores
    meter->reset (opened.rate);
    meter->truePeakGiven = true;

    SlabPipeline pipeline (*opened.reader, opened.start, opened.end - opened.start, opened.channels, peakThreads, *meter);

    switch (pipeline.run (progress))
    {
        case SlabPipeline::Outcome::cancelled:
            return {};
        case SlabPipeline::Outcome::readFailed:
            opened.result.error = cannotRead;
            return std::move (opened.result);
        case SlabPipeline::Outcome::measured:
            break;
    }

    return assemble (std::move (opened.result), *meter, pipeline.truePeak());
}

} // namespace Tolva
