/*
 * Tests the plain-text files report: its text is checked against a golden file and against single
 * lines, its dates are checked to stay the same under other C locales, and its default folder and
 * file name are checked. Saving is tested through the SaveFolder fixture, which seeds a target
 * file and afterwards checks that a failed save left it byte for byte as it was, with no other
 * file in the folder. Disk-full failures are produced two ways: by a stream that stops accepting
 * bytes, and by a forked child whose file-size limit the kernel enforces.
 */
#include "editor/panels/FilesReport.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    namespace Report = Tolva::FilesReport;

    // juce::Time counts months from zero, so the 2 here is March.
    const juce::Time fixedDate { 2026, 2, 5, 10, 30 }; // 5 March 2026, local time

    /** tests/editor/golden of the source tree, which the build names (the build tree
        may lie anywhere). */
    juce::File goldenFolder()
    {
        return juce::File (TOLVA_SOURCE_DIR).getChildFile ("tests/editor/golden");
    }

    /** Compares text with the golden file, or writes the file when
        TOLVA_REGENERATE_GOLDEN=1 (then check the change with git diff). */
    void expectGolden (const juce::String& name, const juce::String& text)
    {
        const auto folder = goldenFolder();
        ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName() << " is missing";

        const auto file = folder.getChildFile (name);

        // Regenerating writes the text with plain line feeds and returns early, so nothing is
        // compared on that run.
        if (juce::String (std::getenv ("TOLVA_REGENERATE_GOLDEN")) == "1")
        {
            ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return;
        }

        ASSERT_TRUE (file.existsAsFile()) << name << " is missing: run once with TOLVA_REGENERATE_GOLDEN=1";
        const auto expected = file.loadFileAsString();

        if (text != expected)
        {
            // fromLines splits on either line ending, so the loop below only sees differences in
            // line content.
            const auto got = juce::StringArray::fromLines (text);
            const auto want = juce::StringArray::fromLines (expected);

            // Running to the longer of the two arrays catches missing or extra trailing lines,
            // since juce::StringArray's operator[] gives an empty string past the end; FAIL
            // returns, so only the first differing line is reported.
            for (int i = 0; i < std::max (got.size(), want.size()); ++i)
                if (got[i] != want[i])
                    FAIL() << name << " differs at line " << i + 1 << ":\n  expected: " << want[i] << "\n  got:      " << got[i]
                           << "\n(TOLVA_REGENERATE_GOLDEN=1 rewrites it)";

            // Reached only when every line matched but the raw texts differ, for example CRLF
            // against LF or a different final newline.
            FAIL() << name << " differs (line ends?)";
        }
    }

    juce::String reportOf (const std::vector<Tolva::FileBatch::Entry>& entries)
    {
        // The fixed date keeps the title line, and so the golden file, independent of the day the
        // test runs.
        return Report::text (entries, Tolva::Book::of (entries), fixedDate);
    }

    TEST (FilesReport, ABookInEveryStateMatchesTheGoldenReport)
    {
        expectGolden ("FilesReport.txt", reportOf (mixedBook()));
    }

    TEST (FilesReport, TheCountsLineHasTheConsistencySentenceOnlyFromTwoMeasuredFiles)
    {
        auto quiet = goodReading();
        quiet.rms = -25.0f;

        // Only b is made quieter, so it alone is counted to fix; index 1 of the lines is the
        // counts line under the title.
        const auto three = reportOf ({ measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts(), quiet), measured ("c.mp3", mp3Facts()) });
        EXPECT_EQ (juce::StringArray::fromLines (three)[1],
                   juce::String::fromUTF8 ("3 files: 2 pass, 1 to fix. Every file is made the same way: MP3 \xc2\xb7 192 kbps CBR \xc2\xb7 44.1 kHz \xc2\xb7 mono."));

        const auto one = reportOf ({ measured ("a.mp3", mp3Facts()) });
        EXPECT_EQ (juce::StringArray::fromLines (one)[1], "1 file: 1 pass, 0 to fix.");

        // The second file differs only in sample rate (48 kHz), which both the counts line and
        // that file's own entry must name.
        const auto differs = reportOf ({ measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts (48000.0f)) });
        EXPECT_TRUE (juce::StringArray::fromLines (differs)[1].endsWith ("1 file is made differently from the rest (most are MP3 \xc2\xb7 192 kbps CBR \xc2\xb7 44.1 kHz \xc2\xb7 mono): every file should be the same."));
        EXPECT_TRUE (differs.contains ("  Doesn't match the other files: 48 kHz, not 44.1 kHz.\n"));
    }

    TEST (FilesReport, ASilentFileIsWrittenInTheMainViewsWordsAndCountedToFix)
    {
        const auto report = reportOf ({ measured ("a.mp3", mp3Facts()), measured ("b.mp3", mp3Facts(), silentReading()) });
        const auto lines = juce::StringArray::fromLines (report);

        EXPECT_TRUE (lines[1].startsWith ("2 files: 1 pass, 1 to fix.")) << lines[1];
        EXPECT_TRUE (report.contains ("\nb.mp3: Nothing to measure: it was silent.\n"));
        EXPECT_FALSE (report.contains ("b.mp3: PASS"));
    }

    TEST (FilesReport, NotesAreLeftOutAndCautionsAndFixesHaveTheirOwnWords)
    {
        // A WAV gets only a note (make the MP3): no line for it.
        const auto wav = reportOf ({ measured ("a.wav", wavFacts()) });
        EXPECT_FALSE (wav.contains ("Advice:"));
        EXPECT_FALSE (wav.contains ("Fix:"));
        EXPECT_TRUE (wav.contains ("\na.wav: PASS\n"));

        auto gated = goodReading();
        // A gated noise floor with silent gaps should produce an advice line rather than a fix.
        gated.noiseGated = true;
        gated.noise = -100.0f;
        gated.gapSilence = 3.0f;
        const auto caution = reportOf ({ measured ("b.mp3", mp3Facts(), gated) });
        EXPECT_TRUE (caution.contains ("  Advice: Dead silence between words"));
        EXPECT_TRUE (caution.contains (", noise silent\n"));

        // An entry still in progress at 0.3 and an unreadable one each get a status of their own
        // instead of PASS or a fix.
        const auto still = reportOf ({ checking ("c.mp3", Tolva::FileBatch::busy, 0.3f), unreadable ("d.mp3") });
        EXPECT_TRUE (still.contains ("\nc.mp3: still checking\n"));
        EXPECT_TRUE (still.contains ("\nd.mp3: couldn't read it\n"));
    }

    TEST (FilesReport, TheDateIsWrittenTheSameWhateverTheLocale)
    {
        EXPECT_EQ (Report::longDate (fixedDate), "5 Mar 2026");
        // Month 11 counted from zero is December, which shows the month name is taken from the
        // zero-based index.
        EXPECT_EQ (Report::longDate ({ 2025, 11, 24, 0, 0 }), "24 Dec 2025");
        EXPECT_EQ (Report::isoDate (fixedDate), "2026-03-05");
        EXPECT_EQ (Report::defaultFileName (fixedDate), "Tolva report 2026-03-05.txt");

        // Whichever of these the machine has: strftime would write "Mär", "mars" or "mar".
        const juce::String before = std::setlocale (LC_ALL, nullptr);

        // Locales the machine lacks make setlocale return null and are skipped, so the loop may
        // check none, some or all of them.
        for (const auto* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "C.UTF-8" })
        {
            if (std::setlocale (LC_ALL, name) == nullptr)
                continue;

            EXPECT_EQ (Report::longDate (fixedDate), "5 Mar 2026") << name;
            EXPECT_TRUE (reportOf ({}).startsWith ("Tolva report, 5 Mar 2026\n")) << name;
        }

        // The name was copied into a juce::String beforehand because later setlocale calls may
        // overwrite the buffer it came from; restoring it keeps later tests in the original
        // locale.
        std::setlocale (LC_ALL, before.toRawUTF8());
    }

    TEST (FilesReport, TheDialogOpensInDocumentsOrInTheHomeFolderWhenThereIsNone)
    {
        // The tests run in a home folder of their own, made empty.
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        // The test needs Documents to be absent first, so it asserts that rather than assuming it.
        ASSERT_FALSE (documents.exists());
        EXPECT_EQ (Report::defaultFolder(), home);

        ASSERT_TRUE (documents.createDirectory());
        EXPECT_EQ (Report::defaultFolder(), documents);
        // Removed again so the home folder is empty for any later test.
        documents.deleteRecursively();
    }

    TEST (FilesReport, ANameWithoutTheTxtExtensionGetsIt)
    {
        const juce::File folder ("/books/reports");
        const std::pair<const char*, const char*> cases[] = {
            { "Report.md", "Report.txt" },  // replaced
            { "Report.TXT", "Report.TXT" }, // any letter case of txt is kept
            { "Report.txt", "Report.txt" },
            { "Book 1.5", "Book 1.txt" }, // ".5" is an extension like any other
            { "Report", "Report.txt" },   // appended
            { "Tolva report 2026-03-05", "Tolva report 2026-03-05.txt" },
        };

        for (const auto& [chosen, saved] : cases)
            EXPECT_EQ (Report::withTxtExtension (folder.getChildFile (chosen)), folder.getChildFile (saved)) << chosen;
    }

    // Each test gets a fresh folder holding one target whose CRLF text differs from any report, so
    // an overwrite or a partial write is visible.
    struct SaveFolder : public testing::Test
    {
        juce::File folder = freshTempFolder ("tolva-report");
        juce::File target = folder.getChildFile ("Book report.txt");
        const juce::String before = "the client's copy\r\n";

        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory());
            // A null line ending writes the text as it stands, keeping its CRLF.
            ASSERT_TRUE (target.replaceWithText (before, false, false, nullptr));
        }

        void TearDown() override
        {
            // Write permission is restored recursively first, since a test may leave the folder
            // read-only and the deletion would then fail.
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        void expectUntouched (const char* why)
        {
            EXPECT_EQ (target.loadFileAsString(), before) << why;
            // Exactly one entry means the target alone: any temporary file or folder left by save
            // raises the count.
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << why << ": a temporary file was left behind";
        }
    };

    TEST_F (SaveFolder, TheSavedFileIsUtf8WithoutAMarkAndEndsEveryLineWithCrLf)
    {
        const auto report = reportOf (mixedBook());
        ASSERT_TRUE (Report::save (target, report));

        juce::MemoryBlock bytes;
        ASSERT_TRUE (target.loadFileAsData (bytes));
        const auto* data = static_cast<const unsigned char*> (bytes.getData());

        // More than three bytes are needed before the first three can be read as a possible
        // byte-order mark.
        ASSERT_GT (bytes.getSize(), 3u);
        EXPECT_FALSE (data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf) << "a byte-order mark";

        size_t lineFeeds = 0;

        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            if (data[i] == '\n')
            {
                ++lineFeeds;
                EXPECT_TRUE (i > 0 && data[i - 1] == '\r') << "a bare line feed at byte " << i;
            }
        }

        // Each line break in the report must become exactly one CRLF in the file, with no extra
        // line feeds.
        EXPECT_EQ (lineFeeds, (size_t) juce::StringArray::fromLines (report).size() - 1);
        EXPECT_EQ (bytes.toString(), report.replace ("\n", "\r\n"));

        // The minus sign and the middle dot as UTF-8, not as Latin-1 or UTF-16.
        const auto holds = [&] (std::string_view sequence) {
            const std::string_view all (static_cast<const char*> (bytes.getData()), bytes.getSize());
            return all.find (sequence) != std::string_view::npos;
        };

        // The literal is split because a hex escape takes every hex digit that follows, so the 2
        // and 6 would otherwise join the escape.
        EXPECT_TRUE (holds ("level \xe2\x88\x92"
                            "26.3 dB"));
        EXPECT_TRUE (holds ("MP3 \xc2\xb7 192 kbps CBR"));
        // A successful save also leaves no temporary file next to the target.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    /** A stream that takes `room` bytes and then fails, as a full disk does. */
    class FullDisk : public juce::FileOutputStream
    {
    public:
        FullDisk (const juce::File& file, size_t roomBytes)
            : juce::FileOutputStream (file)
            , room (roomBytes)
        {
        }

        bool write (const void* data, size_t bytes) override
        {
            // Accepts at most the remaining room, writes only that part to the real file and
            // reports failure whenever any byte was refused; the base write's own result is not
            // used.
            const auto taken = std::min (bytes, room);
            room -= taken;
            juce::FileOutputStream::write (data, taken);
            return taken == bytes;
        }

    private:
        size_t room;
    };

    TEST_F (SaveFolder, AFullDiskLeavesTheTargetAsItWasAndNoTemporaryFile)
    {
        // Room 0 fails on the first write; room 100 lets part of the report through before
        // failing.
        for (const size_t room : { (size_t) 0, (size_t) 100 })
        {
            const auto saved = Report::save (target, reportOf (mixedBook()),
                                             [room] (const juce::File& temporary) { return std::make_unique<FullDisk> (temporary, room); });
            EXPECT_FALSE (saved) << room;
            expectUntouched ("a full disk");
        }
    }

    /** Saves in a child process whose files may grow to no more than room bytes, as on a
        disk with that much room left: the kernel writes what fits and refuses the rest
        (SIGXFSZ ignored, so a write comes back short instead of ending the process).
        Returns what save returned, or nothing when the child did not get that far. */
    std::optional<bool> saveWithRoomFor (rlim_t room, const juce::File& target, const juce::String& report)
    {
        const auto child = fork();

        if (child == 0)
        {
            // If the alarm fires, the child dies by SIGALRM, so WIFEXITED is false and the parent
            // returns nothing.
            alarm (30); // a child that hangs ends, and the test fails rather than waits
            std::signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { room, room };
            // Exit code 2 marks a failed setrlimit; _exit skips atexit handlers and stdio
            // flushing, so the child does not run the parent's test-framework cleanup.
            _exit (setrlimit (RLIMIT_FSIZE, &limit) != 0 ? 2 : (Report::save (target, report) ? 1 : 0));
        }

        int status = 0;

        // A failed fork, a failed wait, death by a signal or exit code 2 all mean save's result is
        // unknown.
        if (child < 0 || waitpid (child, &status, 0) != child || ! WIFEXITED (status) || WEXITSTATUS (status) > 1)
            return std::nullopt;

        return WEXITSTATUS (status) == 1;
    }

    /** More than the stream's 16384-byte buffer: written past it, not through it. */
    juce::String longReport()
    {
        std::vector<Tolva::FileBatch::Entry> book;

        for (int i = 1; i <= 150; ++i)
            book.push_back (measured ("Chapter " + juce::String (i).paddedLeft ('0', 3) + ".mp3", mp3Facts()));

        return reportOf (book);
    }

    TEST_F (SaveFolder, ADiskThatFillsUpDuringTheSaveLeavesTheTargetAsItWasAndNoTemporaryFile)
    {
        const auto shortReport = reportOf (mixedBook());
        // savedBytes gives the size as stored on disk, CRLF line ends included, which is what the
        // file-size limit measures.
        const auto shortBytes = (rlim_t) Report::savedBytes (shortReport).getSize();
        const auto longBytes = (rlim_t) Report::savedBytes (longReport()).getSize();
        ASSERT_LT (shortBytes, 16384u);
        ASSERT_GT (longBytes, 16384u);

        const struct
        {
            const char* name;
            juce::String report;
            rlim_t room;
        } cases[] = {
            { "1024 bytes of room for a short report", shortReport, 1024 },
            { "one byte short", shortReport, shortBytes - 1 },
            { "a long report", longReport(), 4096 },
            { "a long report, one byte short", longReport(), longBytes - 1 },
        };

        // Each case gets a fresh child, and the target is checked after each one, so one case's
        // leftovers cannot hide another's.
        for (const auto& c : cases)
        {
            const auto saved = saveWithRoomFor (c.room, target, c.report);
            ASSERT_TRUE (saved.has_value()) << c.name << ": the child process failed";
            EXPECT_FALSE (*saved) << c.name;
            expectUntouched (c.name);
        }

        // Room for exactly the report: the limit itself is no failure.
        const auto saved = saveWithRoomFor (shortBytes, target, shortReport);
        ASSERT_TRUE (saved.has_value());
        EXPECT_TRUE (*saved);
        EXPECT_EQ (target.loadFileAsString(), shortReport.replace ("\n", "\r\n"));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    TEST_F (SaveFolder, AFolderThatCannotBeWrittenLeavesTheTargetAsItWas)
    {
        // Root writes anywhere, so there the folder's refusal is simulated by a stream that
        // cannot be opened, which is what the refusal amounts to.
        Report::Opener open;

        // Root ignores permission bits, so making the folder read-only would not make the save
        // fail for it.
        if (geteuid() == 0)
        {
            open = [] (const juce::File&) { return std::make_unique<juce::FileOutputStream> (juce::File ("/nonexistent folder/x.txt")); };
        }
        else
        {
            // Not recursive: only the folder loses write permission, so no new file can be created
            // in it while the target itself stays readable.
            ASSERT_TRUE (folder.setReadOnly (true, false));
        }

        EXPECT_FALSE (Report::save (target, reportOf (mixedBook()), open));
        // Write permission is given back before the checks; TearDown also restores it if an
        // assertion stops the test first.
        folder.setReadOnly (false, false);
        expectUntouched ("a folder without write permission");
    }

    TEST_F (SaveFolder, AFolderThatWentAwayFailsToo)
    {
        // The target's parent folder does not exist, so save must fail without creating it and
        // without touching the seeded file.
        EXPECT_FALSE (Report::save (folder.getChildFile ("gone/Book report.txt"), reportOf (mixedBook())));
        expectUntouched ("a folder that went away");
    }
} // namespace
} // namespace TolvaTest
