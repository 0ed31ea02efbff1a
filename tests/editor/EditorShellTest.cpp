// The editor built around a real processor: its first view, the theme shared by every
// editor of the process, the sibling-plugin switch, and what its timer does with the
// processor's records, the output meter and the file batch.
#include "editor/EditorEnvironment.h"
#include "editor/Palette.h"
#include "editor/Theme.h"
#include "editor/TolvaEditor.h"
#include "editor/Version.h"
#include "editor/panels/FilesPanel.h"
#include "processor/TolvaProcessor.h"
#include "toolkit/Settings.h"

#include "TolvaEditorTestAccess.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using Tolva::Reading;

    // Appended into the expected help texts below wherever they hold this sign, so each comparison
    // matches the editor's text character for character.
    const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

    // Builds a finished record of the given kind and pass number with a fixed RMS; finishedAt is
    // 1000 plus the pass, so each pass number gets its own finish stamp.
    Tolva::Pass record (int kind, int pass, float seconds)
    {
        Tolva::Pass p;
        p.reading.kind = kind;
        p.reading.pass = pass;
        p.reading.seconds = seconds;
        p.reading.finished = true;
        p.reading.rms = -20.0f;
        p.finishedAt = 1000 + pass;
        // Each call makes a new History, so no two records share a map pointer; the level-map test
        // relies on this when it compares maps by pointer.
        p.map = std::make_shared<Tolva::History>();
        return p;
    }

    // The theme test reads this file's modification time to tell whether choosing a theme wrote to
    // disk.
    juce::File windowSettings()
    {
        return settingsFolder().getChildFile ("Window.settings");
    }

    /** A plugin instance with a clock and a desktop the test drives. */
    class EditorTest : public ::testing::Test
    {
    protected:
        // Replaces the clocks and the dark-mode query with lambdas that read this fixture's
        // fields. A test moves time by changing clockMs and turns the desktop dark or light by
        // changing desktopDark. The replacement is held in environment, which is declared before
        // processor and so outlives it.
        EditorTest()
        {
            auto e = EditorEnvironment::system();
            e.millisecondCounterHiRes = [this] { return clockMs; };
            // The 32-bit counter is the same clock truncated, so both views of time move together;
            // the meter test compares lastBlockMs against it.
            e.millisecondCounter = [this] { return (juce::uint32) clockMs; };
            e.isDarkModeActive = [this] { return desktopDark; };
            environment = std::make_unique<EditorEnvironment::Scoped> (std::move (e));
        }

        ~EditorTest() override
        {
            // The theme is the process's: leave it as a fresh process finds it.
            dacu::settings::saveText ("Tolva", "theme", "dark");
            // Resetting the stored word alone is not enough: choosing a theme changes currentTheme
            // and the colour set in memory, and these globals outlive each editor.
            Tolva::currentTheme = 0;
            Tolva::useColours (true);
        }

        // Each call makes a new editor on the same processor, so a test can hold several at once
        // or reopen one after changing the processor's records.
        std::unique_ptr<TolvaEditor> open()
        {
            return std::make_unique<TolvaEditor> (processor);
        }

        // A fixed start that the tests advance by hand, for example by 10 and then 25 ms in the
        // repaint test.
        double clockMs = 100000.0;
        bool desktopDark = false;
        std::unique_ptr<EditorEnvironment::Scoped> environment;
        // Declared last, so it is destroyed first, before the environment whose clocks its editors
        // read.
        TolvaProcessor processor;
    };

    //==============================================================================
    TEST_F (EditorTest, ANewEditorOpensOnTheLastExportElseOnTheKindOfTheLastPass)
    {
        // With only a playback on file and lastKind saying playback, the editor opens on the
        // playback tab. Once an export is also on file, the export wins even though lastKind still
        // says playback.
        processor.lastKind = Reading::playback;
        processor.lastPlayback = record (Reading::playback, 1, 20.0f);

        {
            auto editor = open();
            TolvaEditorTestAccess access (*editor);
            EXPECT_EQ (access.kindShown(), Reading::playback);
            EXPECT_TRUE (access.playbackTab().getToggleState());
            EXPECT_FALSE (access.exportTab().getToggleState());
            // Clear is enabled because a record is on file to clear.
            EXPECT_TRUE (access.clear().isEnabled());
        }

        processor.lastExport = record (Reading::complete, 2, 600.0f);
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        EXPECT_EQ (access.kindShown(), Reading::complete);
        EXPECT_TRUE (access.exportTab().getToggleState());
        // Opening on the export shows the record view, not the files list, so the All files button
        // stays hidden.
        EXPECT_FALSE (access.filesMode());
        EXPECT_FALSE (access.allFiles().isVisible());
        EXPECT_FALSE (editor->getWantsKeyboardFocus()) << "in a host the keys belong to the host";
    }

    TEST_F (EditorTest, APassAlreadyRunningWhenTheEditorOpensDoesNotSwitchTheView)
    {
        // Pass 2 is already live when the editor opens. The editor takes it as seen at
        // construction (seenPass 2), so the first tick does not treat it as new and the playback
        // view stays.
        processor.lastPlayback = record (Reading::playback, 1, 20.0f);
        processor.lastKind = Reading::playback;
        processor.current = record (Reading::complete, 2, 30.0f);
        processor.isLive = true;

        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        EXPECT_EQ (access.seenPass(), 2);
        access.tick();
        EXPECT_EQ (access.kindShown(), Reading::playback);
    }

    //==============================================================================
    TEST_F (EditorTest, ANewPassTakesTheWindowOnceItRanHalfASecondAndAPlaybackNotFromAHeldExport)
    {
        processor.lastPlayback = record (Reading::playback, 1, 20.0f);
        processor.lastKind = Reading::playback;
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        access.tick();
        ASSERT_EQ (access.kindShown(), Reading::playback);

        // An export starts: too short yet, it waits (and pulses on its tab).
        processor.current = record (Reading::complete, 2, 0.4f);
        // An unfinished pass at 0.4 s is under the half-second threshold. seenPass stays 0, but
        // the change count is still taken in.
        processor.current.reading.finished = false;
        processor.isLive = true;
        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.kindShown(), Reading::playback);
        EXPECT_EQ (access.seenPass(), 0);
        EXPECT_EQ (access.seenChanges(), processor.changes);

        // At 0.6 s the pass crosses half a second: on the next change it takes the window and
        // becomes the seen pass.
        processor.current.reading.seconds = 0.6f;
        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.kindShown(), Reading::complete);
        EXPECT_EQ (access.seenPass(), 2);

        // It is filed; a playback follows, and does not take the window from it.
        processor.lastExport = processor.current;
        processor.isLive = false;
        // Pass 3 is a playback while lastExport holds an export. seenPass still moves to 3, but
        // kindShown stays on the export.
        processor.current = record (Reading::playback, 3, 5.0f);
        processor.isLive = true;
        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.kindShown(), Reading::complete);
        EXPECT_EQ (access.seenPass(), 3);
    }

    TEST_F (EditorTest, TheChangeCounterIsSeenAcrossItsWrap)
    {
        // This is two below the uint32 maximum. The first increment reaches 0xFFFFFFFF and the
        // second wraps to 0, and the editor must see each step as a change.
        processor.changes = 0xFFFFFFFEu; // what a long session's counter may hold
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        access.tick();
        // The first tick builds the structure even with no records (a non-empty structKey), and
        // Clear is off because nothing is on file.
        EXPECT_FALSE (access.structKey().isEmpty());
        EXPECT_FALSE (access.clear().isEnabled());

        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.seenChanges(), 0xFFFFFFFFu);

        processor.lastExport = record (Reading::complete, 4, 60.0f);
        ++processor.changes; // wraps to 0
        access.tick();
        EXPECT_EQ (access.seenChanges(), 0u);
        // Clear turning on shows that the tick at count 0 was taken as a change against the seen
        // 0xFFFFFFFF.
        EXPECT_TRUE (access.clear().isEnabled());
    }

    TEST_F (EditorTest, ChangedValuesRepaintAtMostEveryThirtyMilliseconds)
    {
        processor.lastExport = record (Reading::complete, 2, 600.0f);
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        access.tick(); // the first snapshot: everything
        EXPECT_FALSE (access.structDirty());

        // A value-only change (rms) 10 ms after the first repaint is held back, because fewer than
        // 30 ms have passed.
        clockMs += 10.0;
        processor.lastExport.reading.rms = -19.0f;
        ++processor.changes;
        access.tick();
        EXPECT_TRUE (access.valuesDirty()) << "10 ms after the last repaint, the values wait";

        // Now 35 ms have passed since the last repaint, which is over 30, so the held values are
        // painted without any further change.
        clockMs += 25.0;
        access.tick();
        EXPECT_FALSE (access.valuesDirty()) << "35 ms after, they are repainted";

        // A new record is structure: at once, whatever the clock.
        processor.lastExport = record (Reading::complete, 3, 600.0f);
        ++processor.changes;
        access.tick();
        EXPECT_FALSE (access.structDirty());
        EXPECT_FALSE (access.valuesDirty());
    }

    TEST_F (EditorTest, TheLevelMapKeepsTheTabsRecordWhileAPassIsMeasured)
    {
        processor.lastExport = record (Reading::complete, 2, 600.0f);
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        // With no live pass, the map draws the export tab's own record. measuringSeconds of -1
        // means nothing is being measured.
        EXPECT_EQ (access.map().map, processor.lastExport.map);
        EXPECT_EQ (access.map().measuringSeconds, -1);
        EXPECT_TRUE (access.map().exportTab);

        // During a live export at 12.7 s, the map keeps the filed export's map and shows the
        // running time as 12 whole seconds (truncated, not rounded).
        processor.current = record (Reading::complete, 3, 12.7f);
        processor.isLive = true;
        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.map().map, processor.lastExport.map);
        EXPECT_EQ (access.map().measuringSeconds, 12);

        // The same record again leaves the cached drawing alone.
        access.map().mapImage = juce::Image (juce::Image::ARGB, 4, 4, true);
        editor->updateMap();
        EXPECT_TRUE (access.map().mapImage.isValid());

        // Filing the pass gives lastExport the new map pointer. The map switches to it, stops
        // measuring, and drops the cached image.
        processor.isLive = false;
        processor.lastExport = processor.current;
        ++processor.changes;
        access.tick();
        EXPECT_EQ (access.map().map, processor.current.map);
        EXPECT_EQ (access.map().measuringSeconds, -1);
        EXPECT_FALSE (access.map().mapImage.isValid()) << "a new map is drawn afresh";
    }

    //==============================================================================
    TEST_F (EditorTest, TheOutputMeterTakesNewValuesOnlyWhenWhatItShowsChanges)
    {
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        auto& meter = access.meter();

        // Both channels get the same levels, so the checks below need only channel 0.
        for (int c = 0; c < 2; ++c)
        {
            processor.outputRmsDb[c] = -20.4f;
            processor.outputHoldDb[c] = -8.0f;
            processor.outputPeakDb[c] = -3.0f;
        }

        // A block 10 ms ago counts as recent, so the meter turns active.
        processor.lastBlockMs = (juce::uint32) clockMs - 10;
        access.tick();
        EXPECT_TRUE (meter.active);
        EXPECT_FLOAT_EQ (meter.rmsDb[0], -20.4f);

        // -20.3 lights the same LEDs as -20.4, so the meter keeps the old value. -19.4 moves a LED
        // and is taken.
        processor.outputRmsDb[0] = -20.3f; // the same 40 LEDs
        access.tick();
        EXPECT_FLOAT_EQ (meter.rmsDb[0], -20.4f);

        processor.outputRmsDb[0] = -19.4f;
        access.tick();
        EXPECT_FLOAT_EQ (meter.rmsDb[0], -19.4f);

        // With no block for 400 ms, the meter goes inactive.
        clockMs += 400.0; // no block for 400 ms
        access.tick();
        EXPECT_FALSE (meter.active);

        // The reset button reaches the processor only as the atomic flag resetPeaks, which is read
        // here with load().
        meter.onReset();
        EXPECT_TRUE (processor.resetPeaks.load());
    }

    //==============================================================================
    TEST_F (EditorTest, TheEditorFollowsTheBatchAndClearEmptiesItAtOnce)
    {
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        access.tick();

        // Files the batch cannot read: they fail at once.
        access.showFiles ({}, 0); // the files view, as the Files tab shows it
        // A fresh name in the temp folder, so the two children under it are not there to read.
        const auto folder = juce::File::createTempFile ("-missing");
        // The files are added as b then a; the first entry later reads a.wav, so the entries come
        // back ordered by name.
        processor.batch.add ({ folder.getChildFile ("b.wav").getFullPathName(), folder.getChildFile ("a.wav").getFullPathName() });

        // The failures arrive later, so messages are pumped and the editor ticked for up to 20 s
        // until both entries report failed.
        runMessagesUntil (20000, [&] {
            access.tick();
            const auto& e = access.entries();
            return e.size() == 2 && e[0].state == Tolva::FileBatch::failed && e[1].state == Tolva::FileBatch::failed;
        });

        ASSERT_EQ (access.entries().size(), 2u);
        EXPECT_EQ (access.entries()[0].file.getFileName(), "a.wav");
        EXPECT_TRUE (access.clear().isEnabled());
        EXPECT_TRUE (access.previous().isVisible());
        // With entries present the button reads All files; after Clear it goes back to Add
        // files...
        EXPECT_EQ (access.allFiles().getButtonText(), "All files");

        // Next stops at the last index rather than wrapping round to 0.
        access.next().onClick();
        EXPECT_EQ (access.fileIndex(), 1);
        access.next().onClick();
        EXPECT_EQ (access.fileIndex(), 1) << "the last file stays selected";

        // Clear's click handler empties the entries, resets the index and updates the buttons
        // itself, with no tick needed.
        access.clear().onClick();
        EXPECT_TRUE (access.entries().empty()) << "without waiting for the next tick";
        EXPECT_EQ (access.fileIndex(), 0);
        EXPECT_FALSE (access.clear().isEnabled());
        EXPECT_EQ (access.allFiles().getButtonText(), "Add files...");
    }

    TEST_F (EditorTest, ClearInALiveViewForgetsTheRecords)
    {
        processor.lastExport = record (Reading::complete, 2, 600.0f);
        processor.lastPlayback = record (Reading::playback, 1, 20.0f);
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        access.tick();
        ASSERT_TRUE (access.clear().isEnabled());

        // In the record view, Clear resets the processor's records at once (kind none). The button
        // itself turns off only at the next tick.
        access.clear().onClick();
        EXPECT_EQ (processor.lastExport.reading.kind, Reading::none);
        access.tick();
        EXPECT_FALSE (access.clear().isEnabled());
    }

    //==============================================================================
    TEST_F (EditorTest, AThemeChosenInOneEditorReachesTheOthersOnTheirNextTickAndIsStoredOnce)
    {
        auto first = open();
        auto second = open();
        TolvaEditorTestAccess a (*first), b (*second);
        a.tick();
        b.tick();

        // Choosing a theme switches the process colours at once, stores the word light, and gives
        // the settings file a nonzero modification time.
        a.chooseTheme (Tolva::theme::lightTheme);
        EXPECT_FALSE (Tolva::colours::dark);
        EXPECT_EQ (dacu::settings::textFor ("Tolva", "theme", {}), "light");
        const auto written = dacu::settings::modificationTime (windowSettings());
        EXPECT_NE (written, 0);

        // The second editor keeps its old theme until its tick compares its own stamp with the
        // global themeChanges.
        EXPECT_EQ (b.theme(), Tolva::theme::darkTheme);
        b.tick();
        EXPECT_EQ (b.theme(), Tolva::theme::lightTheme);
        EXPECT_EQ (b.themeStamp(), Tolva::themeChanges);
        // The second editor's own buttons get their arc colours for the new theme during that
        // tick.
        EXPECT_EQ (b.clear().getProperties()["dacuArcColour"], juce::var ((juce::int64) 0xFF17181B));
        EXPECT_EQ (b.exportTab().getProperties()["dacuArcColour"], juce::var ((juce::int64) 0xFF0F766E));

        // The same choice again re-applies it everywhere but writes nothing.
        juce::Thread::sleep (20);
        // The sleep lets a rewrite show as a new modification time. Choosing the same theme still
        // moves the stamp by one, so the others re-apply it, but the file time stays the same.
        const auto stamp = Tolva::themeChanges;
        b.chooseTheme (Tolva::theme::lightTheme);
        EXPECT_EQ (Tolva::themeChanges, stamp + 1);
        EXPECT_EQ (dacu::settings::modificationTime (windowSettings()), written);
    }

    TEST_F (EditorTest, AnEditorFollowingTheSystemTurnsWithTheDesktopUntilAThemeIsChosen)
    {
        // With the word auto, the editor follows desktopDark: dark when it opens, light after
        // darkModeChanged.
        dacu::settings::saveText ("Tolva", "theme", "auto");
        desktopDark = true;
        auto follower = open();
        TolvaEditorTestAccess f (*follower);
        EXPECT_EQ (f.theme(), Tolva::theme::systemTheme);
        EXPECT_TRUE (Tolva::colours::dark);

        desktopDark = false;
        f.darkModeChanged();
        EXPECT_FALSE (Tolva::colours::dark);
        EXPECT_EQ (Tolva::colours::text, juce::Colour (0xFF17181B));

        // Dark chosen in another editor: the follower takes it and stops following.
        auto other = open();
        TolvaEditorTestAccess o (*other);
        o.chooseTheme (Tolva::theme::darkTheme);
        f.tick();
        EXPECT_EQ (f.theme(), Tolva::theme::darkTheme);

        // After taking an explicit dark choice, the follower ignores the desktop turning light.
        desktopDark = false;
        f.darkModeChanged();
        EXPECT_TRUE (Tolva::colours::dark);
    }

    TEST_F (EditorTest, AThemeChosenWhileTheFilesPanelIsOpenRecoloursItsButtonsAndItsScrollBar)
    {
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        editor->addFiles ({ "/nonexistent/a.mp3" });
        editor->showFileList (true);

        // The panel is found by type among the editor's children; if more than one matched, the
        // last would win.
        TolvaEditor::FilesPanel* panel = nullptr;
        for (auto* child : editor->getChildren())
            if (auto* p = dynamic_cast<TolvaEditor::FilesPanel*> (child))
                panel = p;

        ASSERT_NE (panel, nullptr);
        access.chooseTheme (Tolva::theme::lightTheme);

        // Each of the panel's four buttons gets the same arc colour as the editor's Clear in the
        // light theme.
        for (auto* button : { &panel->copyButton, &panel->saveButton, &panel->addButton, &panel->clearButton })
            EXPECT_EQ (button->getProperties()["dacuArcColour"], juce::var ((juce::int64) 0xFF17181B)) << button->getButtonText();

        // The muted text of the light theme, half covered, on both scroll bars.
        const juce::Colour thumb (0x804A4D55);
        EXPECT_EQ (panel->viewport.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), thumb);
        auto& advice = dynamic_cast<juce::Viewport&> (access.adviceView());
        EXPECT_EQ (advice.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), thumb);
    }

    // The app's title bar and JUCE's own file choosers are windows of their own, drawn by
    // JUCE's default look: they take the theme's colours, not its dark slate.
    TEST_F (EditorTest, TheWindowsAroundTheEditorTitleBarAndFileChoosersFollowTheTheme)
    {
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        // The default look is JUCE's global one, shared with windows outside the editor, so a
        // theme change must rewrite its colour scheme as well.
        auto& look = dynamic_cast<juce::LookAndFeel_V4&> (juce::LookAndFeel::getDefaultLookAndFeel());

        const auto titleBar = [&] { return look.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground); };
        const auto chooser = [&] { return look.findColour (juce::AlertWindow::backgroundColourId); };
        const auto text = [&] { return look.findColour (juce::DocumentWindow::textColourId); };

        // Each theme is paired with its frame colour, used by title bar and chooser backgrounds,
        // and its text colour. Running both themes in turn means leftover state from the first
        // cannot pass the second.
        for (const auto& [theme, frame, words] : { std::tuple (Tolva::theme::lightTheme, 0xFFEFEDE9u, 0xFF17181Bu),
                                                   std::tuple (Tolva::theme::darkTheme, 0xFF1E1F24u, 0xFFE8E8ECu) })
        {
            access.chooseTheme (theme);
            EXPECT_EQ (titleBar(), juce::Colour (frame)) << theme;
            EXPECT_EQ (chooser(), juce::Colour (frame)) << theme;
            EXPECT_EQ (text(), juce::Colour (words)) << theme;
            EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), Tolva::colours::window) << theme;
            EXPECT_EQ (look.findColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId), Tolva::colours::panel) << theme;
        }
    }

    TEST_F (EditorTest, OnlyTheExactWordsLightAndAutoLeaveTheDarkTheme)
    {
        // Matching is exact and case-sensitive: light gives 1, auto gives 2, and any other stored
        // word, Light and bright included, gives 0.
        for (const auto& [stored, expected] : { std::pair { "Light", 0 }, std::pair { "light", 1 }, std::pair { "auto", 2 },
                                                std::pair { "", 0 }, std::pair { "bright", 0 } })
        {
            dacu::settings::saveText ("Tolva", "theme", stored);
            auto editor = open();
            EXPECT_EQ (TolvaEditorTestAccess (*editor).theme(), expected) << stored;
        }
    }

    //==============================================================================
    TEST_F (EditorTest, TheSwitchDefaultsToWhetherTheSiblingPluginIsInstalledAndIsStoredAtEachClick)
    {
        // The editor looks for this bundle folder to decide whether the sibling plugin is
        // installed; creating it makes the sibling look installed.
        const auto bundle = juce::File ("~/.lv2/Oxbel.lv2");

        {
            auto editor = open();
            EXPECT_FALSE (TolvaEditorTestAccess (*editor).showOxbel()) << "not installed";
        }

        ASSERT_TRUE (bundle.createDirectory());
        auto editor = open();
        TolvaEditorTestAccess access (*editor);
        EXPECT_TRUE (access.showOxbel()) << "installed";
        EXPECT_TRUE (access.oxbelSwitch().getToggleState());

        // Messages are pumped for up to 1 s until the click's effect shows, then the stored flag
        // is checked.
        access.oxbelSwitch().triggerClick();
        runMessagesUntil (1000, [&] { return ! access.showOxbel(); });
        EXPECT_FALSE (access.showOxbel());
        EXPECT_FALSE (dacu::settings::flagFor ("Tolva", "showOxbel", true));

        // The stored choice wins over the probe from then on.
        auto later = open();
        EXPECT_FALSE (TolvaEditorTestAccess (*later).showOxbel());
        // The folder is removed so later tests find the sibling absent again.
        bundle.deleteRecursively();
    }

    TEST_F (EditorTest, TheHelpNamesTheCtrlKeyAndWritesMinusSignsAndThePluginsIdleTextSaysItOnlyListens)
    {
        auto editor = open();
        TolvaEditorTestAccess access (*editor);

        // Reads the help text a component carries as a property.
        const auto help = [] (juce::Component& c) { return c.getProperties()["dacuHelpDescription"].toString(); };

        EXPECT_EQ (help (access.sizeButton()), "Pick a size, or drag the window's corner. Ctrl + and Ctrl " + minus + " work too.");
        EXPECT_EQ (help (access.levelSpot()), "The chapter's RMS level. ACX wants " + minus + "23 to " + minus + "18 dB.");
        EXPECT_EQ (help (access.map()), "The level across the chapter. Click a red peak to copy its time.");
        EXPECT_EQ (access.view().getProperties()["dacuHelpName"].toString(), "Appearance");
        EXPECT_EQ (access.view().getTitle(), "Appearance and window size");
        EXPECT_EQ (access.infoStrip().idleText, "Put it last on your output. It only listens: your sound is never changed.");

        // The look picks a drawing form from the voiceStyle property: these buttons use listen,
        // and the Files tab uses segment.
        for (auto* button : { &access.clear(), &access.previous(), &access.exportSettings(), &access.sizeButton() })
            EXPECT_EQ (button->getProperties()["voiceStyle"].toString(), "listen") << button->getButtonText();

        EXPECT_EQ (access.filesTab().getProperties()["voiceStyle"].toString(), "segment");
        EXPECT_EQ (access.filesTab().getProperties()["dacuArcColour"], juce::var ((juce::int64) 0xFF2DD4BF));
    }

    TEST (Version, TheWindowsShowTheVersionThePluginIsBuiltAs)
    {
        // What the about panel shows is what the plugin tells its hosts: the project's version.
        EXPECT_STREQ (Tolva::version, JucePlugin_VersionString);
        // Requires digits and dots only, with at least two dots.
        EXPECT_TRUE (juce::String (Tolva::version).matchesWildcard ("*.*.*", false));
        EXPECT_TRUE (juce::String (Tolva::version).containsOnly ("0123456789."));
    }
} // namespace
} // namespace TolvaTest
