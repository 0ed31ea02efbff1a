#pragma once

#include "core/FileBatch.h"
#include "core/FileFacts.h"
#include "core/Verdict.h"
#include "editor/TolvaEditor.h"

#include <functional>
#include <memory>
#include <vector>

/** The overlay that lists every file of the batch at once, one row per file with its
    verdict, the book's counts and consistency line, and the buttons that copy or save
    the text report, add files and clear the list. It reads only the editor's copy of
    the entries and never touches the batch. Message thread only. */
class TolvaEditor::FilesPanel : public juce::Component
{
public:
    /** One column of a row or of the header line. */
    struct Column
    {
        juce::String title;
        juce::Rectangle<float> area;
        bool alignRight = false; // numbers and the result right-aligned, texts left-aligned
    };

    /** The list, viewed by the panel's viewport. */
    class Rows : public juce::Component
    {
    public:
        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

        /** The row under a point y pixels from the top of the list: y / 34 rounded down,
            or -1 when that is not one of count rows. */
        static int rowAt (float y, int count);

        FilesPanel* owner = nullptr; // the panel it lists
        int hovered = -1;            // the row under the mouse; -1 none
    };

    FilesPanel();
    ~FilesPanel() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes a new copy of the entries and the selection, judges them, finds the
        majority and the mismatches, and repaints. */
    void setFiles (const std::vector<Tolva::FileBatch::Entry>& entries, int selected);

    /** The four spec cells of a file: format, bit rate, sample rate, channels. */
    static juce::StringArray specOf (const Tolva::FileFacts& facts);

    /** The non-empty cells joined by " · ". */
    static juce::String specText (const juce::StringArray& cells);

    /** The columns of one row (or of the header line) in that rectangle. */
    static std::vector<Column> columns (juce::Rectangle<float> row);

    /** The header line's columns, in the panel's coordinates: laid on the rows' width at
        their left edge, so that each title sits over its column. */
    std::vector<Column> headerColumns() const;

    /** The plain-text report of the panel's data, lines ending in "\n", dated with
        EditorEnvironment's clock (FilesReport::text). */
    juce::String report() const;

    /** The Save button's action: the save dialog, then the file (FilesReport::save). A
        name without the ".txt" extension gets it; when that changes the name and the file
        so named exists, the dialog opens again on it, so that nothing is replaced that
        the user did not confirm. The caption tells the outcome for 1500 ms: "Saved" or
        "Couldn't save" (the target then stays as it was). */
    void saveReport();

    std::function<void (int)> onOpen; // open the file at this row
    std::function<void()> onClose;
    std::function<void()> onAdd;   // "Add files..."
    std::function<void()> onClear; // "Clear"
    std::vector<Tolva::FileBatch::Entry> entries;
    std::vector<Tolva::Verdict> verdicts; // one per entry; empty verdict unless measured
    std::vector<juce::String> mismatch;   // one per entry; empty when it matches
    juce::StringArray majority;           // four cells, or none when no file is measured
    int selected = -1;
    juce::TextButton copyButton { "Copy report" };
    juce::TextButton saveButton { "Save report..." };
    juce::TextButton addButton { "Add files..." };
    juce::TextButton clearButton { "Clear" };
    std::unique_ptr<juce::FileChooser> chooser; // the report's save dialog, while open
    juce::Viewport viewport;
    Rows rows;

private:
    void copyReport();
    void askWhereToSave (const juce::File& proposed);
    void saveTo (const juce::File& chosen);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilesPanel)
};
