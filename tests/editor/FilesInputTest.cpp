#include "editor/FileKeys.h"
#include "editor/FileWalk.h"
#include "editor/Palette.h"
#include "editor/TolvaEditor.h"
#include "processor/TolvaProcessor.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tolva::test
{
namespace
{
    class FileWalkTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (root.createDirectory()); }
        void TearDown() override { root.deleteRecursively (false); }

        juce::File touch (const juce::String& relative) const
        {
            const auto file = root.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.create();
            return file;
        }

        void link (const juce::String& relative, const juce::String& target) const
        {
            std::filesystem::create_directory_symlink (target.toStdString(), root.getChildFile (relative).getFullPathName().toStdString());
        }

        /** The paths found, relative to the root. */
        juce::StringArray found (const Tolva::FileWalk& walk) const
        {
            juce::StringArray relative;
            for (const auto& path : walk.paths)
                relative.add (juce::File (path).getRelativePathFrom (root));
            return relative;
        }

        Tolva::FileWalk walk (const juce::StringArray& paths, Tolva::FileWalk::Limits limits = {}) const
        {
            return Tolva::findAudioFiles (paths, limits);
        }

        const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tolva-walk-" + juce::Uuid().toString());
    };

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
        EXPECT_TRUE (result.note().isEmpty());
    }

    TEST_F (FileWalkTest, EachFolderIsWalkedInNaturalOrder)
    {
        for (const auto* name : { "ch10.wav", "ch2.wav", "Ch1.wav", "part 10/a.wav", "part 9/a.wav" })
            touch (name);

        EXPECT_EQ (found (walk ({ root.getFullPathName() })),
                   juce::StringArray ("Ch1.wav", "ch2.wav", "ch10.wav", "part 9/a.wav", "part 10/a.wav"));
    }

    TEST_F (FileWalkTest, AFileDroppedByItselfIsTakenByItsExtensionAlone)
    {
        const auto hidden = touch (".hidden.wav");
        const auto picture = touch ("cover.jpg");
        const auto missing = root.getChildFile ("gone.M4B");

        EXPECT_EQ (walk ({ hidden.getFullPathName(), picture.getFullPathName(), missing.getFullPathName(), "" }).paths,
                   juce::StringArray (hidden.getFullPathName(), missing.getFullPathName()));
    }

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
        for (auto& path : names)
            path = juce::File (path).getFileName();
        names.sort (false);
        EXPECT_EQ (names, juce::StringArray ("ch1.wav", "ch2.wav"));
        EXPECT_FALSE (result.stoppedEarly);
    }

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
        limits.clock = [&now] { return now += 1.0; };
        const auto timed = walk ({ root.getFullPathName() }, limits);
        EXPECT_TRUE (timed.stoppedEarly);
        EXPECT_LT (timed.paths.size(), 30);
    }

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
    TEST (FileKeys, StepsStopAtTheEnds)
    {
        struct Case
        {
            int index, direction, count, expected;
        };

        const Case cases[] = {
            { 0, -1, 3, 0 },
            { 1, -1, 3, 0 },
            { 2, 1, 3, 2 },
            { 1, 1, 3, 2 },
            { 5, 0, 3, 2 },
            { -1, 0, 3, 0 },
            { 7, -1, 3, 2 },
            { 0, 1, 0, 0 },
            { 0, -1, 0, 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (Tolva::steppedIndex (c.index, c.direction, c.count), c.expected)
                << c.index << " " << c.direction << " of " << c.count;
    }

    TEST (FileKeys, KeysInTheFilesView)
    {
        using Tolva::FileKey;
        std::vector<Tolva::FileBatch::Entry> entries (3);
        entries[1].partState = Tolva::FileBatch::busy;
        entries[2].partState = Tolva::FileBatch::failed;

        const juce::KeyPress esc (juce::KeyPress::escapeKey), left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);
        const juce::KeyPress ctrlEsc (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0);
        const juce::KeyPress shiftLeft (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
        const juce::KeyPress altRight (juce::KeyPress::rightKey, juce::ModifierKeys::altModifier, 0);

        EXPECT_EQ (Tolva::fileKey (left, true, entries, 0), FileKey::back);
        EXPECT_EQ (Tolva::fileKey (right, true, entries, 2), FileKey::on);
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 0), FileKey::unused); // no part
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 1), FileKey::wholeFile);
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 2), FileKey::wholeFile); // a failed part too
        EXPECT_EQ (Tolva::fileKey (esc, true, entries, 3), FileKey::unused);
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
        touch ("book/ch2.wav");
        touch ("book/ch10.wav");
        touch ("book/.ch1.wav");

        TolvaProcessor processor;
        TolvaEditor editor (processor);
        const juce::KeyPress left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);

        EXPECT_FALSE (editor.keyPressed (right)); // a live view passes the keys on

        const auto folder = root.getChildFile ("book").getFullPathName();
        ASSERT_TRUE (editor.isInterestedInFileDrag ({ folder }));
        editor.fileDragEnter ({ folder }, 10, 10);
        editor.filesDropped ({ folder }, 10, 10);

        const auto names = [&processor] {
            juce::StringArray list;
            for (const auto& entry : processor.batch.get())
                list.add (entry.file.getFileName());
            return list;
        };

        EXPECT_EQ (names(), juce::StringArray ("ch2.wav", "ch10.wav"));
        EXPECT_TRUE (editor.keyPressed (right));
        EXPECT_TRUE (editor.keyPressed (right)); // at the end, still used
        EXPECT_TRUE (editor.keyPressed (left));
        EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); // no part to leave

        // The same files again add nothing.
        editor.addFiles ({ folder, root.getChildFile ("book/ch2.wav").getFullPathName() });
        EXPECT_EQ (names(), juce::StringArray ("ch2.wav", "ch10.wav"));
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

        const auto plain = corner();
        editor.fileDragEnter ({ root.getFullPathName() }, 10, 10);
        EXPECT_NE (corner(), plain);
        editor.fileDragExit ({ root.getFullPathName() });
        EXPECT_EQ (corner(), plain);

        editor.fileDragEnter ({ root.getFullPathName() }, 10, 10);
        editor.filesDropped ({ root.getChildFile ("cover.jpg").getFullPathName() }, 10, 10);
        EXPECT_EQ (corner(), plain);
    }
} // namespace
} // namespace tolva::test
