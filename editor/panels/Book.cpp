/*
 * Judges a batch of file entries as one book: each finished entry gets a verdict, the finished
 * whole-file entries vote on a common spec, and each of those is compared with it. specOf turns a
 * file's facts into four cells at fixed positions, and specText joins the non-empty ones. Book::of
 * uses those cells for the vote and for the notes. BookCounts::of, bookSummary, bookConsistency
 * and FileRow::of then read a Book's vectors, which are indexed like the entries, to build the
 * summary line, the consistency line and each row.
 */
#include "editor/panels/Book.h"

#include "core/Words.h"
#include "editor/Drawing.h"

#include <cmath>
#include <map>

namespace Tolva
{

namespace
{
    // Positions in the array specOf returns; cellCount is how many cells every such array holds,
    // which lets Book::of index a file's cells and the majority's side by side.
    enum Cell
    {
        formatCell = 0,
        bitRateCell = 1,
        sampleRateCell = 2,
        channelsCell = 3,
        cellCount = 4
    };

    // A part is a range with 0 <= partFrom < partTo; anything else counts as the whole file, such
    // as partFrom -1 or a range from 10 to 5, and so does a NaN bound, since every comparison with
    // it is false.
    bool isWholeFile (const FileFacts& facts)
    {
        return ! (0.0f <= facts.partFrom && facts.partFrom < facts.partTo);
    }

    // A finished entry showing a part is still judged in Book::of, but it neither votes on the
    // majority nor gets a mismatch note.
    bool isMeasured (const FileBatch::Entry& entry)
    {
        return entry.state == FileBatch::done && isWholeFile (entry.result.facts);
    }

    // Only exactly 1 takes the singular: 0 gives "0 files" and 1 gives "1 file"; the suffixes
    // carry their own leading space.
    juce::String filesWord (int n, const char* one, const char* many)
    {
        return juce::String (n) + (n == 1 ? one : many);
    }
} // namespace

juce::StringArray specOf (const FileFacts& facts)
{
    // Every branch below adds a cell, empty when unknown, so the array always holds cellCount
    // cells in the same order.
    juce::StringArray cells;
    cells.add (FileFacts::nameOf (facts.format));

    // A bit rate cell exists only for MP3 with a known minimum rate: CBR shows that rate, so 192
    // gives "192 kbps CBR", and anything else gives "VBR". Every other format leaves the cell
    // empty.
    if (facts.format == FileFacts::mp3 && facts.minKbps > 0)
        cells.add (facts.cbr ? juce::String (facts.minKbps) + " kbps CBR" : juce::String ("VBR"));
    else
        cells.add ({});

    cells.add (facts.sampleRate > 0.0f ? Words::kHz (facts.sampleRate) : juce::String());
    // A channel count of 0 or less leaves the cell empty; three or more channels still read as
    // stereo.
    cells.add (facts.channels == 1 ? "mono" : (facts.channels >= 2 ? "stereo" : ""));
    return cells;
}

juce::String specText (const juce::StringArray& cells)
{
    // Empty cells are dropped first, so an unknown field leaves no doubled separator.
    juce::StringArray shown;

    for (const auto& cell : cells)
        if (cell.isNotEmpty())
            shown.add (cell);

    return shown.joinIntoString (juce::String::fromUTF8 (" \xc2\xb7 "));
}

Book Book::of (const std::vector<FileBatch::Entry>& entries)
{
    Book book;
    book.verdicts.reserve (entries.size());

    // Every finished entry is judged, parts included; the others get a default Verdict so that
    // verdicts stays indexed like entries.
    for (const auto& entry : entries)
        book.verdicts.push_back (entry.state == FileBatch::done
                                     ? judge (entry.result.reading, entry.result.history.get(), &entry.result.facts)
                                     : Verdict {});

    // One empty note per entry; only compared files get one filled in below.
    book.mismatch.assign (entries.size(), {});

    // The whole combination wins, not each cell by itself: a book of WAV files at 48 kHz
    // and MP3 files at 44.1 kHz has no "WAV at 44.1 kHz" majority that no file has.
    std::map<juce::String, int> counts;
    juce::StringArray best;
    int bestCount = 0;
    int measured = 0;

    for (const auto& entry : entries)
    {
        if (! isMeasured (entry))
            continue;

        const auto cells = specOf (entry.result.facts);
        // The key joins the four cells with "|", so two files share a tally only when all four
        // cells match.
        auto& count = counts[cells.joinIntoString ("|")];

        // count is this combination's tally before this file, so >= means its new tally, count +
        // 1, passes the leader's. With files A, B, B the third file lifts B to 2 and takes the
        // lead. With A, B, A, B the last B only reaches 2, which A already holds, so A stays.
        if (count >= bestCount)
        {
            best = cells;
            bestCount = count + 1;
        }

        ++count;
        ++measured;
    }

    // With no measured file, majority stays empty and every note stays empty.
    if (measured == 0)
        return book;

    book.majority = best;

    // A single measured file would only be compared with itself, so no notes are written, though
    // majority is still set.
    if (measured < 2)
        return book;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (! isMeasured (entries[i]))
            continue;

        const auto cells = specOf (entries[i].result.facts);
        juce::StringArray notes;

        for (int c = 0; c < cellCount; ++c)
        {
            // A file of another format has another kind of bit rate: the format says it.
            if (c == bitRateCell && cells[formatCell] != book.majority[formatCell])
                continue;

            // A differing cell is written as the file's value against the majority's, such as
            // "mono, not stereo"; an empty cell on either side takes a fixed word instead.
            if (cells[c] != book.majority[c])
                notes.add ((cells[c].isEmpty() ? juce::String ("no bit rate") : cells[c])
                           + ", not " + (book.majority[c].isEmpty() ? juce::String ("none") : book.majority[c]));
        }

        // A file that matches every compared cell gets an empty string, which mismatches() counts
        // as no mismatch.
        book.mismatch[i] = notes.joinIntoString ("; ");
    }

