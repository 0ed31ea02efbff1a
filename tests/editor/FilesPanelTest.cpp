/*
 * Tests the panel that lists a batch of files with their measurements, both on its own and inside
 * the editor. A scoped EditorEnvironment sends clipboard writes and file-chooser launches to a
 * Desktop object that records them. A test answers a chooser by calling the recorded done callback
 * with the chosen files. FilesPanelTest sizes a panel to the editor's design size and loads
 * mixedBook with entry 2 selected, and SavingTest adds a temporary folder plus helpers that click
 * Save and answer the dialog. EditorFilesTest builds a full editor over a real processor, writes
 * real WAV files, and waits on the message loop with runMessagesUntil until measurement or
 * deferred panel work completes.
 */
#include "editor/panels/FilesPanel.h"
#include "editor/panels/FilesReport.h"
#include "processor/TolvaProcessor.h"
#include "toolkit/Properties.h"

#include "PanelTestSupport.h"
#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    using Panel = TolvaEditor::FilesPanel;

    // Flags the Save button is expected to launch the chooser with: a save dialog for files that
    // warns before overwriting.
    constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;
    // Flags for Add: opening files or folders, several at once.
    constexpr int addFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::canSelectDirectories | juce::FileBrowserComponent::canSelectMultipleItems;

    /** A panel at the design size holding the mixed book. */
    struct FilesPanelTest : public testing::Test
    {
        // Declared before scoped and panel. Members are built in order and destroyed in reverse,
        // so the environment is installed before the panel exists and stays until after it is
        // gone.
        Desktop desktop;
        EditorEnvironment::Scoped scoped { desktop.environment() };
        Panel panel;

        void SetUp() override
        {
            panel.setBounds (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight);
            // The second argument selects entry 2.
            panel.setFiles (mixedBook(), 2);
        }
    };

    // Worked layout for a row area at x 0, width 794. File starts 34 px in and is 160 wide. Each
    // later column starts 12 px after the previous one ends, for example Length at 34 + 160 + 12 =
    // 206. The last column ends at 708 + 74 = 782, 12 px before the right edge.
    TEST (FilesPanelColumns, TheFileColumnTakesWhatTheSixFixedColumnsLeave)
    {
        const auto columns = Panel::columns ({ 0.0f, 68.0f, 794.0f, 34.0f });
        ASSERT_EQ (columns.size(), 7u);

        const std::tuple<const char*, float, float, bool> expected[] = {
            { "File", 34.0f, 160.0f, false },
            { "Length", 206.0f, 50.0f, true },
            { "Level", 268.0f, 54.0f, true },
            { "Peak", 334.0f, 54.0f, true },
            { "Noise", 400.0f, 54.0f, true },
            { "Format", 466.0f, 230.0f, false },
            { "", 708.0f, 74.0f, true },
        };

        for (size_t i = 0; i < columns.size(); ++i)
        {
            const auto& [title, x, width, right] = expected[i];
            EXPECT_EQ (columns[i].title, title);
            EXPECT_FLOAT_EQ (columns[i].area.getX(), x) << title;
            EXPECT_FLOAT_EQ (columns[i].area.getWidth(), width) << title;
            // Length, Level, Peak, Noise and the untitled last column align right; File and Format
            // align left.
            EXPECT_EQ (columns[i].alignRight, right) << title;
            EXPECT_EQ (columns[i].area.getY(), 68.0f);
            EXPECT_EQ (columns[i].area.getHeight(), 34.0f);
        }

        EXPECT_FLOAT_EQ (columns.back().area.getRight(), 794.0f - 12.0f);
    }

    TEST (FilesPanelRows, APointOnARowBoundaryBelongsToTheNextRow)
    {
        // Rows are 34 px tall and each covers the half-open range from its top to top + 34. So
        // 33.9 is row 0 and 34.0 is row 1, 101 is still the last of three rows, 102 is past the
        // end, and any negative y gives -1.
        const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 33.9f, 0 }, { 34.0f, 1 }, { 67.0f, 1 }, { 101.0f, 2 }, { 102.0f, -1 }, { -0.5f, -1 }, { -40.0f, -1 } };

        for (const auto& [y, row] : cases)
            EXPECT_EQ (Panel::Rows::rowAt (y, 3), row) << y;
    }

    TEST_F (FilesPanelTest, SetFilesKeepsOneVerdictAndNotePerEntryAndSizesTheRows)
    {
        // mixedBook holds eight entries, so verdicts and mismatch get eight elements each, while
        // majority holds four.
        EXPECT_EQ (panel.verdicts.size(), 8u);
        EXPECT_EQ (panel.mismatch.size(), 8u);
        EXPECT_EQ (panel.majority.size(), 4);
        EXPECT_EQ (panel.selected, 2);

        // The rows component inside the viewport is 10 px narrower than the viewport itself, 794
        // against 804.
        EXPECT_EQ (panel.viewport.getBounds(), juce::Rectangle<int> (73, 196, 804, 474));
        EXPECT_EQ (panel.rows.getWidth(), 794);
        EXPECT_EQ (panel.rows.getHeight(), 474); // eight rows are shorter than the list

        std::vector<Tolva::FileBatch::Entry> many (20, measured ("a.mp3", mp3Facts()));
        // Twenty rows at 34 px need 680 px, more than the viewport's 474, so the rows take exactly
        // what they need.
        panel.setFiles (many, 0);
        EXPECT_EQ (panel.rows.getHeight(), 20 * 34);

        // An empty list clears the per-entry vectors and majority.
        panel.setFiles ({}, 0);
        EXPECT_TRUE (panel.majority.isEmpty());
        EXPECT_TRUE (panel.verdicts.empty());
    }

    TEST_F (FilesPanelTest, EachHeaderSitsOverItsColumn)
    {
        // The header is laid out by the same columns function as a row, shifted to the rows' x in
        // panel coordinates. Titles and left and right edges therefore match, and only y (182) and
        // height (20) differ.
        const auto header = panel.headerColumns();
        const auto rows = panel.rows.getBounds() + panel.viewport.getPosition();
        const auto row = Panel::columns ({ (float) rows.getX(), 0.0f, (float) rows.getWidth(), 34.0f });
        ASSERT_EQ (header.size(), row.size());

        for (size_t i = 0; i < header.size(); ++i)
        {
            EXPECT_EQ (header[i].title, row[i].title);
            EXPECT_FLOAT_EQ (header[i].area.getX(), row[i].area.getX()) << row[i].title;
            EXPECT_FLOAT_EQ (header[i].area.getRight(), row[i].area.getRight()) << row[i].title;
            EXPECT_EQ (header[i].area.getY(), 182.0f); // 102 below the card's top
            EXPECT_EQ (header[i].area.getHeight(), 20.0f);
        }
    }

    TEST_F (FilesPanelTest, TheButtonsSitRightAlignedOnTheTitleLine)
    {
        // Worked spacing: each button starts 8 px after the previous one ends (479 + 112 + 8 =
        // 599). The last ends at 815 + 62 = 877, the same x as the viewport's right edge, 73 +
        // 804.
        EXPECT_EQ (panel.saveButton.getBounds(), juce::Rectangle<int> (479, 106, 112, 26));
        EXPECT_EQ (panel.copyButton.getBounds(), juce::Rectangle<int> (599, 106, 104, 26));
        EXPECT_EQ (panel.addButton.getBounds(), juce::Rectangle<int> (711, 106, 96, 26));
        EXPECT_EQ (panel.clearButton.getBounds(), juce::Rectangle<int> (815, 106, 62, 26));

        // All four buttons carry the same voiceStyle property value.
        for (auto* button : { &panel.copyButton, &panel.saveButton, &panel.addButton, &panel.clearButton })
            EXPECT_EQ (button->getProperties()[dacu::properties::voiceStyle].toString(), "listen");
    }

    TEST_F (FilesPanelTest, ARowClickOpensThatFileAndAClickOutsideTheCardCloses)
    {
        std::vector<int> opened;
        int closed = 0;
        panel.onOpen = [&] (int row) { opened.push_back (row); };
        panel.onClose = [&] { ++closed; };

        // y 102 is exactly the top of row 3, so row 3 opens. y 273 lies past row 7, the last of
        // eight, so that click opens nothing.
        panel.rows.mouseUp (mouseAt (panel.rows, { 100.0f, 34.0f * 3 }));
        panel.rows.mouseUp (mouseAt (panel.rows, { 100.0f, 34.0f * 8 + 1 })); // below the last row
        EXPECT_EQ (opened, std::vector<int> { 3 });

        // The card spans (45, 80) to (905, 720); its right and bottom edges are outside.
        for (const auto& [point, closes] : { std::pair { juce::Point<float> (44.5f, 400.0f), true }, std::pair { juce::Point<float> (45.0f, 400.0f), false },
                                             std::pair { juce::Point<float> (904.9f, 719.9f), false }, std::pair { juce::Point<float> (905.0f, 400.0f), true },
                                             std::pair { juce::Point<float> (400.0f, 720.0f), true }, std::pair { juce::Point<float> (400.0f, 79.0f), true } })
        {
            // Each point gets one mouseUp on the panel, and onClose runs only for points outside
            // the card. x 44.5 and 905 are outside, and so are y 79 and 720.
            const auto before = closed;
            panel.mouseUp (mouseAt (panel, point));
            EXPECT_EQ (closed - before, closes ? 1 : 0) << point.toString();
        }

        // y 40 falls in row 1; leaving the rows resets hovered to -1.
        panel.rows.mouseMove (mouseAt (panel.rows, { 10.0f, 40.0f }));
        EXPECT_EQ (panel.rows.hovered, 1);
        panel.rows.mouseExit (mouseAt (panel.rows, { -1.0f, -1.0f }));
        EXPECT_EQ (panel.rows.hovered, -1);
    }

    TEST_F (FilesPanelTest, CopyPutsTheReportWithLineFeedsOnTheClipboardAndSaysSoForASecondAndAHalf)
    {
        panel.copyButton.triggerClick();
        // runMessagesUntil lets queued messages run until the clipboard holds text or 200 ms pass.
        runMessagesUntil (200, [&] { return ! desktop.clipboard.isEmpty(); });

        ASSERT_EQ (desktop.clipboard.size(), 1);
        EXPECT_EQ (desktop.clipboard[0], panel.report());
        // The clipboard keeps plain line feeds, while a saved file gets CRLF, as the saving tests
        // check.
        EXPECT_FALSE (desktop.clipboard[0].containsChar ('\r'));
        EXPECT_TRUE (desktop.clipboard[0].startsWith ("Tolva report, 5 Mar 2026\n"));
        EXPECT_EQ (panel.copyButton.getButtonText(), "Copied");

        // The label goes back to "Copy report" on its own; 3000 ms leaves slack over the 1.5 s in
        // the test's name.
        EXPECT_TRUE (runMessagesUntil (3000, [&] { return panel.copyButton.getButtonText() == "Copy report"; }));
    }

    TEST_F (FilesPanelTest, AddAndClearAskTheEditor)
    {
        int added = 0, cleared = 0;
        // These first clicks come before any handler is set, so they must do nothing. The counters
        // only see the clicks made after onAdd and onClear are assigned.
        panel.addButton.triggerClick();
        panel.clearButton.triggerClick();
        runMessagesUntil (100);

        panel.onAdd = [&] { ++added; };
        panel.onClear = [&] { ++cleared; };
        panel.addButton.triggerClick();
        panel.clearButton.triggerClick();
        // Each click calls its handler once, with nothing carried over from the clicks before the
        // handlers were set.
        runMessagesUntil (200, [&] { return added == 1 && cleared == 1; });

        EXPECT_EQ (added, 1);
        EXPECT_EQ (cleared, 1);
    }

    /** The panel with a folder to save in. */
    struct SavingTest : public FilesPanelTest
    {
        juce::File folder = freshTempFolder ("tolva-save");

        void SetUp() override
        {
            FilesPanelTest::SetUp();
            // The folder name comes from freshTempFolder and is created here, after the base setup
            // has filled the panel.
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            // Read-only is cleared recursively first, because a test may leave the folder
            // read-only, and then it could not be deleted.
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        /** Clicks Save and answers the dialog with file (or cancels it). */
        void saveAs (const juce::File& file)
        {
            // The launch count is taken before the click, so a new dialog is told apart from
            // earlier ones, including a second dialog the panel opens by itself.
            const auto before = desktop.launches.size();
            panel.saveButton.triggerClick();
            ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() > before; }));
            answer (file);
        }

        void answer (const juce::File& file)
        {
            ASSERT_FALSE (desktop.launches.empty());
            EXPECT_EQ (desktop.launches.back().flags, saveFlags);
            // An empty File means cancel and calls done with an empty array; any other file is
            // passed as the single choice.
            desktop.launches.back().done (file == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File> { file });
        }
    };

    TEST_F (SavingTest, SavedWritesTheReportAndSaysSo)
    {
        // The dialog is answered with Book.md, but the file written is Book.txt. Book.md is never
        // created, and the text is the report with CRLF line ends.
        saveAs (folder.getChildFile ("Book.md"));

        const auto saved = folder.getChildFile ("Book.txt");
        ASSERT_TRUE (saved.existsAsFile());
        EXPECT_EQ (saved.loadFileAsString(), panel.report().replace ("\n", "\r\n"));
        EXPECT_FALSE (folder.getChildFile ("Book.md").exists());
        EXPECT_EQ (panel.saveButton.getButtonText(), "Saved");
        EXPECT_TRUE (runMessagesUntil (3000, [&] { return panel.saveButton.getButtonText() == "Save report..."; }));
    }

    TEST_F (SavingTest, ACancelledDialogDoesNothing)
    {
        // Answering with no file leaves the folder empty and the label unchanged.
        saveAs ({});
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (panel.saveButton.getButtonText(), "Save report...");
    }

    TEST_F (SavingTest, AFileTheDialogDidNotAskAboutIsReplacedOnlyOnceTheUserConfirmsIt)
    {
        const auto existing = folder.getChildFile ("Book.txt");
        ASSERT_TRUE (existing.replaceWithText ("keep me"));

        // The dialog asked about "Book.md", which does not exist; "Book.txt" does.
        saveAs (folder.getChildFile ("Book.md"));
        // The final name differs from the one the dialog asked about and already exists, so the
        // panel launches a second dialog instead of writing. Until that dialog is answered the old
        // text stays.
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 2; })) << "the dialog was not opened again";
        EXPECT_EQ (existing.loadFileAsString(), "keep me");

        answer ({}); // the user cancels
        runMessagesUntil (100);
        EXPECT_EQ (existing.loadFileAsString(), "keep me");
        // Cancelling the second dialog ends the save: no further launch, and the file is
        // untouched.
        EXPECT_EQ (desktop.launches.size(), 2u);

        saveAs (folder.getChildFile ("Book.md"));
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 4; }));
        // The fourth launch is answered with Book.txt itself, which is the file that dialog asked
        // about, so this time it is replaced.
        answer (existing); // the dialog warned about Book.txt and the user confirmed
        EXPECT_EQ (existing.loadFileAsString(), panel.report().replace ("\n", "\r\n"));
        EXPECT_EQ (panel.saveButton.getButtonText(), "Saved");
    }

    TEST_F (SavingTest, ATargetThatCannotBeWrittenSaysCouldntSaveAndStaysAsItWas)
    {
        const auto target = folder.getChildFile ("Book.txt");
        ASSERT_TRUE (target.replaceWithText ("the client's copy"));

        // Root writes into any folder; a folder that went away refuses everyone.
        const auto readOnly = geteuid() != 0;
        // As a normal user, the existing file inside a now read-only folder is chosen. As root,
        // permissions do not stop writes, so a path in a folder that does not exist is chosen
        // instead.
        auto chosen = readOnly ? target : folder.getChildFile ("gone/Book.txt");

        if (readOnly)
        {
            ASSERT_TRUE (folder.setReadOnly (true, false));
        }

        saveAs (chosen);
        // Write permission is restored at once, so the file count below and TearDown can run.
        folder.setReadOnly (false, false);

        EXPECT_EQ (panel.saveButton.getButtonText(), "Couldn't save");
        EXPECT_EQ (target.loadFileAsString(), "the client's copy");
        // Only Book.txt remains: no partial or temporary file is left beside it.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    /** While it lives, a file this process writes may grow to no more than room bytes, as
        on a disk with that much room left: the kernel writes what fits and refuses the
        rest (SIGXFSZ ignored, so a write comes back short instead of ending the process). */
    class RoomOnTheDisk
    {
    public:
        explicit RoomOnTheDisk (rlim_t room)
        {
            // If the current limit cannot be read, nothing is changed and limited stays false,
            // which the test asserts before relying on it.
            if (getrlimit (RLIMIT_FSIZE, &before) != 0)
                return;

            // Only the soft limit is lowered and the hard limit is kept, so the destructor can
            // raise the soft limit back.
            const rlimit limit { room, before.rlim_max };
            // The previous handler is kept so the destructor can put it back.
            handler = std::signal (SIGXFSZ, SIG_IGN);
            limited = setrlimit (RLIMIT_FSIZE, &limit) == 0;
        }

        ~RoomOnTheDisk()
        {
            // The old limit is restored only if the new one took effect. The signal line runs in
            // every case; after an early return it sets the default handler held from
            // initialisation.
            if (limited)
                setrlimit (RLIMIT_FSIZE, &before);

            std::signal (SIGXFSZ, handler);
        }

        // True once the lower file-size limit is in force.
        bool limited = false;

    private:
        rlimit before {};
        void (*handler) (int) = SIG_DFL;
    };

    TEST_F (SavingTest, ADiskThatFillsUpDuringTheSaveSaysCouldntSaveAndLeavesTheTargetAsItWas)
    {
        const auto target = folder.getChildFile ("Book.txt");
        ASSERT_TRUE (target.replaceWithText ("the client's copy"));
        // The report must be larger than the 1024 bytes of room, or the write would simply
        // succeed.
        ASSERT_GT (panel.report().getNumBytesAsUTF8(), 1024u) << "the report must not fit";

        // The dialog is opened before the limit is set, so only the answer, which does the write,
        // runs under it.
        panel.saveButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return ! desktop.launches.empty(); }));

        {
            // Shorter than the stream's buffer: the whole report goes in one write at the end.
            const RoomOnTheDisk room (1024);
            ASSERT_TRUE (room.limited);
            // The whole save runs inside this scope, and the limit is lifted when room is
            // destroyed at the closing brace.
            answer (target);
        }

        EXPECT_EQ (panel.saveButton.getButtonText(), "Couldn't save");
        EXPECT_EQ (target.loadFileAsString(), "the client's copy");
        // After the failed write only the original file remains, with its old text.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "a temporary file was left behind";
    }

    TEST_F (SavingTest, ADialogAnsweredAfterThePanelClosedDoesNothing)
    {
        auto closing = std::make_unique<Panel>();
        closing->setFiles (mixedBook(), 0);
        closing->saveButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return ! desktop.launches.empty(); }));

        // The done callback is copied out so it can be called after its panel is destroyed;
        // calling it must not create late.txt.
        auto done = desktop.launches.back().done;
        closing.reset();
        done ({ folder.getChildFile ("late.txt") });
        runMessagesUntil (50);
        EXPECT_FALSE (folder.getChildFile ("late.txt").exists());
    }

    //==============================================================================
    /** An editor around a real processor, with the desktop stand-in. */
    struct EditorFilesTest : public testing::Test
    {
        // The same member order as in FilesPanelTest keeps the environment installed for as long
        // as the editor lives.
        Desktop desktop;
        EditorEnvironment::Scoped scoped { desktop.environment() };
        TolvaProcessor processor;
        // The editor is held by unique_ptr so a test can destroy it before answering a late
        // callback; no test uses access after that reset.
        std::unique_ptr<TolvaEditor> editor = std::make_unique<TolvaEditor> (processor);
        TolvaEditorTestAccess access { *editor };

        // Finds the panel among the editor's children, or returns null when none is open.
        Panel* panel() { return childOf<Panel> (*editor); }
    };

    TEST_F (EditorFilesTest, TheStatusButtonOffersTheChooserOfFilesAndFoldersWhileNoFileIsListed)
    {
        // With the batch empty, the status button launches the add chooser rather than opening the
        // panel.
        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 1; }));
        EXPECT_EQ (desktop.launches[0].flags, addFlags);
        EXPECT_EQ (panel(), nullptr);

        // Answered after the editor closed: nothing happens.
        auto done = desktop.launches[0].done;
        editor.reset();
        // The path need not exist; the editor is already gone, so nothing reaches the batch.
        done ({ juce::File ("/books/one/Chapter 01.mp3") });
        EXPECT_TRUE (processor.batch.get().empty());
    }

    TEST_F (EditorFilesTest, FilesChosenFromThePanelAppearInItAndThenTheStatusButtonOpensTheList)
    {
        const juce::File folder ("/nonexistent/The Quiet Harbour");

        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 1; }));
        // The chooser returns Chapter 02 before Chapter 01; both become entries.
        desktop.launches[0].done ({ folder.getChildFile ("Chapter 02.mp3"), folder.getChildFile ("Chapter 01.mp3") });

        // Files are now listed, so the same button opens the panel and no second chooser is
        // launched.
        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() != nullptr; }));
        EXPECT_EQ (desktop.launches.size(), 1u) << "files are listed: the status button opens the list";
        auto* list = panel();
        ASSERT_NE (list, nullptr);
        ASSERT_EQ (list->entries.size(), 2u);

        list->addButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 2; }));
        // The panel's Add goes through the same chooser. The new file is appended as the third
        // entry, and the open panel gains the entry and its verdict without being replaced.
        desktop.launches[1].done ({ folder.getChildFile ("Chapter 10.mp3") });

        EXPECT_EQ (panel(), list);
        ASSERT_EQ (list->entries.size(), 3u);
        EXPECT_EQ (list->entries[2].file.getFileName(), "Chapter 10.mp3");
        EXPECT_EQ (list->verdicts.size(), 3u);
    }

    /** Two seconds of a 440 Hz tone at 20 log10 (amplitude / sqrt 2) dB RMS, -20.1 dB by
        default (digital silence when the amplitude is 0), as a mono 16-bit WAV file. */
    juce::MemoryBlock chapterBytes (double sampleRate, float amplitude)
    {
        juce::AudioBuffer<float> tone (1, (int) (2.0 * sampleRate));

        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / sampleRate));

        juce::MemoryBlock bytes;
        juce::WavAudioFormat wav;
        // The writer is given the stream and writes into bytes; false starts the stream at the
        // beginning of the block instead of appending to it.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate, 1, 16, {}, 0));
        EXPECT_NE (writer, nullptr);

        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());

        writer.reset(); // writes the header's sizes
        return bytes;
    }

    void writeChapter (const juce::File& file, double sampleRate, float amplitude = 0.14f)
    {
        const auto bytes = chapterBytes (sampleRate, amplitude);
        // An ASSERT in a void helper returns only from the helper, and the calling test carries
        // on.
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    TEST_F (EditorFilesTest, ABookOfRealFilesIsListedWithItsMismatchAndItsReportSaved)
    {
        const auto folder = freshTempFolder ("tolva-book");
        ASSERT_TRUE (folder.createDirectory());
        // Two chapters at 44.1 kHz and one at 48 kHz, so the third differs from the majority.
        writeChapter (folder.getChildFile ("ch01.wav"), 44100.0);
        writeChapter (folder.getChildFile ("ch02.wav"), 44100.0);
        writeChapter (folder.getChildFile ("ch03.wav"), 48000.0);

        // Opened while the files are still being measured: the editor's timer brings the
        // results in.
        editor->addFiles ({ folder.getFullPathName() });
        // The panel is opened before measuring finishes, so its entries have to be updated later
        // by the editor's timer.
        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() != nullptr; }));
        auto* list = panel();
        ASSERT_NE (list, nullptr);

        const auto measured = [&] {
            return list->entries.size() == 3
                   && std::all_of (list->entries.begin(), list->entries.end(), [] (const auto& e) { return e.state == Tolva::FileBatch::done; });
        };
        // Waits up to 30 s for all three entries to reach done.
        ASSERT_TRUE (runMessagesUntil (30000, measured));
        // Only the odd file gets a mismatch note, which gives its rate against the majority's.
        EXPECT_EQ (list->mismatch, (std::vector<juce::String> { "", "", "48 kHz, not 44.1 kHz" }));

        const auto target = folder.getChildFile ("The Quiet Harbour.txt");
        list->saveButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return ! desktop.launches.empty(); }));
        // The dialog is answered with a name without an extension, and the file written is "The
        // Quiet Harbour.txt".
        desktop.launches.back().done ({ folder.getChildFile ("The Quiet Harbour") });
        EXPECT_EQ (list->saveButton.getButtonText(), "Saved");

        // The file is split on LF only, so each line keeps the CR of its CRLF ending.
        const auto lines = juce::StringArray::fromTokens (target.loadFileAsString(), "\n", {});
        EXPECT_EQ (lines[0], "Tolva report, 5 Mar 2026\r");
        EXPECT_TRUE (lines[1].startsWith ("3 files: ")) << lines[1];
        EXPECT_TRUE (lines[1].endsWith ("1 file is made differently from the rest (most are WAV \xc2\xb7 44.1 kHz \xc2\xb7 mono): every file should be the same.\r")) << lines[1];
        EXPECT_TRUE (lines.contains ("  Doesn't match the other files: 48 kHz, not 44.1 kHz.\r"));
        EXPECT_TRUE (lines.contains (juce::String::fromUTF8 ("  WAV \xc2\xb7 48 kHz \xc2\xb7 mono\r")));

        editor.reset();
        folder.deleteRecursively();
    }

    TEST_F (EditorFilesTest, ADigitallySilentFileIsListedAsSilentAndToFixNeverAsAPass)
    {
        const auto folder = freshTempFolder ("tolva-silent");
        ASSERT_TRUE (folder.createDirectory());
        writeChapter (folder.getChildFile ("ch01.wav"), 44100.0, 0.0f);

        editor->addFiles ({ folder.getFullPathName() });
        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() != nullptr; }));
        auto* list = panel();
        ASSERT_NE (list, nullptr);
        ASSERT_TRUE (runMessagesUntil (30000, [&] { return list->entries.size() == 1 && list->entries[0].state == Tolva::FileBatch::done; }));

        // Counts and summary come from the panel's own entries and verdicts; the one silent file
        // is counted under the to-fix figure.
        const auto counts = Tolva::BookCounts::of (list->entries, list->verdicts);
        EXPECT_EQ (Tolva::bookSummary (counts), juce::String::fromUTF8 ("1 file  \xc2\xb7  1 to fix"));

        // The row built from entry, verdict and mismatch gets the toFix mark and a silence note in
        // place of a passing result.
        const auto row = Tolva::FileRow::of (list->entries[0], list->verdicts[0], list->mismatch[0]);
        EXPECT_EQ (row.mark, Tolva::FileRow::Mark::toFix);
        EXPECT_EQ (row.silence.text, "Nothing to measure: it was silent.");
        EXPECT_EQ (row.result.text, "TO FIX");

        const auto report = list->report();
        EXPECT_TRUE (report.contains ("\n1 file: 0 pass, 1 to fix.\n")) << report;
        EXPECT_TRUE (report.contains ("\nch01.wav: Nothing to measure: it was silent.\n")) << report;

        editor.reset();
        folder.deleteRecursively();
    }

    TEST_F (EditorFilesTest, AChapterExportedAgainOverItsFileIsCheckedAgainWhenDroppedChosenOrInAFolderAgain)
    {
        const auto folder = freshTempFolder ("tolva-again");
        ASSERT_TRUE (folder.createDirectory());
        const auto chapter = folder.getChildFile ("ch02.wav");
        writeChapter (folder.getChildFile ("ch01.wav"), 44100.0);

        // Too quiet, then fixed: the same length and format, so the same size, written
        // over the file where it lies, as an export over the old one is. The file system's
        // clock moves in steps of a few milliseconds, and a test can write twice within
        // one; a narrator never does, so the test writes again until it has moved.
        constexpr float quiet = 0.034f, fixed = 0.14f;
        const auto rmsOf = [] (float amplitude) { return 20.0f * std::log10 (amplitude / std::sqrt (2.0f)); }; // -32.4, -20.1 dB
        // Writes a new tone of the same length over the chapter, so its size never changes. It
        // writes again, with a 1 ms sleep, until Stamp::of reports a change, up to 1000 tries.
        const auto exportAgain = [&] (float amplitude) {
            const auto bytes = chapterBytes (44100.0, amplitude);
            const auto before = Tolva::FileBatch::Stamp::of (chapter);

            for (int tries = 0; tries < 1000 && Tolva::FileBatch::Stamp::of (chapter) == before; ++tries)
            {
                juce::FileOutputStream out (chapter);
                // Seeking to 0 and truncating makes the stream overwrite the file in place rather
                // than append to it.
                ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
                ASSERT_TRUE (out.write (bytes.getData(), bytes.getSize()));
                out.flush();
                juce::Thread::sleep (1);
            }

            ASSERT_NE (Tolva::FileBatch::Stamp::of (chapter), before) << "the file system's clock never moved";
        };

        // True when both entries are done and entry 1's RMS lies within 0.1 dB of the level
        // expected for that amplitude.
        const auto measured = [&] (float amplitude) {
            const auto& entries = access.entries();
            return entries.size() == 2 && entries[0].state == Tolva::FileBatch::done && entries[1].state == Tolva::FileBatch::done
                   && std::abs (entries[1].result.reading.rms - rmsOf (amplitude)) < 0.1f;
        };

        exportAgain (quiet);
        editor->filesDropped ({ folder.getFullPathName() }, 10, 10);
        ASSERT_TRUE (runMessagesUntil (30000, [&] { return measured (quiet); })) << "the first export was never measured";

        // A part of it was being looked at.
        processor.batch.checkPart (1, 0.2f, 1.8f);
        ASSERT_TRUE (runMessagesUntil (30000, [&] { return access.entries()[1].partState == Tolva::FileBatch::done; }));

        // The size is recorded to check that every re-export keeps the same byte count, so only
        // the stamp can show that the file changed.
        const auto size = chapter.getSize();
        const std::pair<const char*, std::function<void()>> ways[] = {
            { "dropped on the window", [&] { editor->filesDropped ({ chapter.getFullPathName() }, 10, 10); } },
            { "chosen with Add files...", [&] {
                 access.allFiles().triggerClick(); // files are listed: the list opens
                 ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() != nullptr; }));
                 panel()->addButton.triggerClick();
                 ASSERT_TRUE (runMessagesUntil (500, [&] { return ! desktop.launches.empty(); }));
                 desktop.launches.back().done ({ chapter });
             } },
            { "in a folder dropped again", [&] { editor->filesDropped ({ folder.getFullPathName() }, 10, 10); } },
        };

        // Each way swaps between the quiet and louder amplitudes: quiet to louder, then quiet,
        // then louder again. Each re-export therefore changes the level the wait expects.
        auto shown = quiet;

        for (const auto& [way, again] : ways)
        {
            const auto old = shown;
            shown = old == quiet ? fixed : quiet;
            exportAgain (shown);
            ASSERT_EQ (chapter.getSize(), size);

            // Entry 0 is selected first, so landing on index 1 proves the re-checked file was
            // selected.
            access.previous().onClick(); // away from the file, to see that it is shown again
            ASSERT_EQ (access.fileIndex(), 0);
            again();

            EXPECT_EQ (access.fileIndex(), 1) << way << ": the file checked again is shown";
            // Right after the re-add, before any new measurement, the old reading must already be
            // gone and the part reset.
            EXPECT_FALSE (std::abs (access.entries()[1].result.reading.rms - rmsOf (old)) < 0.1f) << way << ": the old level is still shown";
            EXPECT_EQ (access.entries()[1].partState, Tolva::FileBatch::idle) << way << ": the part of the old file is still shown";
            ASSERT_TRUE (runMessagesUntil (30000, [&] { return measured (shown); })) << way << ": the new export was never measured";
        }

        // The list, its counts and the report tell of the last export alone.
        access.allFiles().triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() != nullptr; }));
        const auto report = panel()->report();
        const auto level = [] (const char* figure) { return juce::String::fromUTF8 ("level \xe2\x88\x92") + figure + " dB"; };
        EXPECT_TRUE (report.contains (level ("20.1"))) << report;
        EXPECT_FALSE (report.contains (level ("32.4"))) << report;

        editor.reset();
        folder.deleteRecursively();
    }

    TEST_F (EditorFilesTest, ThePanelCoversTheEditorAndClosesAfterTheClickThatClosedIt)
    {
        // Eight entries with index 2 selected; showFileList(true) then adds the panel over the
        // editor's whole area.
        access.showFiles (mixedBook(), 2);
        editor->showFileList (true);
        auto* list = panel();
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getBounds(), editor->getLocalBounds());
        EXPECT_TRUE (list->isVisible());
        EXPECT_EQ (list->entries.size(), 8u);
        EXPECT_EQ (list->selected, 2);

        // "Add files..." opens the chooser while the panel stays open.
        list->addButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return desktop.launches.size() == 1; }));
        EXPECT_EQ (desktop.launches[0].flags, addFlags);
        EXPECT_EQ (panel(), list);

        // (5, 5) lies outside the card, so this click closes the panel. The panel is removed later
        // on the message loop, not during its own mouseUp.
        list->mouseUp (mouseAt (*list, { 5.0f, 5.0f }));
        EXPECT_EQ (panel(), list) << "destroyed inside its own click";
        EXPECT_TRUE (runMessagesUntil (500, [&] { return panel() == nullptr; }));
    }

    TEST_F (EditorFilesTest, ARowClickClosesThePanelAndOpensThatFileInTheFilesView)
    {
        // Row numbers are clamped to the list: 3 stays 3, 99 becomes the last index 7, and -2
        // becomes 0.
        for (const auto& [row, index] : { std::pair { 3, 3 }, std::pair { 99, 7 }, std::pair { -2, 0 } })
        {
            access.showFiles (mixedBook(), 1);
            // The export tab is switched on first, so the test can see that opening a row switches
            // to the files tab.
            access.exportTab().setToggleState (true, juce::dontSendNotification);
            editor->showFileList (true);
            panel()->onOpen (row);
            EXPECT_NE (panel(), nullptr) << "destroyed inside its own click";

            ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() == nullptr; }));
            EXPECT_EQ (access.fileIndex(), index) << row;
            EXPECT_TRUE (access.filesMode());
            EXPECT_TRUE (access.filesTab().getToggleState());
            EXPECT_FALSE (access.exportTab().getToggleState());
        }
    }

    TEST_F (EditorFilesTest, ClearClosesThePanelFirstAndThenEmptiesTheBatch)
    {
        editor->addFiles ({ "/nonexistent/a.mp3", "/nonexistent/b.mp3" });
        editor->showFileList (true);
        ASSERT_NE (panel(), nullptr);

        // Clear closes the panel and empties both the processor's batch and the editor's entries.
        panel()->clearButton.triggerClick();
        ASSERT_TRUE (runMessagesUntil (500, [&] { return panel() == nullptr; }));
        EXPECT_TRUE (processor.batch.get().empty());
        EXPECT_TRUE (access.entries().empty());

        // Work posted by a panel whose editor has gone does nothing.
        access.showFiles (mixedBook(), 0);
        editor->showFileList (true);
        // onClose posts its work, and the editor is destroyed before the message loop runs it; the
        // loop then runs without acting on the posted work.
        panel()->onClose();
        editor.reset();
        runMessagesUntil (50);
    }

    TEST_F (EditorFilesTest, OpeningAgainReplacesThePanelAndFalseClosesIt)
    {
        access.showFiles (mixedBook(), 0);

        const auto panels = [&] {
            int n = 0;

            for (auto* child : editor->getChildren())
                n += dynamic_cast<Panel*> (child) != nullptr ? 1 : 0;

            return n;
        };

        editor->showFileList (true);
        // A second call replaces the panel instead of stacking another on top.
        editor->showFileList (true);
        EXPECT_EQ (panels(), 1);

        editor->showFileList (false);
        EXPECT_EQ (panels(), 0);
    }
} // namespace
} // namespace TolvaTest
