#pragma once

#include "core/FileFacts.h"
#include "core/Reading.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace Tolva
{

/** One of ACX's rules for how a file is made, with what the shown file or project does
    about it. A plain value. */
struct FileRule
{
    enum State
    {
        info = 0, // not judged: shown for information
        met = 1,  // what is shown meets the rule
        unmet = 2 // what is shown does not
    };

    juce::String title;  // the requirement
    juce::String detail; // what the shown file or project does about it; may be empty
    State state = info;

    /** The seven rules, in the order the export settings panel lists them (MP3, sample
        rate, channels, length, room tone, naming, credits), judged from the reading and,
        in the files view, the file's facts. Without facts the rules speak of the project
        ("This project runs at", "This export is"); a reading of a playback never gets
        the length judged; an M4B book is never held to the length of a chapter. Pure. */
    static std::vector<FileRule> rulesFor (const Reading& reading, const std::optional<FileFacts>& facts);
};

} // namespace Tolva
