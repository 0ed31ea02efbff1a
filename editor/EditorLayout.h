#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where every part of the main component goes, in design units, as functions of the
    editor's bounds: TolvaEditor::resized and layoutStatus only apply what these return,
    and the painting reads the same areas from the editor. */
namespace Tolva
{

/** The areas of the window and the bounds of the children that resized places. */
struct EditorLayout
{
    // The window's bands: the header along the top, the footer (help strip and zoom
    // button) along the bottom, the body between them; the content lies inside the body.
    static constexpr int headerHeight = 58;
    static constexpr int headerInset = 20; // from the left and right edges
    static constexpr int footerHeight = 34;
    static constexpr int footerInset = 22;
    static constexpr int bodyInset = 12;
    static constexpr int contentInset = 12; // inside the body, on every side

    // The content, from the top: the status row, the upper block (level map, cards and
    // room tone, with the output meter on the right in the plugin), the advice.
    static constexpr int statusHeight = 46;
    static constexpr int gap = 12;
    static constexpr int upperHeight = 344;
    static constexpr int meterWidth = 96;
    static constexpr int mapHeight = 120;
    static constexpr int cardsHeight = 148;

    // Children placed relative to the areas.
    static constexpr int switchWidth = 140, switchHeight = 26;
    static constexpr int switchRight = 158; // from the advice area's right edge to the switch's left
    static constexpr int switchTop = 16;
    static constexpr int adviceSide = 18, adviceTop = 52, adviceBottom = 16; // the advice list inside its area
    static constexpr int roundButton = 24;                                   // About and Appearance, square
    static constexpr int roundButtonStep = 34;
    static constexpr int sizeButtonWidth = 64, sizeButtonHeight = 26;
    static constexpr int stripHeight = 26;
    static constexpr int stripOutset = 6;        // the help strip starts left of the footer: its button's ring lines up with the body
    static constexpr int stripToSizeButton = 10; // between the help strip and the zoom button
    static constexpr int exportSettingsWidth = 136, exportSettingsHeight = 28;
    static constexpr int exportSettingsGap = 12; // between it and the Appearance button

    juce::Rectangle<int> header, footer, body, content;
    juce::Rectangle<int> status, map, cards, tone, meter, advice; // meter is empty in the app
    juce::Rectangle<int> oxbelSwitch, adviceView, about, view, sizeButton, infoStrip, exportSettings;
    juce::Rectangle<int> levelSpot, peaksSpot, noiseSpot; // help hot-spots over the three cards; the room tone's is `tone`

    static EditorLayout of (juce::Rectangle<int> bounds, bool isApp);
};

/** The status row: Clear on the right, the three view tabs (plugin only) and the file
    arrows on the left, "All files" beside Clear; and what of it shows in a state. */
struct StatusLayout
{
    static constexpr int sideInset = 14;
    static constexpr int clearWidth = 62, buttonHeight = 26;
    static constexpr int leftGap = 20;
    static constexpr int tabsWidth = 300, tabsHeight = 28;             // plugin only: zero wide in the app
    static constexpr int exportTabWidth = 110, playbackTabWidth = 100; // the Files tab takes the rest
    static constexpr int tabInset = 2;
    static constexpr int arrowsGap = 12; // after the tabs, plugin only
    static constexpr int arrowSize = 28;
    static constexpr int allFilesGap = 6, allFilesWidth = 86;

    juce::Rectangle<int> clear;
    juce::Rectangle<int> exportTabArea, playbackTabArea, filesTabArea; // the tabs' slots
    juce::Rectangle<int> exportTab, playbackTab, filesTab;             // the tab buttons
    juce::Rectangle<int> previous, next, allFiles;

    bool arrowsVisible = false; // the files view with at least two files
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool allFilesVisible = false; // the files view
    juce::String allFilesText;    // "Add files..." with no file yet, else "All files"

    static StatusLayout of (juce::Rectangle<int> statusArea, bool isApp, bool filesMode, int fileIndex, int fileCount);
};

} // namespace Tolva
