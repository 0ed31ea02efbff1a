#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Which audio files a drop (or "Add files...") brings: files taken by their extension,
    folders walked for them. The walk runs on the message thread before the batch is
    touched, so it is bounded: a link that leads back up the tree is never followed
    again, folders whose names start with "." are not entered, and the walk of folders
    stops after a number of files found in them or a time, keeping what it found.
    Files dropped or chosen by themselves are always taken: the user named each. */
namespace Tolva
{

/** The extensions taken, in any letter case; also the chooser's filter. */
inline const juce::String audioExtensions { "wav;mp3;aif;aiff;flac;m4b;m4a" };

/** Whether the file's extension is one of audioExtensions, in any letter case. The
    file need not exist. */
bool isAudioFile (const juce::File& file);

/** Whether a drag of these paths is worth a drop: one of them, taken in order, is an
    existing folder or an audio file. */
bool wantsFiles (const juce::StringArray& paths);

struct FileWalk
{
    struct Limits
    {
        // A book has tens of chapters; folders that hold more than this are a wrong
        // folder (a home or a whole disk), whose walk would freeze the window. Counts
        // the files found in folders only.
        int files = 1000;

        // Past this the window has hung long enough to seem broken.
        double milliseconds = 2000.0;

        // Milliseconds of a monotonic clock; none means no time limit.
        std::function<double()> clock;
    };

    juce::StringArray paths;   // the files taken, each folder's in natural order
    bool stoppedEarly = false; // a limit stopped a folder's walk: more files may lie unseen

    /** What the status line says after a walk that stopped early; empty otherwise. */
    juce::String note() const;
};

/** The files a drop of paths brings, in order: a path that is an existing folder gives
    every audio file below it (each folder's files, then its subfolders, in natural
    order; names starting with "." skipped, files and folders alike; each folder walked
    once, however many links lead to it); any other path is taken when it has an audio
    extension (it may be hidden, or missing: the batch reports what it cannot read).
    Relative paths are taken from the working folder; empty ones are skipped. */
FileWalk findAudioFiles (const juce::StringArray& paths, const FileWalk::Limits& limits);

} // namespace Tolva
