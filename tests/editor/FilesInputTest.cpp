/*
 * Tests how dropped or chosen paths become a list of audio files and how the editor then takes
 * them in. findAudioFiles walks folders under a file-count and time limit, wantsFiles decides
 * whether a drag is accepted, and fileKey maps key presses to actions in the files view. A fixture
 * makes a fresh temporary folder per test, fills it with empty files and directory symlinks, and
 * removes it afterwards. The later tests drive a TolvaEditor over a real TolvaProcessor through
 * its drag, drop, add and key handlers. They read the result back from the processor's batch,
 * through TolvaEditorTestAccess, or from rendered pixels.
 */
#include "editor/EditorEnvironment.h"
#include "editor/FileKeys.h"
#include "editor/FileWalk.h"
#include "editor/Palette.h"
#include "editor/TolvaEditor.h"
#include "processor/TolvaProcessor.h"

#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TolvaTest
{
namespace
{
    // Fixture shared by the pure walk tests and by the editor tests that need real files on disk.
    class FileWalkTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (root.createDirectory()); }
        // The false argument keeps deletion from following the symlinks made by link, so each link
        // is removed as itself rather than through its target.
        void TearDown() override { root.deleteRecursively (false); }

        // Creates the parent folders first, so one call can place a file several levels down, as
        // in sub/.cache/ch05.wav.
        juce::File touch (const juce::String& relative) const
        {
            const auto file = root.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.create();
            return file;
        }

        // The target is passed through unchanged, so a relative target such as "." resolves from
        // the link's own folder, not from the working directory.
        void link (const juce::String& relative, const juce::String& target) const
        {
            std::filesystem::create_directory_symlink (target.toStdString(), root.getChildFile (relative).getFullPathName().toStdString());
        }

        /** The paths found, relative to the root. */
        juce::StringArray found (const Tolva::FileWalk& walk) const
        {
            juce::StringArray relative;
            // Each absolute path is made relative to the root, so the expectations do not depend
            // on the random folder name.
            for (const auto& path : walk.paths)
                relative.add (juce::File (path).getRelativePathFrom (root));
            return relative;
        }

        // Default Limits apply unless a test passes its own.
        Tolva::FileWalk walk (const juce::StringArray& paths, Tolva::FileWalk::Limits limits = {}) const
        {
            return Tolva::findAudioFiles (paths, limits);
        }

        // The Uuid in the name gives each test its own root, so leftover or concurrent runs never
        // share files.
        const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tolva-walk-" + juce::Uuid().toString());
    };

    // Names with a leading dot are skipped as files and as folders, so nothing under .Trash or
    // sub/.cache is found. Extensions match in any case (WAV, Flac, m4B), and the text and picture
    // files are left out.
    TEST_F (FileWalkTest, HiddenFilesAndFoldersAreSkippedAndOtherFilesTakenByExtension)
    {
        touch ("ch01.mp3");
        touch (".ch01.mp3");
        touch ("notes.txt");
        touch ("cover.jpg");
        touch ("sub/ch02.WAV");
        touch ("sub/.hidden.wav");
        touch (".Trash/ch00.wav");
        touch ("sub/.cache/ch05.wav");
        touch ("more/Ch03.Flac");
        touch ("more/ch04.m4B");

        const auto result = walk ({ root.getFullPathName() });
        EXPECT_EQ (found (result), juce::StringArray ("ch01.mp3", "more/Ch03.Flac", "more/ch04.m4B", "sub/ch02.WAV"));
        EXPECT_FALSE (result.stoppedEarly);
        // A walk that ran to its end leaves no note to show.
        EXPECT_TRUE (result.note().isEmpty());
    }

    // Natural order compares runs of digits as numbers and ignores case, so Ch1 comes before ch2
    // and ch2 before ch10. Folders follow the same rule, so "part 9" comes before "part 10".
    TEST_F (FileWalkTest, EachFolderIsWalkedInNaturalOrder)
    {
        for (const auto* name : { "ch10.wav", "ch2.wav", "Ch1.wav", "part 10/a.wav", "part 9/a.wav" })
            touch (name);

        EXPECT_EQ (found (walk ({ root.getFullPathName() })),
                   juce::StringArray ("Ch1.wav", "ch2.wav", "ch10.wav", "part 9/a.wav", "part 10/a.wav"));
    }

    // Paths given directly skip the hidden-name rule and need not exist. The hidden .hidden.wav
    // and the nonexistent gone.M4B are kept by extension alone. The picture and the empty string
    // yield nothing.
    TEST_F (FileWalkTest, AFileDroppedByItselfIsTakenByItsExtensionAlone)
    {
        const auto hidden = touch (".hidden.wav");
        const auto picture = touch ("cover.jpg");
        const auto missing = root.getChildFile ("gone.M4B");

        EXPECT_EQ (walk ({ hidden.getFullPathName(), picture.getFullPathName(), missing.getFullPathName(), "" }).paths,
                   juce::StringArray (hidden.getFullPathName(), missing.getFullPathName()));
    }

    // The links give the walk cycles and second routes: a/up and a/self lead back to folders
    // already being walked, b/toA reaches a again, and chain reaches a through two links in a row.
    TEST_F (FileWalkTest, LinksLeadingBackUpTheTreeEndTheWalk)
    {
        touch ("a/ch1.wav");
        touch ("b/ch2.wav");
        link ("a/up", root.getFullPathName());                         // back to the top
        link ("a/self", ".");                                          // to itself, relative
        link ("b/toA", root.getChildFile ("a").getFullPathName());     // across
        link ("chain", root.getChildFile ("b/toA").getFullPathName()); // a link to a link

        const auto result = walk ({ root.getFullPathName(), root.getChildFile ("chain").getFullPathName() });

        // Each folder once, whichever way it is reached first.
        auto names = result.paths;
        // Only file names are compared, because the route that reached a folder first decides the
        // full path recorded for its files.
        for (auto& path : names)
            path = juce::File (path).getFileName();
        names.sort (false);
        EXPECT_EQ (names, juce::StringArray ("ch1.wav", "ch2.wav"));
        // Skipping a folder already seen does not count as stopping early.
        EXPECT_FALSE (result.stoppedEarly);
    }

    // With 30 files, a files limit of 30 takes them all without a flag. A limit of 10 keeps
    // exactly the first ten in natural order, ch1 to ch10, and both sets stoppedEarly and produces
    // a note.
    TEST_F (FileWalkTest, AWalkStopsAtItsLimitsAndSaysSo)
    {
        for (int i = 1; i <= 30; ++i)
            touch ("book/ch" + juce::String (i) + ".wav");

        Tolva::FileWalk::Limits limits;
        limits.files = 30;
        EXPECT_FALSE (walk ({ root.getFullPathName() }, limits).stoppedEarly); // exactly the limit is not too many

        limits.files = 10;
        const auto capped = walk ({ root.getFullPathName() }, limits);
        EXPECT_TRUE (capped.stoppedEarly);
        EXPECT_EQ (capped.paths.size(), 10);
        EXPECT_EQ (juce::File (capped.paths[9]).getFileName(), "ch10.wav"); // the first ten, in order
        EXPECT_FALSE (capped.note().isEmpty());

        // A clock that moves 1 ms at every look: the walk gives up after 5 ms.
        double now = 0.0;
        limits = {};
        limits.milliseconds = 5.0;
        // The lambda captures now by reference and advances it on every call, so the number of
        // clock reads decides when the limit is reached, not real time. That count is left open,
        // hence EXPECT_LT rather than an exact size.
        limits.clock = [&now] { return now += 1.0; };
        const auto timed = walk ({ root.getFullPathName() }, limits);
        EXPECT_TRUE (timed.stoppedEarly);
        EXPECT_LT (timed.paths.size(), 30);
    }

    // Four paths given directly, against a files limit of 2: all four are kept and nothing is
    // flagged.
    TEST_F (FileWalkTest, FilesDroppedOneByOneAreNeverCutOff)
    {
        juce::StringArray singles;
        for (int i = 1; i <= 4; ++i)
            singles.add (touch ("ch" + juce::String (i) + ".wav").getFullPathName());

        Tolva::FileWalk::Limits limits;
        limits.files = 2;
        const auto chosen = walk (singles, limits);
        EXPECT_EQ (chosen.paths, singles);
        EXPECT_FALSE (chosen.stoppedEarly);
        EXPECT_TRUE (chosen.note().isEmpty());

        // The limit counts the files found in folders; a folder cut off by it still lets
        // the files dropped beside it in.
        for (int i = 1; i <= 5; ++i)
            touch ("book/part" + juce::String (i) + ".wav");

        // Worked case with a limit of 2. ch1 is taken, then the book folder yields part1 and part2
        // before the limit cuts it, then ch2 and ch3 still come through. The output keeps the
        // order of the given paths, and the folder cut sets stoppedEarly.
        const auto mixed = walk ({ singles[0], root.getChildFile ("book").getFullPathName(), singles[1], singles[2] }, limits);
        EXPECT_TRUE (mixed.stoppedEarly);
        EXPECT_EQ (found (mixed), juce::StringArray ("ch1.wav", "book/part1.wav", "book/part2.wav", "ch2.wav", "ch3.wav"));
    }

    // At least one folder (even an empty one) or one audio extension is enough, even for a file
    // not yet on disk. An empty list, or a list holding only a picture, is refused.
    TEST_F (FileWalkTest, ADragIsWantedForAFolderOrAnAudioFile)
    {
        const auto picture = touch ("cover.jpg");
        const auto chapter = touch ("ch1.wav");
        const auto folder = root.getChildFile ("empty");
        folder.createDirectory();

        EXPECT_FALSE (Tolva::wantsFiles ({}));
        EXPECT_FALSE (Tolva::wantsFiles ({ picture.getFullPathName() }));
        EXPECT_TRUE (Tolva::wantsFiles ({ folder.getFullPathName() }));
        EXPECT_TRUE (Tolva::wantsFiles ({ picture.getFullPathName(), chapter.getFullPathName() }));
        EXPECT_TRUE (Tolva::wantsFiles ({ root.getChildFile ("not yet.MP3").getFullPathName() }));
    }

    //==============================================================================
    TEST (FileKeys, KeysInTheFilesView)
    {
        using Tolva::FileKey;
        // Entry 0 keeps the default part state, entry 1 has a part in progress, and entry 2 has a
        // failed part. The last argument of fileKey picks the entry.
        std::vector<Tolva::FileBatch::Entry> entries (3);
        entries[1].partState = Tolva::FileBatch::busy;
        entries[2].partState = Tolva::FileBatch::failed;

        const juce::KeyPress esc (juce::KeyPress::escapeKey), left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);
        const juce::KeyPress ctrlEsc (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0);
        const juce::KeyPress shiftLeft (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
        const juce::KeyPress altRight (juce::KeyPress::rightKey, juce::ModifierKeys::altModifier, 0);

        // Unmodified left and right map to back and on whenever the files view is shown and the
        // list is non-empty, whether or not the entry has a part. Escape maps to wholeFile only
        // for an entry with a part, busy or failed alike. It is unused for an index past the end.
        EXPECT_EQ (Tolva::fileKey (left, true, entries, 0), FileKey::back);
        EXPECT_EQ (Tolva::fileKey (right, true, entries, 2), FileKey::on);
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 0), FileKey::unused); // no part
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 1), FileKey::wholeFile);
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 2), FileKey::wholeFile); // a failed part too
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 3), FileKey::unused);
        // Any modifier, any other key, a live view (false) or an empty list all give unused.
        EXPECT_EQ (Tolva::fileKey (ctrlEsc, true, entries, 1), FileKey::unused);
        EXPECT_EQ (Tolva::fileKey (shiftLeft, true, entries, 1), FileKey::unused);
        EXPECT_EQ (Tolva::fileKey (altRight, true, entries, 1), FileKey::unused);
        EXPECT_EQ (Tolva::fileKey (juce::KeyPress ('a'), true, entries, 1), FileKey::unused);
        EXPECT_EQ (Tolva::fileKey (left, false, entries, 1), FileKey::unused); // a live view
        EXPECT_EQ (Tolva::fileKey (esc, false, entries, 1), FileKey::unused);
        EXPECT_EQ (Tolva::fileKey (left, true, {}, 0), FileKey::unused);
    }

    //==============================================================================
    TEST_F (FileWalkTest, ADropAddsEachNewFileOnceAndTheKeysThenStepThroughThem)
    {
        // Four files in book, one of them hidden; the three visible ones should arrive as ch2,
        // ch3, ch10.
        touch ("book/ch2.wav");
        touch ("book/ch10.wav");
        touch ("book/ch3.wav");
        touch ("book/.ch1.wav");

        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);
        const juce::KeyPress left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);

        // Before anything is dropped the editor shows the live view, where the arrow keys are not
        // consumed.
        EXPECT_FALSE (editor.keyPressed (right)); // a live view passes the keys on

        const auto folder = root.getChildFile ("book").getFullPathName();
        // The calls follow the order JUCE uses for a real drag: interest, then enter, then drop.
        ASSERT_TRUE (editor.isInterestedInFileDrag ({ folder }));
        editor.fileDragEnter ({ folder }, 10, 10);
        editor.filesDropped ({ folder }, 10, 10);

        // Names are read straight from the processor's batch, so the checks see what was stored,
        // not what the view draws.
        const auto names = [&processor] {
            juce::StringArray list;
            for (const auto& entry : processor.batch.get())
                list.add (entry.file.getFileName());
            return list;
        };

        EXPECT_EQ (names(), juce::StringArray ("ch2.wav", "ch3.wav", "ch10.wav"));
        EXPECT_TRUE (access.filesMode());
        // The drop switches the editor to the files view with the first file selected.
        EXPECT_EQ (access.fileIndex(), 0);

        // Stepping stops at either end; the key still counts as used there.
        const std::pair<juce::KeyPress, int> steps[] = { { left, 0 }, { right, 1 }, { right, 2 }, { right, 2 }, { left, 1 } };
        // Each step presses a key, then checks the index. Left at 0 stays at 0, two rights reach
        // 2, a third right stays at 2 on the last entry, and left returns to 1.
        for (const auto& [key, expected] : steps)
        {
            EXPECT_TRUE (editor.keyPressed (key));
            EXPECT_EQ (access.fileIndex(), expected);
        }

        // No entry has a part, so escape is not used. A ctrl-modified arrow is refused as well and
        // leaves the index at 1.
        EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); // no part to leave
        EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0)));
        EXPECT_EQ (access.fileIndex(), 1);

        // The same files again add nothing and keep the selection.
        editor.addFiles ({ folder, root.getChildFile ("book/ch2.wav").getFullPathName() });
        // The folder and a file inside it both resolve to entries already in the batch, so neither
        // is added twice.
        EXPECT_EQ (names(), juce::StringArray ("ch2.wav", "ch3.wav", "ch10.wav"));
        EXPECT_EQ (access.fileIndex(), 1);

        // A new file is selected as it comes.
        editor.addFiles ({ touch ("ch1.wav").getFullPathName() });
        // ch1.wav lies outside book, so it is appended after the three as index 3 rather than
        // sorted in among them.
        EXPECT_EQ (access.fileIndex(), 3);
    }

    TEST_F (FileWalkTest, ClearEndsTheNoteOfAWalkThatStoppedEarly)
    {
        touch ("book/ch1.wav");
        touch ("book/ch2.wav");
        touch ("book/more/ch3.wav");

        // A walk that takes half a second per look gives up at its fourth entry: in the
        // subfolder, once the book's own two files are taken.
        double now = 0.0;
        // Starts from the system environment and replaces only the hi-res millisecond counter. The
        // Scoped object installs it for the rest of the test, so the editor's walks read this
        // jumping clock.
        auto slow = EditorEnvironment::system();
        slow.millisecondCounterHiRes = [&now] { return now += 500.0; };
        const EditorEnvironment::Scoped scoped (slow);

        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);

        editor.addFiles ({ root.getChildFile ("book").getFullPathName() });
        EXPECT_EQ (access.walkNote(), "Folder too big: stopped looking early");
        // Only the book's own two files were taken before the time limit cut the walk in the
        // subfolder.
        EXPECT_EQ (access.entries().size(), 2u);

        // Calling onClick directly runs the clear button's handler without any mouse event.
        access.clear().onClick();
        EXPECT_TRUE (access.entries().empty());
        EXPECT_EQ (access.walkNote(), "") << "the empty view keeps no note of a drop it no longer shows";

        // Files dropped one by one bring no note, however slow the walk.
        editor.addFiles ({ touch ("a.wav").getFullPathName(), touch ("b.wav").getFullPathName(), touch ("c.wav").getFullPathName() });
        // Single paths bypass the walk's limits, so all three are added without a note even though
        // the clock still jumps 500 ms per read.
        EXPECT_EQ (access.entries().size(), 3u);
        EXPECT_EQ (access.walkNote(), "");
    }

    TEST_F (FileWalkTest, EscLeavesAShownPartAndIsPassedOnOtherwise)
    {
        TolvaProcessor processor;
        TolvaEditor editor (processor);
        TolvaEditorTestAccess access (editor);
        const juce::KeyPress esc (juce::KeyPress::escapeKey);

        std::vector<Tolva::FileBatch::Entry> entries (2);
        entries[1].partState = Tolva::FileBatch::done;
        // Files mode with entry 1 selected, whose part is done.
        access.showFiles (entries, 1);

        EXPECT_TRUE (editor.keyPressed (esc));
        // Escape with the command modifier is not handled, even with a part shown.
        EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0)));

        // Entry 0 has no part, so a plain escape is passed on.
        access.showFiles (entries, 0);
        EXPECT_FALSE (editor.keyPressed (esc));

        // show switches back to the live reading view, where escape is not consumed either.
        editor.show (Tolva::Reading::complete);
        EXPECT_FALSE (editor.keyPressed (esc));
    }

    TEST_F (FileWalkTest, InTheAppTheStatusTextStartsWhereTheTabsWouldBe)
    {
        // Colours are on, and the processor is created as a standalone app so the editor lays out
        // that variant. The wrapper type is reset right after, so processors made later are not
        // affected.
        Tolva::useColours (true);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        TolvaProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        TolvaEditor editor (processor);

        // The first pixel of the status row's text from x on (right of the state dot and
        // its halo, or of the arrows).
        const auto textStart = [&editor] (int from) {
            // Renders the whole editor and takes the colour at y 73 in the starting column as the
            // panel background. The first column from the given x whose pixels in rows 80 to 105
            // differ from it counts as the start of the text, or -1 if there is none before x 400.
            const auto image = render (editor.getWidth(), editor.getHeight(), [&editor] (juce::Graphics& g) { editor.paintEntireComponent (g, true); });
            const auto panel = image.getPixelAt (from, 73);

            for (int x = from; x < 400; ++x)
                for (int y = 80; y < 106; ++y)
                    if (image.getPixelAt (x, y) != panel)
                        return x;

            return -1;
        };

        editor.addFiles ({ touch ("ch1.wav").getFullPathName() });
        // With one file there are no arrows, and the text starts near x 62, give or take 2 px.
        EXPECT_NEAR (textStart (56), 62, 2);

        // With more files the arrows come first, and the text 10 px after them.
        editor.addFiles ({ touch ("ch2.wav").getFullPathName() });
        TolvaEditorTestAccess access (editor);
        // The arrows only appear once there are two files, so this asserts they are visible before
        // measuring from the next arrow's right edge.
        ASSERT_TRUE (access.next().isVisible());
        EXPECT_NEAR (textStart (access.next().getRight() + 1), access.next().getRight() + 10, 2);
    }

    TEST_F (FileWalkTest, TheDropOverlayShowsOnlyWhileFilesAreDraggedOver)
    {
        Tolva::useColours (true);
        TolvaProcessor processor;
        TolvaEditor editor (processor);
        const auto corner = [&editor] {
            // Inside the window, outside every panel and the dashed frame.
            return render (editor.getWidth(), editor.getHeight(), [&editor] (juce::Graphics& g) { editor.paintEntireComponent (g, true); })
                .getPixelAt (4, 300);
        };

        // Baseline colour of a corner pixel with no drag in progress.
        const auto plain = corner();
        editor.fileDragEnter ({ root.getFullPathName() }, 10, 10);
        // Entering with a folder shows the overlay and changes the corner; leaving restores it.
        EXPECT_NE (corner(), plain);
        editor.fileDragExit ({ root.getFullPathName() });
        EXPECT_EQ (corner(), plain);

        editor.fileDragEnter ({ root.getFullPathName() }, 10, 10);
        // A drop ends the overlay even when it holds only a picture that adds nothing.
        editor.filesDropped ({ root.getChildFile ("cover.jpg").getFullPathName() }, 10, 10);
        EXPECT_EQ (corner(), plain);
    }
} // namespace
} // namespace TolvaTest