    return book;
}

bool isSilent (const FileBatch::Entry& entry, const Verdict& verdict)
{
    // judge measures the level of every reading that is not silent.
    return entry.state == FileBatch::done && ! verdict.level.measured;
}

int Book::mismatches() const
{
    // Only non-empty notes count, so unmeasured and matching files both add nothing.
    return (int) std::count_if (mismatch.begin(), mismatch.end(), [] (const juce::String& note) { return note.isNotEmpty(); });
}

BookCounts BookCounts::of (const std::vector<FileBatch::Entry>& entries, const std::vector<Verdict>& verdicts)
{
    BookCounts counts;
    counts.files = (int) entries.size();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Each entry lands in exactly one count: done splits into to fix or pass by its verdict,
        // failed is unreadable, and every other state counts as checking.
        switch (entries[i].state)
        {
            case FileBatch::done:
                (i < verdicts.size() && (verdicts[i].failures() > 0 || isSilent (entries[i], verdicts[i])) ? counts.toFix : counts.pass) += 1;
                break;
            case FileBatch::failed:
                ++counts.unreadable;
                break;
            default:
                ++counts.checking;
                break;
        }
    }

    return counts;
}

juce::String bookSummary (const BookCounts& counts)
{
    // With zero entries a hint replaces the whole line; otherwise the file total always shows, and
    // each other count shows only when not zero.
    if (counts.files == 0)
        return "No files yet: drag WAV, MP3 or M4B files onto the window, or click Add files.";

    juce::StringArray parts;
    parts.add (filesWord (counts.files, " file", " files"));

    for (const auto& [n, word] : { std::pair { counts.pass, " pass" }, std::pair { counts.toFix, " to fix" },
                                   std::pair { counts.checking, " checking" }, std::pair { counts.unreadable, " unreadable" } })
        if (n != 0)
            parts.add (juce::String (n) + word);

    return parts.joinIntoString (dot);
}

juce::String bookConsistency (const Book& book, const BookCounts& counts)
{
    // Mismatches come first; the "same way" line needs at least two finished files, so a single
    // file gets an empty line.
    if (const auto j = book.mismatches(); j >= 1)
        return filesWord (j, " file is", " files are") + " made differently from the rest (most are "
               + specText (book.majority) + "). Every file should be the same: marked below.";

    if (counts.done() >= 2)
        return "Every file is made the same way: " + specText (book.majority) + ".";

    return {};
}

FileRow FileRow::of (const FileBatch::Entry& entry, const Verdict& verdict, const juce::String& mismatch)
{
    FileRow row;
    row.name = entry.file.getFileName();

    // A failed entry shows only its error text, muted, with no figures.
    if (entry.state == FileBatch::failed)
    {
        row.mark = Mark::unreadable;
        row.note = { entry.result.error, Tone::muted };
        return row;
    }

    // Queued and busy entries keep the waiting mark. A progress of 0.125 gives 12.5, which rounds
    // to 12, and 0.375 gives 37.5, which rounds to 38.
    if (entry.state != FileBatch::done)
    {
        // Halves to even, as the rest of the editor rounds.
        const auto percent = (int) std::nearbyint (entry.progress * 100.0f);
        row.note = { entry.state == FileBatch::busy ? "Checking " + juce::String (percent) + "%" : juce::String ("Waiting"), Tone::amber };
        return row;
    }

    const auto& r = entry.result.reading;
    const auto failures = verdict.failures();
    const auto silent = isSilent (entry, verdict);
    const auto judged = [] (const Verdict::Check& check) { return check.pass ? Tone::text : Tone::red; };

    // A silent file is marked to fix even when no check failed.
    row.mark = failures > 0 || silent ? Mark::toFix : Mark::pass;
    row.length = { duration (r.seconds), verdict.length.failed() ? Tone::red : Tone::text };
    // A mismatched file gets a leading mark on its format text. A failed mp3 check turns it red,
    // which outranks the amber of a mismatch.
    row.format = { (mismatch.isNotEmpty() ? juce::String::fromUTF8 ("\xe2\x89\xa0 ") : juce::String()) + entry.result.facts.summary(),
                   verdict.mp3.failed() ? Tone::red : (mismatch.isNotEmpty() ? Tone::amber : Tone::muted) };

    if (silent)
    {
        // Nothing was judged, so no count of failures either: the levels it has none of
        // make room for why.
        row.silence = { nothingToMeasure, Tone::red };
        row.result = { "TO FIX", Tone::red };
        return row;
    }

    row.level = { number (r.rms), judged (verdict.level) };
    row.peak = { number (r.peak), judged (verdict.peaks) };
    // Noise reads "silent" in place of a figure when the reading's noise was gated.
    row.noise = { r.noiseGated ? juce::String ("silent") : number (r.noise), judged (verdict.noise) };
    // The result carries the number of failed checks, so 2 failures give "2 TO FIX".
    row.result = failures > 0 ? Cell { juce::String (failures) + " TO FIX", Tone::red } : Cell { "PASS", Tone::green };
    return row;
}

} // namespace Tolva
