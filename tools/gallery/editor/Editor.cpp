// The whole editor in canned states, at its design size in both themes and at the
// smallest and a large zoom, and the editor look's menus.
#include "Pages.h"

#include "editor/Palette.h"
#include "tests/editor/CannedEditors.h"

namespace
{
using TolvaTest::Canned;
using TolvaTest::CannedEditor;

// Draws the painted image unscaled at the top-left; each page is sized to match what it holds.
void drawImage (juce::Graphics& g, const juce::Image& image)
{
    g.drawImageAt (image, 0, 0);
}

// One page per canned state and theme at the design size, then four zoomed pages of the
// failing-export state. It returns true so it can start the chain that registers this file's
// pages.
bool addEditorPages()
{
    for (const auto& [state, name] : TolvaTest::cannedStates)
    {
        // Theme 0 is dark and 1 is light, the values paintEditor and setTheme take.
        for (const auto& [theme, themeName] : { std::pair { 0, "dark" }, std::pair { 1, "light" } })
        {
            TolvaGallery::add ({ juce::String ("editor-") + name + "-" + themeName, TolvaEditor::designWidth, TolvaEditor::designHeight,
                                 [state = state, theme = theme] (juce::Graphics& g) {
                                     // A new canned editor is built on every paint, so a page
                                     // depends only on its own state and theme.
                                     CannedEditor canned (state);
                                     drawImage (g, canned.paintEditor (theme));
                                 } });
        }
    }

    // The window scales the design: the smallest zoom and a large one, in both themes.
    for (const auto& [zoom, percent] : { std::pair { 0.6, 60 }, std::pair { 1.5, 150 } })
    {
        for (const auto& [theme, themeName] : { std::pair { 0, "dark" }, std::pair { 1, "light" } })
        {
            // The page size is the design size times the zoom, rounded; if the design were 950
            // wide, 1.5 would give 1425.
            TolvaGallery::add ({ juce::String ("editor-zoom-") + juce::String (percent) + "-" + themeName,
                                 juce::roundToInt (TolvaEditor::designWidth * zoom), juce::roundToInt (TolvaEditor::designHeight * zoom),
                                 [zoom = zoom, theme = theme] (juce::Graphics& g) {
                                     CannedEditor canned (Canned::failingExport);
                                     drawImage (g, canned.paintWindow (zoom, theme));
                                 } });
        }
    }

    return true;
}

// The Appearance and size menus as the editor's look draws them: the section header,
// ticked, highlighted and disabled items.
void paintMenus (juce::Graphics& g, int theme)
{
    // The theme is set through the canned access before the look is fetched, so the menus are
    // drawn in that theme.
    CannedEditor canned (Canned::noReading);
    canned.access().setTheme (theme);
    auto& look = canned.editor().getLookAndFeel();

    g.fillAll (Tolva::colours::window);

    // The item tuples hold the text, active, highlighted and ticked flags, in the order they are
    // unpacked below.
    const auto menu = [&] (int x, int width, const std::vector<std::tuple<juce::String, bool, bool, bool>>& items, const juce::String& header) {
        constexpr int itemHeight = 24;
        // The Appearance menu has three items and a header, so 4 × 24 + 8 = 104; the size menu has
        // five items and no header, so 128, and 16 + 128 fits the 170-high page.
        const auto height = itemHeight * ((int) items.size() + (header.isNotEmpty() ? 1 : 0)) + 8;

        // Restoring the origin and clip after each menu keeps the second menu from being offset or
        // clipped by the first.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, 16);
        g.reduceClipRegion (0, 0, width, height); // a menu fills its whole window
        look.drawPopupMenuBackground (g, width, height);

        // The 4 px inset at the top is half of the 8 added to the height, which leaves 4 px below
        // the last item as well.
        auto y = 4;
        if (header.isNotEmpty())
        {
            look.drawPopupMenuSectionHeader (g, { 0, y, width, itemHeight }, header);
            y += itemHeight;
        }

        for (const auto& [text, active, highlighted, ticked] : items)
        {
            // The first false is for a separator and the one after ticked is for a submenu; there
            // is no shortcut text, icon or text colour.
            look.drawPopupMenuItem (g, { 0, y, width, itemHeight }, false, active, highlighted, ticked, false, text, {}, nullptr, nullptr);
            y += itemHeight;
        }
    };

    // The current theme's entry is ticked while Light is always highlighted, so the light page
    // shows one item both ticked and highlighted.
    menu (16, 150, { { "Dark", true, false, theme == 0 }, { "Light", true, true, theme == 1 }, { "System", true, false, false } }, "Appearance");
    // The 175% item and the hint line are inactive. At x 190 and 220 wide, the menu ends at 410,
    // inside the 430-wide page.
    menu (190, 220, { { "85%", true, false, false }, { "100%", true, false, true }, { "115%", true, true, false }, { "175%", false, false, false }, { juce::String ("Bigger or smaller: Ctrl + and Ctrl ") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")), false, false, false } },
          {});
}

const bool added = addEditorPages()
                   && TolvaGallery::add ({ "editor-menus-dark", 430, 170, [] (juce::Graphics& g) { paintMenus (g, 0); } })
                   && TolvaGallery::add ({ "editor-menus-light", 430, 170, [] (juce::Graphics& g) { paintMenus (g, 1); } });
} // namespace
