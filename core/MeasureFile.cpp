#include "core/MeasureFile.h"

#include "core/ChapterMeter.h"
#include "core/FileBytes.h"
#include "core/Formats.h"
#include "core/Mp3.h"
#include "core/TruePeakMeter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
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
    constexpr int stretchSlabs = 2; // slabs a twin decodes in a row: each stretch costs a seek and a run-up of a few frames

    const char* const cannotRead = "Couldn't read this file.";
    const char* const tooShort = "Too short to measure: pick at least a second.";

    constexpr int readFormats[] = { FileFacts::wav, FileFacts::aiff, FileFacts::flac, FileFacts::mp3, FileFacts::m4b, FileFacts::m4a };

    /** Whether a file's first bytes are those of the format its extension names: a file
        that no decoder opens is called damaged only when they are, and not, say, a text
        file or another format given the extension. An MP3 has no fixed start, but frames
        found by the scan say as much.
    */
    bool beginsAs (const juce::File& file, int format, const Mp3::FileScan& scan)
    {
        if (format == FileFacts::mp3)
            return scan.frames > 0;

        juce::FileInputStream stream (file);
        unsigned char head[12] {};

        if (! stream.openedOk() || stream.read (head, (int) sizeof (head)) != (int) sizeof (head))
            return false;

        const auto at = [&head] (int offset, const char* tag) { return std::memcmp (head + offset, tag, 4) == 0; };

        switch (format)
        {
            case FileFacts::wav:
                return (at (0, "RIFF") || at (0, "RF64")) && at (8, "WAVE");
            case FileFacts::aiff:
                return at (0, "FORM") && (at (8, "AIFF") || at (8, "AIFC"));
            case FileFacts::m4b:
            case FileFacts::m4a:
                return at (4, "ftyp");
            case FileFacts::flac:
            {
                // The FLAC decoder steps over an ID3v2 tag before the stream's marker.
                const auto tag = FileBytes::id3v2Bytes (head, sizeof (head));
                unsigned char marker[4] {};
                return tag == 0 ? at (0, "fLaC")
                                : stream.setPosition ((juce::int64) tag) && stream.read (marker, 4) == 4 && std::memcmp (marker, "fLaC", 4) == 0;
            }
            default:
                return false;
        }
    }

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

    OpenedFile withError (OpenedFile opened, const juce::String& error)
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

        // Both the frame scan and FFmpeg's opening read an MP3 through: side by side.
        auto scanning = file.hasFileExtension ("mp3") ? std::async (std::launch::async, [file] { return Mp3::scanFile (file); })
                                                      : std::async (std::launch::deferred, [] { return Mp3::FileScan {}; });
        std::optional<Mp3::FileScan> scanned;

        const auto scan = [&]() -> const Mp3::FileScan& {
            if (! scanned)
                scanned = scanning.get();

            return *scanned;
        };

        opened.reader = openReader (file);

        if (scan().frames > 0)
        {
            facts.minKbps = scan().minKbps;
            facts.maxKbps = scan().maxKbps;
            facts.cbr = scan().minKbps == scan().maxKbps;
        }

        const auto* reader = opened.reader.get();

        if (reader == nullptr)
        {
            const auto damaged = beginsAs (file, facts.format, scan());
            return withError (std::move (opened), damaged ? damagedFileError (facts.format) : juce::String (cannotRead));
        }

        // A decoder that opened the file has found its format's header, whatever follows.
        if (! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0 || reader->numChannels < 1 || reader->lengthInSamples < 1)
            return withError (std::move (opened), damagedFileError (facts.format));

        const double rate = reader->sampleRate;
        opened.rate = rate;
        opened.channels = (int) std::min (reader->numChannels, 2u);
        facts.sampleRate = (float) rate;
        facts.channels = opened.channels;

        auto length = reader->lengthInSamples;

        // An MP3 lasts as long as its frames, whatever length the decoder reports.
        if (scan().duration > 0.0)
            length = std::min (length, (juce::int64) std::llround (scan().duration * rate));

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
    /** The threads that decode files, shared by every measurement running at once, so that
        however many files the batch measures side by side, decoding keeps as many threads
        busy as the machine has logical processors less one, which is left for the host.
        Alive while some measurement holds it.
    */
    struct DecodeThreads
    {
        juce::ThreadPool pool { decodeThreadsFor (juce::SystemStats::getNumCpus()), 0, juce::Thread::Priority::low };
    };

    /** One slab of samples, one channel per channel measured, and the 48 samples before it,
        which its first true-peak job primes with.
    */
    struct Slot
    {
        Slot (int channels, int length)
            : samples (channels, length)
        {
        }

        juce::AudioBuffer<float> samples; // written by a decode job, then read by the slab's jobs
        float carry[2][carrySamples] {};  // written by the calling thread while the slab may be decoding
    };

    /** Channel c of a slot's samples; a mono slot's only channel for both (it is never read
        as the second, as nothing meters a second channel of a mono file). */
    const float* channelOf (const Slot& slot, int c)
    {
        return slot.samples.getReadPointer (std::min (c, slot.samples.getNumChannels() - 1));
    }

    /** The largest true-peak value of slab samples [from, to), computed by a fresh copy of
        `designed` that first sees the 48 samples before `from` (those of the carry first, when
        there is one): exactly what one meter running through the whole range finds there.
    */
    float truePeakOf (const dacu::TruePeakMeter& designed, const Slot& slot, bool carried, int from, int to, int channels)
    {
        auto meter = designed;
        const float* const left = channelOf (slot, 0);
        const float* const right = channelOf (slot, 1);
        const int inSlab = std::min (from, carrySamples);
        const int inCarry = carried ? carrySamples - inSlab : 0;

        meter.process (slot.carry[0] + carrySamples - inCarry, slot.carry[1] + carrySamples - inCarry, channels, inCarry);
        meter.process (left + from - inSlab, right + from - inSlab, channels, inSlab);
        return meter.process (left + from, right + from, channels, to - from);
    }

    /** Feeds a range of a file to a chapter meter, slab after slab, and finds its true peak.

        Decode jobs on the shared decode threads fill a ring of slots ahead of the calling
        thread, which hands each slab in turn to a pool of the call's own: one job meters it,
        the others scan it for the true peak, split evenly. With twin readers (decoders of
        the same file that give the same samples to the bit), each reader decodes stretches
        of a few slabs in turn, side by side with the others; a lone reader decodes one slab
        ahead of the meter.

        The samples are never locked: a slot is written by one decode job, then read by the
        jobs of its slab, and handed back for decoding only after the last of them has
        signalled; which slab a slot holds, and whether it is decoded, is kept under a mutex.
    */
    class SlabPipeline
    {
    public:
        enum class Outcome
        {
            measured,  // every sample metered; truePeak() holds the range's true peak
            cancelled, // progress said stop, after the slab it was asked about
            readFailed // a read failed; the slabs before the failure were metered
        };

        /** readers: the file's reader, then its twins, if any; they, and the meter, must
            outlive the pipeline.
        */
        SlabPipeline (std::vector<std::unique_ptr<juce::AudioFormatReader>>& readersToUse, juce::int64 firstSample, juce::int64 samples,
                      int channelsToMeter, int peakThreads, ChapterMeter& meterToFeed)
            : readers (readersToUse)
            , start (firstSample)
            , total (samples)
            , slabCount ((samples + slabSamples - 1) / slabSamples)
            , stretch (readers.size() > 1 ? stretchSlabs : 1)
            , channels (channelsToMeter)
            , threads (juce::jlimit (1, maxPeakThreads, peakThreads))
            , meter (meterToFeed)
            , slots ((readers.size() + 1) * (size_t) stretch, Slot (channelsToMeter, (int) std::min<juce::int64> (samples, slabSamples))) // a short range needs no more room than itself
            , busy (readers.size(), false)
            , peaks ((size_t) threads, 0.0f)
            , pool (threads + 1, 0, juce::Thread::Priority::low) // one more, for the chapter meter's job
        {
        }

        ~SlabPipeline()
        {
            stopDecoding();
        }

        /** Meters the whole range, asking progress after every slab. Returns once every job
            it started has finished.
        */
        Outcome run (const std::function<bool (float)>& progress)
        {
            const auto outcome = meterSlabs (progress);
            stopDecoding();
            return outcome;
        }

        /** The largest true-peak value of the slabs metered so far (linear). */
        float truePeak() const noexcept { return peak; }

    private:
        Outcome meterSlabs (const std::function<bool (float)>& progress)
        {
            for (juce::int64 index = 0; index < slabCount; ++index)
            {
                if (! waitForDecoded (index))
                    return Outcome::readFailed;

                auto& slot = slotOf (index);
                const int slab = slabAt (index);
                startJobs (slot, index > 0, slab);
                waitForJobs();

                // The next slab's first job primes with this one's last 48 samples.
                if (index + 1 < slabCount)
                {
                    auto& next = slotOf (index + 1);

                    for (int c = 0; c < channels; ++c)
                        std::copy_n (channelOf (slot, c) + slab - carrySamples, carrySamples, next.carry[c]);
                }

                {
                    const std::lock_guard<std::mutex> lock (mutex);
                    consumed = index + 1;
                }

                if (! progress ((float) ((double) (index * slabSamples + slab) / (double) total)))
                    return Outcome::cancelled;
            }

            return Outcome::measured;
        }

        int slabAt (juce::int64 index) const noexcept
        {
            return (int) std::min<juce::int64> (total - index * slabSamples, slabSamples);
        }

        Slot& slotOf (juce::int64 index) noexcept
        {
            return slots[(size_t) (index % (juce::int64) slots.size())];
        }

        //==============================================================================
        /** Waits until the slab is decoded, starting decode jobs as their slots come free.
            False when its read failed.
        */
        bool waitForDecoded (juce::int64 index)
        {
            std::unique_lock<std::mutex> lock (mutex);

            for (;;)
            {
                startDecoding();

                if (index >= failedAt)
                    return false;

                if (states[(size_t) (index % (juce::int64) slots.size())] == index)
                    return true;

                changed.wait (lock);
            }
        }

        /** Starts every stretch whose reader is free and whose slots the meter is done with.
            The mutex is held.
        */
        void startDecoding()
        {
            const auto stretches = (slabCount + stretch - 1) / stretch;

            while (nextStretch < stretches && ! stopping)
            {
                const auto first = nextStretch * stretch;
                const auto last = std::min (first + stretch, slabCount) - 1;
                const auto reader = (size_t) (nextStretch % (juce::int64) readers.size());

                if (busy[reader] || last >= consumed + (juce::int64) slots.size())
                    return;

                busy[reader] = true;
                ++decoding;
                ++nextStretch;
                decoders->pool.addJob ([this, reader, first, last] { decodeStretch (reader, first, last); });
            }
        }

        /** A decode job: slabs first to last, one after another, with one reader. */
        void decodeStretch (size_t reader, juce::int64 first, juce::int64 last)
        {
            for (auto index = first; index <= last; ++index)
            {
                {
                    const std::lock_guard<std::mutex> lock (mutex);

                    if (stopping)
                        break;
                }

                const bool ok = decode (*readers[reader], slotOf (index).samples, index);

                const std::lock_guard<std::mutex> lock (mutex);
                states[(size_t) (index % (juce::int64) slots.size())] = index;

                if (! ok)
                    failedAt = std::min (failedAt, index);

                changed.notify_all();

                if (! ok)
                    break;
            }

            const std::lock_guard<std::mutex> lock (mutex);
            busy[reader] = false;
            --decoding;
            changed.notify_all();
        }

        /** Decodes one slab into a buffer, in pieces that keep the decoder's buffers small.
            A slab whose read fails is never metered, so what the buffer then holds is of no
            account.
        */
        bool decode (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, juce::int64 index) const
        {
            const int slab = slabAt (index);
            const auto from = start + index * slabSamples;

            for (int offset = 0; offset < slab; offset += readSamples)
                if (! reader.read (&buffer, offset, std::min (readSamples, slab - offset), from + offset, true, true))
                    return false;

            return true;
        }

        /** Starts no more decode jobs and waits for those running. */
        void stopDecoding()
        {
            std::unique_lock<std::mutex> lock (mutex);
            stopping = true;
            changed.wait (lock, [this] { return decoding == 0; });
        }

        //==============================================================================
        /** Queues the chapter meter's job and the true-peak jobs of one slab. */
        void startJobs (const Slot& slot, bool carried, int slab)
        {
            const int per = (slab + threads - 1) / threads;
            const int jobs = (slab + per - 1) / per;
            unfinished = jobs + 1;

            // The meter sees every sample once and in order.
            pool.addJob ([this, &slot, slab] {
                meter.process (channelOf (slot, 0), channelOf (slot, 1), channels, slab);
                jobFinished();
            });

            for (int k = 0; k < jobs; ++k)
            {
                const int a = k * per;
                const int b = std::min (a + per, slab);

                pool.addJob ([this, &slot, carried, k, a, b] {
                    peaks[(size_t) k] = truePeakOf (designed, slot, carried, a, b, channels);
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

        std::vector<std::unique_ptr<juce::AudioFormatReader>>& readers; // each used by one decode job at a time
        const juce::int64 start, total, slabCount;
        const juce::int64 stretch; // slabs a decode job reads in a row
        const int channels;
        const int threads;

        // Fed by the meter job of each slab on a pool thread, one slab after another; the
        // caller reads it only after run() has returned.
        ChapterMeter& meter;

        // Slab i lives in slot i % slots.size(): one stretch per reader, and one more, so
        // that a reader can go on while the meter takes the stretch before.
        std::vector<Slot> slots;

        // Under the mutex, written by the calling thread and the decode jobs; `changed` is
        // notified at every change a waiter may be waiting for.
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<juce::int64> states = std::vector<juce::int64> (slots.size(), -1); // per slot: the slab decoded into it
        std::vector<bool> busy;                                                        // per reader: a decode job has it
        juce::int64 consumed = 0;                                                      // slabs metered: their slots are free
        juce::int64 nextStretch = 0;                                                   // the next stretch to decode
        juce::int64 failedAt = std::numeric_limits<juce::int64>::max();                // the first slab whose read failed
        int decoding = 0;                                                              // decode jobs queued or running
        bool stopping = false;                                                         // start no more, stop at the next slab

        juce::SharedResourcePointer<DecodeThreads> decoders;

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

juce::String damagedFileError (int format)
{
    if (std::find (std::begin (readFormats), std::end (readFormats), format) == std::end (readFormats))
        return cannotRead;

    return juce::String ("This ") + FileFacts::nameOf (format) + " file is damaged or cut short.";
}

bool isDamagedFileError (const juce::String& error)
{
    return std::any_of (std::begin (readFormats), std::end (readFormats), [&error] (int format) { return error == damagedFileError (format); });
}

int decodeThreadsFor (int logicalProcessors)
{
    return std::max (logicalProcessors - 1, 1);
}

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

    // Twins of the reader decode stretches of a long range side by side.
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    readers.push_back (std::move (opened.reader));
    const auto stretches = (opened.end - opened.start + stretchSlabs * (juce::int64) slabSamples - 1) / (stretchSlabs * (juce::int64) slabSamples);

    while ((juce::int64) readers.size() < std::min<juce::int64> (peakThreads, stretches))
    {
        auto twin = openTwinReader (file, *readers.front());

        if (twin == nullptr)
            break;

        readers.push_back (std::move (twin));
    }

    auto meter = std::make_unique<ChapterMeter>(); // large: its 30-second stores
    meter->reset (opened.rate);
    meter->truePeakGiven = true;

    SlabPipeline pipeline (readers, opened.start, opened.end - opened.start, opened.channels, peakThreads, *meter);

    switch (pipeline.run (progress))
    {
        case SlabPipeline::Outcome::cancelled:
            return {};
        case SlabPipeline::Outcome::readFailed:
            opened.result.error = damagedFileError (opened.result.facts.format);
            return std::move (opened.result);
        case SlabPipeline::Outcome::measured:
            break;
    }

    return assemble (std::move (opened.result), *meter, pipeline.truePeak());
}

} // namespace Tolva
