/*
 * Exercises the settings helpers against real files in the test home's settings folder. It checks
 * where the files go, and how stored zoom, flag and text values read back or fall back. It also
 * checks that saving writes only on a change and makes a deleted folder again, and that a file
 * JUCE's parser can't take is renamed aside and read as empty. storedIn reads files with
 * juce::parseXML so that the checks don't depend on the settings code's own reading. Tests share
 * one folder across the run, so each uses names of its own or deletes the folder first.
 */
#include "UiTestSupport.h"

#include "toolkit/InfoStrip.h"
#include "toolkit/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TolvaTest
{
namespace
{

    using namespace dacu;

    // The store settings::open ("Window") uses; the write test takes a file here as the sign that
    // a save reached disk.
    juce::File windowFile()
    {
        return TolvaTest::settingsFolder().getChildFile ("Window.settings");
    }

    // The keys a settings file holds, read by JUCE's own parser rather than ours.
    juce::StringPairArray storedIn (const juce::File& file)
    {
        // Stays empty when the file is missing or won't parse, so operator[] then gives an empty
        // string for every key.
        juce::StringPairArray values;

        if (const auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));

        return values;
    }

    TEST (Settings, LiveInTheMakersFolderOfTheUsersConfigurationFolder)
    {
        // Compared with HOME as read at run time, so the check follows whatever home the test run
        // sets.
        EXPECT_EQ (settings::userFolder(), juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile (".config"));
        EXPECT_EQ (settings::open ("Window")->getFile(), windowFile());
        // The key puts the setting first and the name after a dot, the form the write test then
        // finds in the file.
        EXPECT_EQ (settings::flagKey ("Tolva", "theme"), "theme.Tolva");
    }

    TEST (Settings, StoredZoomReadsAsANumberOrTheFallback)
    {
        // stored == nullptr means the case saves nothing, so zoomFor sees a missing key.
        struct Case
        {
            const char* stored; // nullptr: no key
            double fallback;
            double expected;
        };

        // Texts are stored through saveText: flagKey (name, "zoom") is "zoom." + name.
        const Case cases[] = {
            { nullptr, 0.8, 0.8 },
            { "1.25", 1.0, 1.25 },
            { "nan", 1.0, 1.0 }, // a window must never take its size from these
            { "inf", 1.0, 1.0 },
            { "-inf", 1.0, 1.0 },
            { "1e999", 1.0, 1.0 },
            { "abc", 1.0, 0.0 }, // not a number: 0, which the window limits to its smallest zoom
        };

        for (size_t i = 0; i < std::size (cases); ++i)
        {
            // Each case gets its own name (read0, read1, ...), so a text saved by one case can't
            // show through in a later case that saves nothing.
            const auto name = "read" + juce::String ((int) i);

            if (cases[i].stored != nullptr)
                settings::saveText (name, "zoom", cases[i].stored);

            // Exact comparison holds because every expected value is exact in binary; "1e999" is
            // beyond double range and is expected to read like the other non-finite texts, as the
            // fallback 1.0.
            EXPECT_EQ (settings::zoomFor (name, cases[i].fallback), cases[i].expected)
                << "stored " << (cases[i].stored != nullptr ? cases[i].stored : "nothing");
        }
    }

    TEST (Settings, FlagsAndTextsReadTheFallbackOnlyWhenMissing)
    {
        // Asked with both fallbacks, a missing flag shows it returns the fallback, not some stored
        // default.
        EXPECT_TRUE (settings::flagFor ("Missing", "showOxbel", true));
        EXPECT_FALSE (settings::flagFor ("Missing", "showOxbel", false));
        EXPECT_EQ (settings::textFor ("Missing", "theme", "dark"), "dark");

        // A stored false must win over a fallback of true, and the second text save must replace
        // the first.
        settings::saveFlag ("Present", "showOxbel", false);
        settings::saveText ("Present", "theme", "");
        settings::saveText ("Present", "theme", "light");
        EXPECT_FALSE (settings::flagFor ("Present", "showOxbel", true));
        EXPECT_EQ (settings::textFor ("Present", "theme", "dark"), "light");
    }

    // Each step runs with the whole settings folder deleted, as a user might while the
    // plugin runs: a step that writes must make folder and file again, and one that
    // must not write leaves them missing.
    TEST (Settings, WriteOnlyChangedValuesAndMakeTheFolderAgain)
    {
        // writes is whether the store's file should exist after run, since the folder is deleted
        // before each step.
        struct Step
        {
            const char* what;
            std::function<void()> run;
            bool writes;
        };

        // Order matters: each "same" step is unchanged only against the value its previous step
        // left in the process's store, which outlives the deleted file. One ulp above 1.25 still
        // counts as the same zoom, a first false flag still writes, and case alone makes a new
        // text.
        const Step steps[] = {
            { "a new zoom", [] { settings::saveZoom ("Tolva", 1.25); }, true },
            { "the same zoom", [] { settings::saveZoom ("Tolva", 1.25); }, false },
            { "a zoom within rounding", [] { settings::saveZoom ("Tolva", std::nextafter (1.25, 2.0)); }, false },
            { "another zoom", [] { settings::saveZoom ("Tolva", 0.9); }, true },
            { "-1 on a missing key", [] { settings::saveZoom ("Tolva app", -1.0); }, false },
            { "a zoom that is not a number", [] { settings::saveZoom ("Tolva app", std::nan ("")); }, false },
            { "false on a missing flag", [] { settings::saveFlag ("Tolva", "showOxbel", false); }, true },
            { "the same flag", [] { settings::saveFlag ("Tolva", "showOxbel", false); }, false },
            { "a text on a missing key", [] { settings::saveText ("Tolva", "theme", "dark"); }, true },
            { "the same text", [] { settings::saveText ("Tolva", "theme", "dark"); }, false },
            { "a text differing in case", [] { settings::saveText ("Tolva", "theme", "Dark"); }, true },
        };

        for (const auto& step : steps)
        {
            // Stops the test if the folder can't be removed, since the existence check after each
            // step would mean nothing.
            ASSERT_TRUE (TolvaTest::settingsFolder().deleteRecursively());
            step.run();
            EXPECT_EQ (windowFile().existsAsFile(), step.writes) << step.what;
        }

        // Every write saves the whole store, under the key names other products share.
        const auto stored = storedIn (windowFile());
        // The file written last holds values from earlier steps even though each step began with
        // no file, so every write saves the full store: 0.9, a false flag as "0", and the last
        // text.
        EXPECT_EQ (stored["zoom.Tolva"], "0.9");
        EXPECT_EQ (stored["showOxbel.Tolva"], "0");
        EXPECT_EQ (stored["theme.Tolva"], "Dark");
        EXPECT_FALSE (stored.containsKey ("zoom.Tolva app"));
    }

    // JUCE's XML parser never returns from some texts and reads past the end of others;
    // JUCE writes none of them. Such a file is kept under another name and reads as empty,
    // as any file JUCE can't make sense of does.
    TEST (Settings, AFileTheParserCannotTakeIsSetAsideAndReadsAsEmpty)
    {
        // A separate Probe store, so damaged files never touch the Window store the other tests
        // read.
        const auto folder = TolvaTest::settingsFolder();
        const auto file = folder.getChildFile ("Probe.settings");
        const auto damaged = folder.getChildFile ("Probe.settings.damaged");

        // Writes a byte-order mark, then each character as one 16-bit unit; it only fits
        // characters below 0x10000, and every text passed here is ASCII.
        const auto utf16 = [] (const char* text) {
            juce::MemoryOutputStream out;
            out.writeShort ((short) 0xfeff);

            for (auto c = juce::CharPointer_UTF8 (text); ! c.isEmpty(); ++c)
                out.writeShort ((short) *c);

            // Kept in std::string so the bytes, zeros included, reach the file unchanged.
            return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
        };

        struct Case
        {
            const char* what;
            std::string bytes;
            bool setAside;
        };

        // The character reference must be decoded for the value to read back as lightA, so a match
        // shows the file was parsed, not skipped.
        const std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"theme.Tolva\" val=\"light&#x41;\"/>\n</PROPERTIES>\n";

        // The binary case is built with an explicit length of 17 because it holds zero bytes that
        // would end a C string.
        const Case cases[] = {
            { "a processing instruction inside the root", "<PROPERTIES><?x?>a</PROPERTIES>", true },
            { "the same in UTF-16", utf16 ("<PROPERTIES><?x?>a</PROPERTIES>"), true },
            { "a byte the parser reads as '<' before '?'", "<PROPERTIES>\xbc?x?>a</PROPERTIES>", true },
            { "text that ends in a character reference", "<PROPERTIES><VALUE name=\"theme.Tolva\" val=\"&#x4", true },
            { "text that ends in a cut character", "<PROPERTIES>a\xf0", true },
            { "JUCE's binary form", std::string ("PROP\x01\0\0\0\x0bzoom.Tolva\x01"
                                                 "2",
                                                 17),
              true },
            { "a value written as XML", "<PROPERTIES><VALUE name=\"theme.Tolva\"><x>t<y><z/></y></x></VALUE></PROPERTIES>", true },
            { "a file as JUCE writes it", good, false },
            { "the same in UTF-16", utf16 (good.c_str()), false },
        };

        for (const auto& c : cases)
        {
            // Made again each time because a set-aside file leaves nothing under the store's own
            // name.
            folder.createDirectory();
            // Clears the previous case's copy so the check below sees only what this open did.
            damaged.deleteFile();
            ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

            // Opening is what tests the file and sets it aside.
            const auto opened = settings::open ("Probe");
            EXPECT_EQ (damaged.existsAsFile(), c.setAside) << c.what;
            // A set-aside file reads as empty, so the fallback dark comes back; the good files
            // give lightA.
            EXPECT_EQ (settings::textFor (*opened, "Tolva", "theme", "dark"), c.setAside ? "dark" : "lightA") << c.what;

            if (c.setAside)
            {
                juce::MemoryBlock kept;
                // The kept copy must match the written bytes exactly.
                EXPECT_TRUE (damaged.loadFileAsData (kept) && kept == juce::MemoryBlock (c.bytes.data(), c.bytes.size())) << c.what;
                // Nothing stays under the original name, so the next open starts from an empty
                // store.
                EXPECT_FALSE (file.exists()) << c.what;
            }
        }

        // Read again after another process wrote such a file: the same.
        const auto opened = settings::open ("Probe");
        // The loop's last case was a good file, so this open reads it.
        ASSERT_EQ (settings::textFor (*opened, "Tolva", "theme", "dark"), "lightA");
        ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><?x?>a</PROPERTIES>"));
        // The damaged copy was deleted before that last case, so its presence afterwards shows
        // reload itself set the new file aside.
        settings::reload (*opened);
        EXPECT_EQ (settings::textFor (*opened, "Tolva", "theme", "dark"), "dark");
        EXPECT_TRUE (damaged.existsAsFile());
    }

    TEST (Settings, HelpStripSwitchIsSavedAsInfoStripInItsOwnFile)
    {
        TolvaTest::settingsFolder().deleteRecursively();

        {
            // The block ends this holder before the file is read, so the check below sees what
            // toggling left on disk.
            const juce::SharedResourcePointer<detail::InfoSettings> shared;
            EXPECT_TRUE (shared->isVisible()) << "a missing file reads as on";
            shared->toggle();
            EXPECT_FALSE (shared->isVisible());
        }

        const auto stored = storedIn (TolvaTest::settingsFolder().getChildFile ("Settings.settings"));
        // The switch is stored under the plain key infoStrip, not in the flagKey form, and alone
        // in Settings.settings.
        EXPECT_EQ (stored.getAllKeys(), juce::StringArray ("infoStrip"));
        EXPECT_EQ (stored["infoStrip"], "0");
    }

} // namespace
} // namespace TolvaTest
