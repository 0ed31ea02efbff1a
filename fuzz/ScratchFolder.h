#pragma once

#include <juce_core/juce_core.h>

#include <stdlib.h>
#include <string>

/** A folder of the process's own under the system's temporary folder, made on first
    use and deleted with its contents when the process ends normally. Parallel fuzzing
    processes each get their own, so they never read each other's files.
*/
inline const juce::File& scratchFolder()
{
    struct Scratch
    {
        Scratch()
        {
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("tolva-fuzz-XXXXXX")
                               .getFullPathName()
                               .toStdString();

            if (mkdtemp (pattern.data()) == nullptr)
                abort();

            folder = juce::File (pattern);
        }

        ~Scratch() { folder.deleteRecursively(); }

        juce::File folder;
    };

    static const Scratch scratch;
    return scratch.folder;
}
