#include "core/FileBatch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Tolva
{

namespace
{
    // Progress is published only in steps this large, to bound the lock traffic and the
    // repaints it causes; a part is short, so its steps are coarser.
    constexpr float fileStep = 0.02f;
    constexpr float partStep = 0.05f;

    // Whole files decode and meter at full speed on each thread, so half the logical
    // processors leave the machine usable, and four already saturate a disk.
    int fileThreads()
    {
        const int cpus = juce::SystemStats::getNumCpus();
        return cpus < 2 ? 1 : juce::jmin (cpus / 2, 4);
    }

    int stateOf (const FileResult& result)
    {
        return result.error.isEmpty() ? FileBatch::done : FileBatch::failed;
    }

    // No part, under a new part generation, so that a part job still running retires.
    void resetPart (FileBatch::Entry& e)
    {
        e.partFrom = 0.0f;
        e.partTo = 0.0f;
        e.partState = FileBatch::idle;
        e.partProgress = 0.0f;
        e.part = {};
        ++e.partGeneration;
    }

    // A file to measure again: nothing of the old one's result or part is left, under a
    // new file generation, so that a job still measuring the old one retires.
    void renew (FileBatch::Entry& e)
    {
        e.state = FileBatch::idle;
        e.progress = 0.0f;
        e.result = {};
        e.stamp = {};
        resetPart (e);
        ++e.fileGeneration;
    }
} // namespace

//==============================================================================
/** Measures one whole file. Retires itself when the batch is cleared, when its file
    is to be measured again, or when the pool asks it to exit.
*/
class FileBatch::Job : public juce::ThreadPoolJob
{
public:
    Job (FileBatch& owner, std::shared_ptr<Entry> e, int g, int fg)
        : ThreadPoolJob ("Tolva file")
        , batch (&owner)
        , entry (std::move (e))
        , generation (g)
        , fileGeneration (fg)
    {
    }

    JobStatus runJob() override
    {
        // Pool threads can't be named from outside in this JUCE.
        juce::Thread::setCurrentThreadName ("Tolva files");

        // Taken before the first byte is read: a change made while the file is measured
        // then still shows when the file is added again.
        const auto stamp = Stamp::of (entry->file);

        if (! publish ([this, &stamp] {
                entry->state = busy;
                entry->stamp = stamp;
            }))
            return jobHasFinished;

        float last = 0.0f;

        auto result = batch->measure (
            entry->file,
            [this, &last] (float x) {
                if (x - last < fileStep)
                {
                    const std::lock_guard lock (batch->mutex);
                    return isCurrent();
                }

                last = x;
                return publish ([this, x] { entry->progress = x; });
            },
            0.0,
            -1.0);

        publish ([this, &result] {
            entry->state = stateOf (result);
            entry->progress = 1.0f;
            entry->result = std::move (result);
        });

        return jobHasFinished;
    }

private:
    // Reads the entry's fileGeneration: call under the batch's mutex.
    bool isCurrent() const
    {
        return ! shouldExit() && batch->generation.load() == generation && entry->fileGeneration == fileGeneration;
    }

    // Applies an update to the entry and counts it, unless the job has been retired.
    // Tested under the lock, so nothing slips in after a clear() or a renewal has returned.
    template <typename Update>
    bool publish (Update&& update)
    {
        const std::lock_guard lock (batch->mutex);

        if (! isCurrent())
            return false;

        update();
        ++batch->changes;
        return true;
    }

    FileBatch* const batch;
    const std::shared_ptr<Entry> entry; // keeps the entry alive after clear() drops it
    const int generation;               // the batch's generation when the job was made
    const int fileGeneration;           // the entry's fileGeneration when the job was made
};

//==============================================================================
/** Measures the part of one measured file. Retires itself when the part is
    requested again or cleared, when the batch is cleared, or when the pool asks it
    to exit.
*/
class FileBatch::PartJob : public juce::ThreadPoolJob
{
public:
    PartJob (FileBatch& owner, std::shared_ptr<Entry> e, int g, int pg)
        : ThreadPoolJob ("Tolva part")
        , batch (&owner)
        , entry (std::move (e))
        , generation (g)
        , partGeneration (pg)
    {
    }

    JobStatus runJob() override
    {
        juce::Thread::setCurrentThreadName ("Tolva part");

        float from, to;
        {
            const std::lock_guard lock (batch->mutex);
            from = entry->partFrom;
            to = entry->partTo;
        }

        float last = 0.0f;

        auto result = batch->measure (
            entry->file,
            [this, &last] (float x) {
                const std::lock_guard lock (batch->mutex);

                if (! isCurrent())
                    return false;

                if (x - last >= partStep)
                {
                    last = x;
                    entry->partProgress = x;
                    ++batch->changes;
                }

                return true;
            },
            from,
            to);

        const std::lock_guard lock (batch->mutex);

        if (isCurrent())
        {
            entry->partState = stateOf (result);
            entry->partProgress = 1.0f;
            entry->part = std::move (result);
        }

        ++batch->changes;
        return jobHasFinished;
    }

private:
    // Reads the entry's partGeneration: call under the batch's mutex.
    bool isCurrent() const
    {
        return ! shouldExit() && batch->generation.load() == generation && entry->partGeneration == partGeneration;
    }

    FileBatch* const batch;
    const std::shared_ptr<Entry> entry;
    const int generation;
    const int partGeneration; // the entry's partGeneration set by the request that made the job
};

//==============================================================================
FileBatch::FileBatch (Measure m)
    : measure (std::move (m))
    , files (fileThreads(), 0, juce::Thread::Priority::low)
    , part (1, 0, juce::Thread::Priority::normal)
{
    jassert (measure != nullptr);
}

FileBatch::~FileBatch()
{
    part.removeAllJobs (true, stopWaitMs);
    files.removeAllJobs (true, stopWaitMs);
}

FileBatch::Stamp FileBatch::Stamp::of (const juce::File& file)
{
    namespace fs = std::filesystem;

    // A juce::File's own time is whole seconds here, and a failed look is no reason to
    // throw: a file that can't be looked at has no stamp.
    const fs::path path (file.getFullPathName().toStdString());
    std::error_code failed;
    const auto modified = fs::last_write_time (path, failed);

    if (failed)
        return {};

    const auto size = fs::file_size (path, failed);

    if (failed)
        return {};

    return { (std::int64_t) std::chrono::duration_cast<std::chrono::nanoseconds> (modified.time_since_epoch()).count(), (std::int64_t) size };
}

int FileBatch::add (const juce::StringArray& paths)
{
    auto sorted = paths;
    sorted.sortNatural();

    // Looked at before the lock, which the workers wait for.
    std::vector<Stamp> stamps;
    stamps.reserve ((size_t) sorted.size());

    for (const auto& path : sorted)
        stamps.push_back (Stamp::of (juce::File (path)));

    const std::lock_guard lock (mutex);
    int first = -1;

    for (int i = 0; i < sorted.size(); ++i)
    {
        const juce::File file (sorted[i]);

        // juce::File compares as the platform's file system does: "Ch1.wav" and
        // "ch1.wav" are one file on macOS and two on Linux.
        const auto listed = std::find_if (entries.begin(), entries.end(),
                                          [&file] (const auto& e) { return e->file == file; });
        const auto index = (int) std::distance (entries.begin(), listed);

        if (listed == entries.end())
        {
            auto added = std::make_shared<Entry>();
            added->file = file;
            entries.push_back (std::move (added));
        }
        else if ((*listed)->state == idle || (*listed)->stamp == stamps[(size_t) i])
        {
            // Not started yet, or the same as when its measurement started: what is
            // measured, or will be, is the file as it is now.
            continue;
        }
        else
        {
            renew (**listed);
        }

        if (first < 0)
            first = index;

        const auto& entry = entries[(size_t) index];
        files.addJob (new Job (*this, entry, generation.load(), entry->fileGeneration), true);
    }

    ++changes;
    return first;
}

std::vector<FileBatch::Entry> FileBatch::get() const
{
    const std::lock_guard lock (mutex);
    std::vector<Entry> copy;
    copy.reserve (entries.size());

    for (const auto& e : entries)
        copy.push_back (*e);

    return copy;
}

void FileBatch::clearPart (int index)
{
    const std::lock_guard lock (mutex);

    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return;

    resetPart (*entries[(size_t) index]);
    ++changes;
}

void FileBatch::checkPart (int index, float from, float to)
{
    const std::lock_guard lock (mutex);

    if (! juce::isPositiveAndBelow (index, (int) entries.size()) || entries[(size_t) index]->state != done)
        return;

    auto& entry = entries[(size_t) index];
    resetPart (*entry);
    entry->partFrom = from;
    entry->partTo = to;
    entry->partState = busy;
    ++changes;

    part.addJob (new PartJob (*this, entry, generation.load(), entry->partGeneration), true);
}

void FileBatch::clear()
{
    {
        const std::lock_guard lock (mutex);
        ++generation;
        entries.clear();
        ++changes;
    }

    part.removeAllJobs (true, stopWaitMs);
    files.removeAllJobs (true, stopWaitMs);
}

} // namespace Tolva
