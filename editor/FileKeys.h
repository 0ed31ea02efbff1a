#pragma once

#include "core/FileBatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Moving through the files view: the step of "Files", "‹" and "›", and what the
    keys do there. Functions of values; the editor applies them (FilesInput.cpp). */
namespace Tolva
{

/** The selection after a step: direction 0 keeps it (clamped to the list), -1 goes
    back and +1 on, each stopping at its end of a list of count files. */
int steppedIndex (int index, int direction, int count);

/** What a key does in the files view. */
enum class FileKey
{
    unused,    // not ours: it goes on to the window (the zoom keys)
    wholeFile, // Esc with a part shown: back to the whole file
    back,      // Left: the previous file
    on         // Right: the next file
};

/** The key's meaning with the files view shown or not, its entries and selection. A
    key with Shift, Ctrl, Alt or Cmd held is never ours. */
FileKey fileKey (const juce::KeyPress& key, bool filesMode, const std::vector<FileBatch::Entry>& entries, int fileIndex);

} // namespace Tolva
