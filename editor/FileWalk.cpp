#include "editor/FileWalk.h"

#include <filesystem>
#include <set>
#include <vector>

namespace Tolva
{

namespace
{
    bool isHiddenName (const juce::File& file)
    {
        return file.getFileName().startsWithChar ('.');
    }

    /** The folder's path with every link resolved, or empty when it cannot be
        resolved (gone, or no permission): two paths to one folder give the same. */
    std::string canonical (const juce::File& folder)
    {
        std::error_code error;
        const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
        return error ? std::string() : path.string();
    }

    class Walker
    {
    public:
        Walker (const FileWalk::Limits& l, FileWalk& w)
            : limits (l)
            , walk (w)
            , start (l.clock ? l.clock() : 0.0)
        {
        }

        /** A file found in a folder; false once a limit stopped the walk. */
        bool take (const juce::File& file)
        {
            if (foundInFolders >= limits.files)
            {
                stop();
                return false;
            }

            ++foundInFolders;
            walk.paths.add (file.getFullPathName());
            return true;
        }

        /** A file dropped or chosen by itself: always taken, whatever a folder's walk met. */
        void takeChosen (const juce::File& file)
        {
            walk.paths.add (file.getFullPathName());
        }

        /** Nothing once a limit stopped an earlier folder's walk: the limits hold for the
            whole drop. */
        void walkFolder (const juce::File& root)
        {
            if (walk.stoppedEarly)
                return;

            std::vector<juce::File> pending { root };

            while (! pending.empty())
            {
                const auto folder = pending.back();
                pending.pop_back();

                if (const auto key = canonical (folder); key.empty() || ! visited.insert (key).second)
                    continue;

                juce::Array<juce::File> files, folders;

                for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
                {
                    if (outOfTime())
                    {
                        stop();
                        return;
                    }

                    const auto& file = entry.getFile();

                    if (isHiddenName (file))
                        continue;

                    if (entry.isDirectory())
                        folders.add (file);
                    else if (isAudioFile (file))
                        files.add (file);
                }

                sortNaturally (files);
                sortNaturally (folders);

                for (const auto& file : files)
                    if (! take (file))
                        return;

                // Last pushed, first walked: the subfolders in natural order.
                for (int i = folders.size(); --i >= 0;)
                    pending.push_back (folders.getReference (i));
            }
        }

    private:
        bool outOfTime() const
        {
            return limits.clock && limits.clock() - start >= limits.milliseconds;
        }

        void stop()
        {
            walk.stoppedEarly = true;
        }

        static void sortNaturally (juce::Array<juce::File>& files)
        {
            std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName().compareNatural (b.getFileName()) < 0; });
        }

        const FileWalk::Limits& limits;
        FileWalk& walk;
        const double start;
        int foundInFolders = 0;        // files taken from folders, against limits.files
        std::set<std::string> visited; // canonical paths of the folders walked
    };
} // namespace

bool isAudioFile (const juce::File& file)
{
    return file.hasFileExtension (audioExtensions);
}

bool wantsFiles (const juce::StringArray& paths)
{
    return std::any_of (paths.begin(), paths.end(), [] (const juce::String& path) {
        if (path.isEmpty())
            return false;

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        return file.isDirectory() || isAudioFile (file);
    });
}

juce::String FileWalk::note() const
{
    return stoppedEarly ? "Folder too big: stopped looking early" : "";
}

FileWalk findAudioFiles (const juce::StringArray& paths, const FileWalk::Limits& limits)
{
    FileWalk walk;
    Walker walker (limits, walk);

    for (const auto& path : paths)
    {
        if (path.isEmpty())
            continue;

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

        if (file.isDirectory())
            walker.walkFolder (file);
        else if (isAudioFile (file))
            walker.takeChosen (file);
    }

    return walk;
}

} // namespace Tolva
