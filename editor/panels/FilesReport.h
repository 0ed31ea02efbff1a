#pragma once

#include "core/FileBatch.h"
#include "editor/panels/Book.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

/** The plain-text report of a book's files that the files panel copies or saves, and the
    saving of it. Functions of values, apart from saveReportFile, which writes one file.
    The dates are written the same on every machine: English month names and digits,
    whatever the locale. */
namespace Tolva::FilesReport
{

/** The report: the date, the counts with the consistency sentence, a block per file and
    the closing sentence; every line ends with "\n". book must have been made from
    entries. */
juce::String text (const std::vector<FileBatch::Entry>& entries, const Book& book, juce::Time date);

/** The local date as "5 Mar 2026" (day without a leading zero or space). */
juce::String longDate (juce::Time date);

/** The local date as "2026-03-05". */
juce::String isoDate (juce::Time date);

/** The name the save dialog proposes: "Tolva report 2026-03-05.txt". */
juce::String defaultFileName (juce::Time date);

/** Where the save dialog opens: the user's Documents folder, or the home folder when
    there is none (a Linux home need not have one, and a report saved into a folder that
    isn't there would fail). */
juce::File defaultFolder();

/** The file a chosen name is saved as: the name itself when its extension is "txt" in any
    letter case, else the name with its extension replaced by ".txt", or with ".txt"
    appended when it has none ("Book 1.5" gives "Book 1.txt", as the extension rule says). */
juce::File withTxtExtension (const juce::File& chosen);

/** The report as saved: UTF-8 without a byte-order mark, every line feed as CR LF. */
juce::MemoryBlock savedBytes (const juce::String& report);

/** Opens the stream that writes the temporary file; tests pass one that fails as a full
    disk does. */
using Opener = std::function<std::unique_ptr<juce::FileOutputStream> (const juce::File& temporary)>;

/** Writes the report to target through a hidden temporary file in target's folder, which
    replaces target only once the stream reported no error and the file, synced to the
    disk and closed, holds every byte of it. Returns false when anything failed (no
    permission, a disk that filled up during the save, a folder that went away, the move
    over the target); target is then as it was and no temporary file is left behind. An
    empty opener opens a juce::FileOutputStream with a 16384-byte buffer. Message thread
    (it blocks while it writes; the report is small). */
bool save (const juce::File& target, const juce::String& report, const Opener& open = {});

} // namespace Tolva::FilesReport
