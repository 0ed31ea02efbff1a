#pragma once

#include "core/FileBatch.h"
#include "core/FileFacts.h"
#include "core/Verdict.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The files of one book judged together: the verdict of each file, the way most of them
    are made, how each measured file differs from that, and the counts and lines the files
    panel and the report write about them. Functions of values only (no UI type), so the
    panel, the report and the tests share one rule. Any thread. */
namespace Tolva
{

/** The four spec cells of a file, in this order: format ("WAV" ... "M4A", "audio" for
    anything else), bit rate (MP3 only: "192 kbps CBR" or "VBR"), sample rate ("44.1 kHz"),
    channels ("mono" or "stereo"). A cell is empty when the facts don't say. */
juce::StringArray specOf (const FileFacts& facts);

/** The non-empty cells joined by " · " (U+00B7 between two spaces). */
juce::String specText (const juce::StringArray& cells);

/** What the book's files say together. One element of verdicts and mismatch per entry. */
struct Book
{
    std::vector<Verdict> verdicts;      // the whole-file verdict of a measured entry; an empty verdict otherwise
    juce::StringArray majority;         // the four cells most measured files share; none when no file is measured
    std::vector<juce::String> mismatch; // how a measured file differs from the majority ("48 kHz, not 44.1 kHz; ..."); empty when it matches or was not compared

    /** Judges every measured entry and compares the measured whole files with one
        another. The majority is the most common whole combination of the four cells (the
        cells are not voted on one by one); of two combinations with the same count, the
        one that reached it first wins. Notes are written only when two or more files
        are measured. A failed, queued or measuring entry takes no part. */
    static Book of (const std::vector<FileBatch::Entry>& entries);

    /** The number of files with a mismatch note. */
    int mismatches() const;
};

/** Whether a measured entry was silent: judge measured nothing, which is no pass. The row
    and the report then say Tolva::nothingToMeasure, the main view's words. */
bool isSilent (const FileBatch::Entry& entry, const Verdict& verdict);

/** The counts of the panel's summary and of the report. A file is "to fix" when at least
    one of its checks was measured and failed, or when it was silent. */
struct BookCounts
{
    int files = 0;      // entries
    int pass = 0;       // measured, no failed check
    int toFix = 0;      // measured, at least one failed check, or silent
    int checking = 0;   // queued or being measured
    int unreadable = 0; // failed to measure

    int done() const { return pass + toFix; }

    static BookCounts of (const std::vector<FileBatch::Entry>& entries, const std::vector<Verdict>& verdicts);
};

/** The panel's summary line: "No files yet: ..." for none, else the counts joined by
    Tolva::dot ("4 files  ·  2 pass  ·  1 to fix  ·  1 checking"), each count but the
    first only when not zero. */
juce::String bookSummary (const BookCounts& counts);

/** The panel's consistency line: how many files are made differently from the rest and
    how most are made, or that every file is made the same way (two or more measured);
    empty otherwise. */
juce::String bookConsistency (const Book& book, const BookCounts& counts);

/** One row of the files list, as texts and tones; the panel picks the colours. */
struct FileRow
{
    enum class Mark
    {
        pass,       // measured, nothing failed
        toFix,      // measured, a check failed
        unreadable, // the measurement failed
        waiting     // queued or being measured
    };

    enum class Tone
    {
        text,
        muted,
        amber,
        red,
        green
    };

    struct Cell
    {
        juce::String text;
        Tone tone = Tone::text;
    };

    Mark mark = Mark::waiting;
    juce::String name;                               // file name with extension
    Cell note;                                       // across Length to Format: the error, "Checking 46%" or "Waiting"; empty for a measured file
    Cell length, level, peak, noise, format, result; // a measured file's cells; empty otherwise
    Cell silence;                                    // a silent file's words across Level to Noise, in place of those three; empty otherwise

    static FileRow of (const FileBatch::Entry& entry, const Verdict& verdict, const juce::String& mismatch);
};

} // namespace Tolva
