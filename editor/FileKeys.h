#pragma once

#include "core/FileBatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What the keys do in the files view, as a function of values; the editor applies it
    (FilesInput.cpp), stepping with polling::steppedFile (Polling.h). */
namespace Tolva
{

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
