#include "editor/panels/FilesReport.h"

#include "core/Words.h"
#include "editor/Drawing.h"

namespace Tolva::FilesReport
{

namespace
{
    constexpr int streamBufferBytes = 16384;

    juce::String fileBlock (const FileBatch::Entry& entry, const Verdict& verdict, const juce::String& mismatch)
    {
        juce::String block = "\n" + entry.file.getFileName() + ": ";

        if (entry.state == FileBatch::failed)
            return block + "couldn't read it\n";

        if (entry.state != FileBatch::done)
            return block + "still checking\n";

        const auto& r = entry.result.reading;
        const auto failures = verdict.failures();

        block << (isSilent (entry, verdict) ? juce::String (nothingToMeasure)
                                            : (failures > 0 ? juce::String (failures) + " TO FIX" : juce::String ("PASS")))
              << "\n"
              << "  " << duration (r.seconds) << ", level " << Words::db (r.rms) << ", peak " << Words::db (r.peak)
              << ", noise " << (r.noiseGated ? juce::String ("silent") : Words::db (r.noise)) << "\n"
              << "  " << entry.result.facts.summary() << "\n";

        if (mismatch.isNotEmpty())
            block << "  Doesn't match the other files: " << mismatch << ".\n";

        for (const auto& step : verdict.steps)
            if (step.type != Verdict::Step::note)
                block << (step.type == Verdict::Step::caution ? "  Advice: " : "  Fix: ") << step.title << "\n";

        return block;
    }
} // namespace

juce::String text (const std::vector<FileBatch::Entry>& entries, const Book& book, juce::Time date)
{
    const auto counts = BookCounts::of (entries, book.verdicts);

    juce::String report = "Tolva report, " + longDate (date) + "\n";
    report << counts.files << (counts.files == 1 ? " file: " : " files: ") << counts.pass << " pass, " << counts.toFix << " to fix.";

    if (const auto j = book.mismatches(); j >= 1)
        report << " " << j << (j == 1 ? " file is" : " files are") << " made differently from the rest (most are "
               << specText (book.majority) << "): every file should be the same.";
    else if (counts.done() >= 2)
        report << " Every file is made the same way: " << specText (book.majority) << ".";

    report << "\n";

    for (size_t i = 0; i < entries.size(); ++i)
        report << fileBlock (entries[i], i < book.verdicts.size() ? book.verdicts[i] : Verdict {}, i < book.mismatch.size() ? book.mismatch[i] : juce::String());

    return report + "\nChecked against ACX's published audio requirements. ACX's reviewers also listen.\n";
}

juce::String longDate (juce::Time date)
{
    // Not Time::formatted: strftime's %b follows the machine's locale, and a report sent
    // to a client reads the same wherever it was made.
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return juce::String (date.getDayOfMonth()) + " " + months[juce::jlimit (0, 11, date.getMonth())] + " " + juce::String (date.getYear());
}

juce::String isoDate (juce::Time date)
{
    return juce::String::formatted ("%04d-%02d-%02d", date.getYear(), date.getMonth() + 1, date.getDayOfMonth());
}

juce::String defaultFileName (juce::Time date)
{
    return "Tolva report " + isoDate (date) + ".txt";
}

juce::File defaultFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File withTxtExtension (const juce::File& chosen)
{
    if (chosen.getFileExtension().equalsIgnoreCase (".txt"))
        return chosen;

    return chosen.withFileExtension (".txt");
}

juce::MemoryBlock savedBytes (const juce::String& report)
{
    const auto crlf = report.replace ("\n", "\r\n");
    return { crlf.toRawUTF8(), crlf.getNumBytesAsUTF8() };
}

bool save (const juce::File& target, const juce::String& report, const Opener& open)
{
    const auto bytes = savedBytes (report);
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    auto written = [&] {
        auto stream = open ? open (temporary.getFile())
                           : std::make_unique<juce::FileOutputStream> (temporary.getFile(), streamBufferBytes);

        // A failed write, flush or close leaves a short file that must never replace the
        // user's: every step is checked, and what reached the file last of all.
        if (stream == nullptr || ! stream->openedOk())
            return false;

        if (! stream->write (bytes.getData(), bytes.getSize()))
            return false;

        // Writes what the stream buffers, then syncs the file to the disk (fsync), so that
        // what replaces the target is on the disk and not only in the cache.
        stream->flush();

        if (! stream->getStatus().wasOk())
            return false;

        stream.reset();

        // The stream takes a short write of its buffer for success (a disk that filled
        // up, a limit on the file's size): only the closed file's size tells.
        return temporary.getFile().getSize() == (juce::int64) bytes.getSize();
    }();

    if (written)
        written = temporary.overwriteTargetFileWithTemporary();

    // The temporary file's destructor deletes it too; deleting it here makes sure that a
    // failure leaves nothing behind before the caller reports it.
    temporary.deleteTemporaryFile();
    return written;
}

} // namespace Tolva::FilesReport
