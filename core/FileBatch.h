#pragma once

#include "core/MeasureFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Tolva
{

/** The queue of dropped audio files, measured on worker threads.

    Each file gets an entry with its whole-file state, progress and result, and at
    most one part (a range of seconds) with its own state, progress and result.
    Whole files are measured on the "Tolva files" pool, parts one after another on
    the "Tolva part" pool. The editor never gets called back: it polls `changes`
    and takes copies of the entries with get().

    Every operation runs on the message thread. Jobs never block it for long: the
    mutex is held only to copy or publish, never while a file is decoded. A job
    that is retired (by clear(), by a newer part request, by clearPart() or by the
    destructor) stops at its next progress call and publishes nothing; a part job
    still counts one change as it ends, which costs a repaint and nothing more.

    A file or part that can't be measured ends `failed`, with progress 1 and the
    measuring function's message in its result's error.

    A listed file added again is measured again, in its own entry, when it changed since
    its measurement started: a chapter fixed and exported again over the same file.
*/
class FileBatch
{
public:
    /** Measuring state of a whole file (`Entry::state`) or of its part (`Entry::partState`). */
    enum State
    {
        idle = 0,  // file: queued, not started;  part: none
        busy = 1,  // file: being measured;       part: requested, queued or being measured
        done = 2,  // measured; the result's error is empty
        failed = 3 // measured; the result's error says why
    };

    /** What tells one version of a file from another: its modification time, to the
        nanosecond where the file system keeps it (a second would miss an export made
        within one), and its size. Both are -1 for a file that can't be looked at, and
        before anything is read.
    */
    struct Stamp
    {
        std::int64_t modified = -1; // nanoseconds on the file system's clock
        std::int64_t size = -1;     // bytes

        /** The file's stamp now. Any thread; reads the file system, never the file. */
        static Stamp of (const juce::File& file);

        bool operator== (const Stamp&) const = default;
    };

    /** One file. The batch holds entries by shared pointer; callers get value copies. */
    struct Entry
    {
        juce::File file;       // never changed after the entry is made
        int state = idle;      // State
        float progress = 0.0f; // 0..1, 1 once the result is in
        FileResult result;     // default until the whole file is measured
        float partFrom = 0.0f; // requested part in seconds; 0 and 0 = no part
        float partTo = 0.0f;
        int partState = idle; // State
        float partProgress = 0.0f;
        FileResult part;        // default until the part is measured
        int partGeneration = 0; // +1 at every part request and clearPart(); a part job publishes only while it matches
        Stamp stamp;            // the file's stamp when its measurement started; none while `idle`
        int fileGeneration = 0; // +1 each time a changed file is measured again; a whole-file job publishes only while it matches
    };

    /** What measures a file or a part of it; measureFile, or a stand-in in tests.
        Called on a worker thread; it must call progress after every slab of work and
        stop when that returns false.
    */
    using Measure = std::function<FileResult (const juce::File&, const std::function<bool (float)>&, double from, double to)>;

    /** Starts both pools with an empty list. */
    explicit FileBatch (Measure measure = measureFile);

    /** Interrupts every job and waits for each pool at most `stopWaitMs`; for a job
        still running after that, each pool's own destruction waits once more and then
        stops its threads.
    */
    ~FileBatch();

    /** Adds the files not listed yet, in natural order (Chapter 2 before Chapter 10),
        and starts measuring each. Paths are compared the way the file system compares
        names, so a path listed twice is skipped, unless its file changed (its stamp
        differs from the one taken when its measurement started): then it is measured
        again in its own entry, whose result and part are dropped at once, and the job
        still measuring the old file publishes nothing more.

        Returns the index of the first of these paths, in that order, that was added or
        is measured again, or -1 when none was; counts a change either way.
    */
    int add (const juce::StringArray& paths);

    /** A copy of every entry, in the order added. */
    std::vector<Entry> get() const;

    /** Drops the part of entry `index`, retiring its job. An index outside the list
        changes nothing.
    */
    void clearPart (int index);

    /** Measures `from` to `to` seconds of entry `index`, replacing any earlier part.
        Only a file measured without error (`done`) takes a part; otherwise nothing
        changes and no change is counted.
    */
    void checkPart (int index, float from, float to);

    /** Drops every entry; queued jobs never run and running ones publish nothing.
        Waits for each pool at most `stopWaitMs`.
    */
    void clear();

    /** +1 after every change a reader of get() could see; always moved under the
        mutex. Written by the message thread and the workers; read by the editor
        without the lock, which then calls get().
    */
    std::atomic<int> changes { 0 };

    /** How long clear() and the destructor wait for the jobs of each pool. */
    static constexpr int stopWaitMs = 4000;

private:
    class Job;
    class PartJob;

    // Set once here; called by the workers.
    const Measure measure;

    // Guards `entries` and every field of every entry.
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;

    // +1 at every clear(), under the mutex, by the message thread; read by the jobs
    // (without the lock, except in a part job's progress call) to learn they are stale.
    std::atomic<int> generation { 0 };

    // Declared last so that they are destroyed first, while the jobs they may still
    // be stopping can reach everything above.
    juce::ThreadPool files;
    juce::ThreadPool part;

    JUCE_DECLARE_NON_COPYABLE (FileBatch)
};

} // namespace Tolva
