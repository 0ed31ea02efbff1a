/*
 * Lets tests reach a TolvaEditor's private members through a friend class. It offers calls that
 * drive the editor's timer and theme, references to the child components it lays out, and
 * read-only views of its state and layout rectangles. showFiles and setTheme write fields directly
 * and then call the editor's own layout and refresh steps, so the editor ends in the state its
 * timer would have reached.
 */
#pragma once

#include "editor/AdviceList.h"
#include "editor/ChapterMap.h"
#include "editor/OutputMeter.h"
#include "editor/TolvaEditor.h"
#include "processor/TolvaProcessor.h"

/** What the shell's tests (and the canned states of the gallery) read and drive inside a
    TolvaEditor: its timer, its theme, the children it placed and the state its timer
    decides on. The editor names this class its friend. */
class TolvaEditorTestAccess
{
public:
    // Holds only a reference, so the editor must outlive this object.
    explicit TolvaEditorTestAccess (TolvaEditor& e)
        : editor (e)
    {
    }

    // Driving.
    void tick() { editor.timerCallback(); }
    void chooseTheme (int choice) { editor.chooseTheme (choice); }
    void darkModeChanged() { editor.darkModeSettingChanged(); }

    /** Shows a theme in this editor alone, as if it had opened with it. */
    void setTheme (int choice)
    {
        editor.theme = choice;
        editor.applyTheme();
    }

    /** Shows these entries in the files view, as the timer would after a batch change. */
    void showFiles (std::vector<Tolva::FileBatch::Entry> entries, int fileIndex)
    {
        editor.entries = std::move (entries);
        editor.fileIndex = fileIndex;
        editor.seenBatchChanges = editor.processor.batch.changes.load(); // the timer keeps these
        editor.filesMode = true;
        // The tabs are toggled without notification so that no tab handlers run. Together the
        // three calls leave only the files tab down.
        editor.exportTab.setToggleState (false, juce::dontSendNotification);
        editor.playbackTab.setToggleState (false, juce::dontSendNotification);
        editor.filesTab.setToggleState (true, juce::dontSendNotification);
        // Clear is enabled only when there is something to clear, so an empty vector leaves it
        // disabled.
        editor.clear.setEnabled (! editor.entries.empty());
        editor.layoutStatus();
        editor.updateMap();
    }

    // Children.
    juce::TextButton& clear() { return editor.clear; }
    juce::TextButton& exportTab() { return editor.exportTab; }
    juce::TextButton& playbackTab() { return editor.playbackTab; }
    juce::TextButton& filesTab() { return editor.filesTab; }
    juce::TextButton& previous() { return editor.previous; }
    juce::TextButton& next() { return editor.next; }
    juce::TextButton& allFiles() { return editor.allFiles; }
    juce::TextButton& sizeButton() { return editor.sizeButton; }
    juce::TextButton& exportSettings() { return editor.exportSettings; }
    juce::Button& about() { return editor.about; }
    juce::Button& view() { return editor.view; }
    juce::Button& oxbelSwitch() { return editor.oxbelSwitch; }
    dacu::InfoStrip& infoStrip() { return editor.infoStrip; }
    juce::Component& adviceView() { return editor.adviceView; }
    juce::Component& levelSpot() { return editor.levelSpot; }
    juce::Component& peaksSpot() { return editor.peaksSpot; }
    juce::Component& noiseSpot() { return editor.noiseSpot; }
    juce::Component& toneSpot() { return editor.toneSpot; }
    // These two dereference the editor's pointers, so they are valid only once the editor has
    // created its map and meter.
    TolvaEditor::ChapterMap& map() { return *editor.map; }
    TolvaEditor::OutputMeter& meter() { return *editor.meter; }

    // State.
    int theme() const { return editor.theme; }
    int themeStamp() const { return editor.themeStamp; }
    bool showOxbel() const { return editor.showOxbel; }
    bool isApp() const { return editor.isApp; }
    bool filesMode() const { return editor.filesMode; }
    int kindShown() const { return editor.kindShown; }
    int fileIndex() const { return editor.fileIndex; }
    int seenPass() const { return editor.seenPass; }
    std::uint32_t seenChanges() const { return editor.seenChanges; }
    const std::vector<Tolva::FileBatch::Entry>& entries() const { return editor.entries; }
    bool structDirty() const { return editor.structDirty; }
    bool valuesDirty() const { return editor.valuesDirty; }
    const juce::String& structKey() const { return editor.structKey; }
    const juce::String& walkNote() const { return editor.walkNote; }

    // Copies of the editor's layout rectangles, for tests of where its children sit.
    struct Areas
    {
        juce::Rectangle<int> header, body, status, map, cards, tone, meter, advice, footer, adviceBounds;
        juce::Rectangle<int> exportTabArea, playbackTabArea, filesTabArea;
    };

    Areas areas() const
    {
        // This is aggregate initialisation, so the order here must follow the field order in
        // Areas. Otherwise rectangles land under the wrong names without any error.
        return { editor.headerArea, editor.bodyArea, editor.statusArea, editor.mapArea, editor.cardsArea, editor.toneArea,
                 editor.meterArea, editor.adviceArea, editor.footerArea, editor.adviceBounds,
                 editor.exportTabArea, editor.playbackTabArea, editor.filesTabArea };
    }

private:
    TolvaEditor& editor;
};
