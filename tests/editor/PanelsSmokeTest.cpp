// Every panel painted in both themes with a book in every state, at the design size and
// at sizes where their geometry runs out of room; built once more under
// UndefinedBehaviorSanitizer (tolva_ubsan_tests).
#include "editor/Palette.h"
#include "editor/panels/AboutPanel.h"
#include "editor/panels/ExportPanel.h"
#include "editor/panels/FilesPanel.h"
#include "style/Style.h"

#include "PanelTestSupport.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    using namespace panels;

    // The design size, a smaller size, and 1×1, where the panels' geometry has no room left.
    const std::pair<int, int> sizes[] = { { TolvaEditor::designWidth, TolvaEditor::designHeight }, { 300, 200 }, { 1, 1 } };

    // Sets the bounds before painting, so each size goes through the panel's own layout before it
    // is drawn.
    juce::Image paintAt (juce::Component& panel, int width, int height)
    {
        panel.setBounds (0, 0, width, height);
        return render (width, height, [&] (juce::Graphics& g) { panel.paintEntireComponent (g, false); });
    }

    TEST (PanelsSmoke, EveryPanelPaintsInBothThemes)
    {
        Desktop desktop;
        // Installed for the whole test, so the panels' clock, clipboard, URL and chooser calls go
        // to the recording desktop.
        const EditorEnvironment::Scoped scoped { desktop.environment() };
        quarn::style::refined = true;

        for (const auto dark : { true, false })
        {
            Tolva::useColours (dark);

            for (const auto& [width, height] : sizes)
            {
                TolvaEditor::Look look;
                TolvaEditor::FilesPanel files;
                files.setLookAndFeel (&look);
                // The mixed book with the second file selected and row 3 hovered.
                files.setFiles (mixedBook(), 1);
                files.rows.hovered = 3;
                const auto image = paintAt (files, width, height);
                // The look is detached once the image is taken; the image is kept for the check at
                // the design size.
                files.setLookAndFeel (nullptr);

                TolvaEditor::FilesPanel empty;
                paintAt (empty, width, height);

                // No facts, a variable-rate 48 kHz MP3, and an m4b file.
                for (const auto& facts : { std::optional<Tolva::FileFacts> {}, std::optional (mp3Facts (48000.0f, 128, false)),
                                           std::optional (Tolva::FileFacts { Tolva::FileFacts::m4b, "Book.m4b", 44100.0f, 1 }) })
                {
                    TolvaEditor::ExportPanel rules;
                    rules.reading = goodReading (48000.0f);
                    rules.facts = facts;
                    paintAt (rules, width, height);
                }

                for (const auto isApp : { false, true })
                {
                    TolvaEditor::AboutPanel about;
                    about.isApp = isApp;
                    about.overLink = true;
                    paintAt (about, width, height);
                }

                if (width == TolvaEditor::designWidth)
                {
                    // At the design size, the middle pixel of the files panel is expected to be in
                    // the frame colour.
                    EXPECT_EQ (image.getPixelAt (width / 2, height / 2).getARGB(), Tolva::colours::frame.getARGB()) << "the card's middle";
                }
            }
        }
    }
} // namespace
} // namespace TolvaTest
