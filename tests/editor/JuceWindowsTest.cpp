// JUCE's own windows around the editor (its file chooser where the desktop offers no
// native one), drawn by JUCE's default look once the editor's palette is in use. The
// question that chooser asks before it overwrites a file is a window of its own, which
// these tests, needing no display, never open: the gallery shows it.
#include "editor/Palette.h"
#include "toolkit/Fonts.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    /** A row of JUCE's file list as it paints it. */
    juce::Image paintRow (juce::Component& row)
    {
        return render (row.getWidth(), row.getHeight(), [&] (juce::Graphics& g) { row.paintEntireComponent (g, false); });
    }

    // "第.wav" and "章.wav": with a face that lacks them, both are the same missing-glyph
    // box, and their rows the same pixels; drawn as themselves, they differ.
    TEST (JuceWindows, TheFileChoosersListDrawsNamesInOtherScriptsWithTheEmbeddedFacesAndTheirFallback)
    {
        Tolva::useColours (true);

        // JUCE's windows ask for its default font, plain or bold (titles); bold is the
        // toolkit's heaviest weight.
        const std::pair<juce::Font, dacu::fonts::Weight> defaults[] = { { juce::Font (14.0f), dacu::fonts::regular },
                                                                        { juce::Font (18.0f, juce::Font::bold), dacu::fonts::semiBold } };

        for (const auto& [font, weight] : defaults)
        {
            const auto face = font.getTypefacePtr();
            EXPECT_EQ (face, dacu::fonts::sansTypeface (weight)) << font.getTypefaceStyle() << " is drawn with " << face->getName() << " " << face->getStyle();
        }

        const auto folder = juce::File ("~/Scripts");
        ASSERT_TRUE (folder.createDirectory());
        const juce::String names[] = { utf8 ("\xe7\xac\xac.wav"), utf8 ("\xe7\xab\xa0.wav") };

        for (const auto& name : names)
        {
            const auto file = folder.getChildFile (name);
            ASSERT_TRUE (file.replaceWithText ("RIFF"));
            file.setLastModificationTime (juce::Time (2024, 4, 14, 9, 30));
        }

        // As JUCE's chooser lists a folder: read on a thread, shown from the message loop.
        const juce::WildcardFileFilter filter ("*.wav", "*", {});
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                            folder, &filter, nullptr);
        browser.setBounds (0, 0, 600, 400);
        auto* list = dynamic_cast<juce::ListBox*> (browser.getDisplayComponent());
        ASSERT_NE (list, nullptr);
        ASSERT_TRUE (runMessagesUntil (5000, [&] { return list->getComponentForRowNumber (1) != nullptr && list->getModel()->getNumRows() == 2; }));
        runMessagesUntil (50);

        const auto first = paintRow (*list->getComponentForRowNumber (0));
        const auto second = paintRow (*list->getComponentForRowNumber (1));
        EXPECT_FALSE (opaqueBounds (first).isEmpty());
        EXPECT_FALSE (samePixels (first, second)) << "both names are drawn as the same missing-glyph boxes";

        folder.deleteRecursively();
    }
} // namespace
} // namespace TolvaTest
