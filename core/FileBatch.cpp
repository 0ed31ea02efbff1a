#include "core/FileBatch.h"

#include <algorithm>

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
} // namespace

//==============================================================================
/** Measures one whole file. Retires itself when the batch is cleared or the pool
    asks it to exit.
*/
class FileBatch::Job : public juce::ThreadPoolJob
{
public:
    Job (FileBatch& owner, std::shared_ptr<Entry> e, int g)
        : ThreadPoolJob ("Tolva file")
        , batch (&owner)
        , entry (std::move (e))
        , generation (g)
    {
    }

    JobStatus runJob() override
    {
        // Pool threads can't be named from outside in this JUCE.
        juce::Thread::setCurrentThreadName ("Tolva files");

        if (! publish ([this] { entry->state = busy; }))
            return jobHasFinished;

        float last = 0.0f;

        auto result = batch->measure (
            entry->file,
            [this, &last] (float x) {
                if (x - last >= fileStep)
                {
                    last = x;
                    publish ([this, x] { entry->progress = x; });
                }

                return isCurrent();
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
    bool isCurrent() const
    {
        return ! shouldExit() && batch->generation.load() == generation;
    }

    // Applies an update to the entry and counts it, unless the job has been retired.
    // Tested under the lock, so nothing slips in after a clear() has returned.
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

int FileBatch::add (const juce::StringArray& paths)
{
    auto sorted = paths;
    sorted.sortNatural();

    const std::lock_guard lock (mutex);
    int first = -1;

    for (const auto& path : sorted)
    {
        const juce::File file (path);

        // juce::File compares as the platform's file system does: "Ch1.wav" and
        // "ch1.wav" are one file on macOS and two on Linux.
        const auto listed = std::any_of (entries.begin(), entries.end(),
                                         [&file] (const auto& e) { return e->file == file; });
        if (listed)
            continue;

        auto entry = std::make_shared<Entry>();
        entry->file = file;

        if (first < 0)
            first = (int) entries.size();

        entries.push_back (entry);
        files.addJob (new Job (*this, std::move (entry), generation.load()), true);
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
