/*
 * Shows every file of the batch in an overlay card: a summary line, a consistency line, column
 * titles and a scrolled Rows child that paints one line per entry and opens the clicked one.
 * setFiles copies the entries, runs Book::of and keeps its verdicts, majority and mismatch notes.
 * paint, Rows::paint and report() all read those three, so they must be refreshed through setFiles
 * whenever the entries change. The buttons copy or save a text report and ask the editor to add or
 * clear files. The editor's chooseFiles and showFileList open the file chooser and create the
 * panel, routing its callbacks through posted calls.
 */
#include "editor/panels/FilesPanel.h"

#include "editor/Drawing.h"
#include "editor/EditorEnvironment.h"
#include "editor/Marks.h"
#include "editor/Palette.h"
#include "editor/panels/Book.h"
#include "editor/panels/FilesReport.h"
#include "editor/panels/PanelCard.h"
#include "style/Fonts.h"
#include "toolkit/Fonts.h"
#include "toolkit/Properties.h"

#include <cmath>

namespace
{
// Geometry of the panel, in design units.
namespace Layout
{
    constexpr float cardWidth = 860.0f;
    constexpr float cardHeight = 640.0f;
    constexpr float insetX = 28.0f; // from the card's left edge to every line
    constexpr float insetY = 24.0f; // from the card's top to the title and the buttons
    constexpr float lineWidth = 804.0f;

    constexpr int buttonTop = 2; // below the inner origin
    constexpr int buttonHeight = 26;

    struct ButtonSlot
    {
        int x, width; // from the inner origin
    };

    // Each slot ends 8 units before the next: 406 + 112 = 518 against 526, 526 + 104 = 630 against
    // 638 and 638 + 96 = 734 against 742. Then 742 + 62 = 804, the line width, so Clear ends flush
    // with the lines.
    constexpr ButtonSlot saveSlot { 406, 112 }, copySlot { 526, 104 }, addSlot { 638, 96 }, clearSlot { 742, 62 };

    constexpr int listTop = 92; // below the inner origin
    constexpr int listWidth = 804;
    // The list runs from 92 to 566 below the inner origin, that is from 116 to 590 below the
    // card's top, which leaves the footer at 596 under it.
    constexpr int listHeight = 474;
    constexpr int scrollBarRoom = 10; // the rows leave it beside them for the 8 px bar
    constexpr int scrollBarThickness = 8;

    constexpr float titleTop = 24.0f, titleHeight = 30.0f;
    constexpr float summaryTop = 60.0f, summaryHeight = 18.0f;
    constexpr float consistencyTop = 78.0f, consistencyHeight = 20.0f;
    constexpr float headerTop = 102.0f, headerHeight = 20.0f;
    constexpr float footerTop = 596.0f, footerHeight = 20.0f;

    constexpr int rowHeight = 34;
    // 6 + 22 + 6 = 34, so the mark sits centred in a row's height, and markColumn repeats that
    // width.
    constexpr float markInset = 6.0f, markSize = 22.0f;
    constexpr float highlightInset = 2.0f, highlightCorner = 4.0f;

    // Columns: the mark, then six fixed columns with a 12 px gap before each, and 12 px
    // after the last; the File column takes what is left.
    constexpr float markColumn = 34.0f;
    constexpr float gap = 12.0f;
} // namespace Layout

constexpr int regular = 0, semiBold = 2, medium = 1; // weights of quarn::style::fonts::printed
constexpr int captionMs = 1500;                      // how long "Copied", "Saved" or "Couldn't save" stays

const juce::String copyCaption { "Copy report" };
const juce::String saveCaption { "Save report..." };

// Tone::text and any value not listed fall through to the text colour.
juce::Colour colourOf (Tolva::FileRow::Tone tone)
{
    using Tone = Tolva::FileRow::Tone;
    namespace colours = Tolva::colours;

    switch (tone)
    {
        case Tone::muted:
            return colours::muted;
        case Tone::amber:
            return colours::meterAmber;
        case Tone::red:
            return colours::meterRed;
        case Tone::green:
            return colours::meterGreen;
        case Tone::text:
            break;
    }

    return colours::text;
}

// The colour is packed as a 64-bit integer so that a var can hold it as a component property.
juce::var argb (juce::Colour colour)
{
    return (juce::int64) colour.getARGB();
}

/** Sets a button's caption for a while, then its normal caption again, unless the button
    is gone by then. */
void showCaption (juce::TextButton& button, const juce::String& caption, const juce::String& normal)
{
    button.setButtonText (caption);
    juce::Timer::callAfterDelay (captionMs, [safe = juce::Component::SafePointer<juce::TextButton> (&button), normal] {
        if (safe != nullptr)
            safe->setButtonText (normal);
    });
}
} // namespace

//==============================================================================
TolvaEditor::FilesPanel::FilesPanel()
{
    // All four buttons get the same two style properties and the same text colour before they are
    // shown.
    for (auto* button : { &copyButton, &saveButton, &addButton, &clearButton })
    {
        button->getProperties().set (dacu::properties::voiceStyle, "listen");
        button->getProperties().set (dacu::properties::arcColour, argb (Tolva::colours::text));
        addAndMakeVisible (button);
    }

    copyButton.onClick = [this] { copyReport(); };
    saveButton.onClick = [this] { saveReport(); };
    // Add and Clear do nothing until the owner sets onAdd or onClear.
    addButton.onClick = [this] { if (onAdd) onAdd(); };
    clearButton.onClick = [this] { if (onClear) onClear(); };

    // false: the viewport shows rows but does not own or delete it, since rows is a member of this
    // panel.
    viewport.setViewedComponent (&rows, false);
    // Vertical bar only: rows is sized to the viewport's width minus scrollBarRoom, so it never
    // needs horizontal scrolling.
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (Layout::scrollBarThickness);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Tolva::colours::muted.withAlpha ((juce::uint8) 0x80));
    addAndMakeVisible (viewport);
    // Rows reads entries, verdicts and the selection through owner; until this is set, it paints
    // nothing and ignores clicks.
    rows.owner = this;
}

TolvaEditor::FilesPanel::~FilesPanel() = default;

void TolvaEditor::FilesPanel::mouseUp (const juce::MouseEvent& e)
{
    // A click that reaches the panel inside the card did not land on anything in it.
    if (! Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight).contains (e.position) && onClose)
        onClose();
}

void TolvaEditor::FilesPanel::resized()
{
    const auto card = Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight);
    // Rounded once here, so the buttons and the list share whole-pixel edges from the same origin.
    const auto x0 = juce::roundToInt (card.getX() + Layout::insetX);
    const auto y0 = juce::roundToInt (card.getY() + Layout::insetY);

    for (const auto& [button, slot] : { std::pair { &saveButton, Layout::saveSlot }, std::pair { &copyButton, Layout::copySlot },
                                        std::pair { &addButton, Layout::addSlot }, std::pair { &clearButton, Layout::clearSlot } })
        button->setBounds (x0 + slot.x, y0 + Layout::buttonTop, slot.width, Layout::buttonHeight);

    viewport.setBounds (x0, y0 + Layout::listTop, Layout::listWidth, Layout::listHeight);

    const auto copy = entries; // setFiles takes its argument by reference and replaces this
    // setFiles runs again so that rows takes the viewport's new size; it also rebuilds the Book
    // from the kept entries.
    setFiles (copy, selected);
}

void TolvaEditor::FilesPanel::setFiles (const std::vector<Tolva::FileBatch::Entry>& newEntries, int newSelected)
{
    entries = newEntries;
    selected = newSelected;

    auto book = Tolva::Book::of (entries);
    verdicts = std::move (book.verdicts);
    majority = std::move (book.majority);
    mismatch = std::move (book.mismatch);

    // Rows keeps its scrolled position. Its width leaves scrollBarRoom for the bar, and its height
    // is the rows' total or the viewport's height, whichever is larger. So 20 entries give 680,
    // which scrolls in the 474-unit list, while 5 entries give 170, raised to 474, and clicks
    // below the last row still land on Rows.
    rows.setBounds (rows.getX(), rows.getY(),
                    std::max (0, viewport.getWidth() - Layout::scrollBarRoom),
                    std::max (Layout::rowHeight * (int) entries.size(), viewport.getHeight()));
    rows.repaint();
    repaint();
}

juce::StringArray TolvaEditor::FilesPanel::specOf (const Tolva::FileFacts& facts)
{
    return Tolva::specOf (facts);
}

juce::String TolvaEditor::FilesPanel::specText (const juce::StringArray& cells)
{
    return Tolva::specText (cells);
}

// The columns come in order File, Length, Level, Peak, Noise, Format and the untitled result, at
// indices 0 to 6, and Rows::paint addresses them by those numbers.
std::vector<TolvaEditor::FilesPanel::Column> TolvaEditor::FilesPanel::columns (juce::Rectangle<float> row)
{
    struct Fixed
    {
        const char* title;
        float width;
    };

    static constexpr Fixed fixed[] = { { "Length", 50.0f }, { "Level", 54.0f }, { "Peak", 54.0f }, { "Noise", 54.0f }, { "Format", 230.0f }, { "", 74.0f } };
    // 50 + 54 + 54 + 54 + 230 + 74 = 516, plus six 12-unit gaps, gives 588; this must change
    // whenever the table does.
    static constexpr float fixedTotal = 588.0f; // the six widths and the six gaps before them

    // For rows 794 units wide (804 minus scrollBarRoom), rest is 794 - 34 - 12 = 748 and File gets
    // 748 - 588 = 160, so the result column ends 12 units before the right edge.
    const auto rest = std::max (row.getWidth() - Layout::markColumn - Layout::gap, 0.0f);
    auto x = row.getX() + Layout::markColumn;

    std::vector<Column> result;
    result.push_back ({ "File", { x, row.getY(), rest - fixedTotal, row.getHeight() }, false });
    x += rest - fixedTotal;

    for (const auto& column : fixed)
    {
        x += Layout::gap;
        // Numbers and the result line up on the right; the format is a text.
        result.push_back ({ column.title, { x, row.getY(), column.width, row.getHeight() }, juce::String (column.title) != "Format" });
        x += column.width;
    }

    return result;
}

std::vector<TolvaEditor::FilesPanel::Column> TolvaEditor::FilesPanel::headerColumns() const
{
    // On the rows' own width and left edge, not the whole line's: the rows leave room for
    // the scroll bar, and a title must sit over its column.
    const auto card = Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight);
    // rows' bounds are relative to the viewport; adding the viewport's position puts them in the
    // panel's coordinates, where the titles are drawn.
    const auto list = rows.getBounds() + viewport.getPosition();
    return columns ({ (float) list.getX(), card.getY() + Layout::headerTop, (float) list.getWidth(), Layout::headerHeight });
}

juce::String TolvaEditor::FilesPanel::report() const
{
    // The Book is rebuilt from the three kept pieces in its field order, and the report is stamped
    // with the environment's current time.
    return Tolva::FilesReport::text (entries, { verdicts, majority, mismatch }, EditorEnvironment::current().now());
}

void TolvaEditor::FilesPanel::copyReport()
{
    EditorEnvironment::current().copyToClipboard (report());
    showCaption (copyButton, "Copied", copyCaption);
}

void TolvaEditor::FilesPanel::saveReport()
{
    // The proposed file is the report folder plus a name built from the current time; the user may
    // change both in the dialog.
    askWhereToSave (Tolva::FilesReport::defaultFolder().getChildFile (Tolva::FilesReport::defaultFileName (EditorEnvironment::current().now())));
}

void TolvaEditor::FilesPanel::askWhereToSave (const juce::File& proposed)
{
    // JUCE's own dialog: on Linux the native ones need helpers that may be missing.
    chooser = std::make_unique<juce::FileChooser> ("Save the report", proposed, "*.txt", false);

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    // A cancelled dialog hands back an empty array, so nothing is saved; if the panel closed
    // meanwhile, the SafePointer drops the result.
    EditorEnvironment::current().launchChooser (*chooser, flags, [safe = SafePointer<FilesPanel> (this)] (const juce::Array<juce::File>& chosen) {
        if (safe != nullptr && ! chosen.isEmpty())
            safe->saveTo (chosen.getFirst());
    });
}

void TolvaEditor::FilesPanel::saveTo (const juce::File& chosen)
{
    // withTxtExtension may return a file other than the one chosen, and only that case can need a
    // second question.
    const auto target = Tolva::FilesReport::withTxtExtension (chosen);

    if (target != chosen && target.existsAsFile())
    {
        // The dialog asked before replacing the name the user typed, not this one: ask
        // again, about this one. Posted, so the chooser is replaced after its own callback.
        juce::MessageManager::callAsync ([safe = SafePointer<FilesPanel> (this), target] {
            if (safe != nullptr)
                safe->askWhereToSave (target);
        });
        return;
    }

    // A chosen name that is kept as it is, or a changed name that does not exist yet, is written
    // at once; the Save button then shows the outcome for captionMs.
    const auto saved = Tolva::FilesReport::save (target, report());
    showCaption (saveButton, saved ? "Saved" : "Couldn't save", saveCaption);
}

//==============================================================================
void TolvaEditor::FilesPanel::paint (juce::Graphics& g)
{
    namespace colours = Tolva::colours;
    namespace fonts = quarn::style::fonts;

    const auto card = Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight);
    const auto x = card.getX() + Layout::insetX;
    const auto line = [&] (float top, float height) { return juce::Rectangle<float> (x, card.getY() + top, Layout::lineWidth, height); };

    Tolva::panels::drawCard (g, getLocalBounds(), card);
    Tolva::panels::drawTitle (g, dacu::fonts::brand (15.0f).withExtraKerningFactor (0.12f), line (Layout::titleTop, Layout::titleHeight), "ALL", "FILES");

    // The counts are recomputed from the kept entries and verdicts on every paint. The Book is
    // assembled from the stored pieces so that the same helpers as the report apply.
    const auto counts = Tolva::BookCounts::of (entries, verdicts);
    const Tolva::Book book { verdicts, majority, mismatch };

    g.setColour (colours::text);
    g.setFont (fonts::printed (14.56f, semiBold));
    g.drawText (Tolva::bookSummary (counts), line (Layout::summaryTop, Layout::summaryHeight), juce::Justification::centredLeft, true);

    // The line is amber only when some file has a mismatch note; otherwise it is muted, even when
    // the line is empty.
    g.setColour (book.mismatches() > 0 ? colours::meterAmber : colours::muted);
    g.setFont (fonts::printed (13.44f, regular));
    g.drawText (Tolva::bookConsistency (book, counts), line (Layout::consistencyTop, Layout::consistencyHeight), juce::Justification::centredLeft, true);

    g.setColour (colours::faint);
    g.setFont (fonts::printed (12.32f, medium));

    for (const auto& column : headerColumns())
        g.drawText (column.title, column.area, column.alignRight ? juce::Justification::centredRight : juce::Justification::centredLeft, false);

    g.setFont (fonts::printed (12.88f, regular));
    g.drawText ("Click a file to open it. The list isn't saved: drop the files in again next time.",
                line (Layout::footerTop, Layout::footerHeight), juce::Justification::bottomLeft, false);
}

//==============================================================================
int TolvaEditor::FilesPanel::Rows::rowAt (float y, int count)
{
    // Rounded down, so that a point above the list is no row.
    const auto row = (int) std::floor (y / (float) Layout::rowHeight);
    return row >= 0 && row < count ? row : -1;
}

void TolvaEditor::FilesPanel::Rows::mouseMove (const juce::MouseEvent& e)
{
    const auto row = owner != nullptr ? rowAt ((float) e.y, (int) owner->entries.size()) : -1;

    // Repaints only when the hovered row changes, not on every move.
    if (row != hovered)
    {
        hovered = row;
        repaint();
    }
}

void TolvaEditor::FilesPanel::Rows::mouseExit (const juce::MouseEvent&)
{
    hovered = -1;
    repaint();
}

void TolvaEditor::FilesPanel::Rows::mouseUp (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;

    // A click below the last row, on the padding that fills the viewport, gives -1 and opens
    // nothing.
    if (const auto row = rowAt ((float) e.y, (int) owner->entries.size()); row >= 0 && owner->onOpen)
        owner->onOpen (row);
}

void TolvaEditor::FilesPanel::Rows::paint (juce::Graphics& g)
{
    namespace colours = Tolva::colours;
    namespace fonts = quarn::style::fonts;
    using Mark = Tolva::FileRow::Mark;

    if (owner == nullptr)
        return;

    const auto& p = *owner;
    const auto w = (float) getWidth();
    const auto nameFont = fonts::printed (14.56f, semiBold);
    const auto cellFont = fonts::printed (14.0f, regular);
    const auto resultFont = fonts::printed (14.0f, semiBold);

    for (size_t i = 0; i < p.entries.size(); ++i)
    {
        const auto index = (int) i;
        const auto y = (float) (Layout::rowHeight * index);

        if (index == p.selected || index == hovered)
        {
            // Selection outranks hover when both fall on the same row.
            g.setColour (index == p.selected ? colours::selected : colours::panel);
            g.fillRoundedRectangle ({ 0.0f, y + Layout::highlightInset, std::max (w, 0.0f), (float) Layout::rowHeight - 2.0f * Layout::highlightInset }, Layout::highlightCorner);
        }

        // When verdicts or notes are shorter than entries, the row falls back to an empty Verdict
        // and no note.
        const auto row = Tolva::FileRow::of (p.entries[i], i < p.verdicts.size() ? p.verdicts[i] : Tolva::Verdict {},
                                             i < p.mismatch.size() ? p.mismatch[i] : juce::String());
        const auto cols = columns ({ 0.0f, y, w, (float) Layout::rowHeight });
        const juce::Rectangle<float> markArea (Layout::markInset, y + Layout::markInset, Layout::markSize, Layout::markSize);

        switch (row.mark)
        {
            case Mark::pass:
                Tolva::drawMark (g, markArea, Tolva::Mark::ok);
                break;
            case Mark::toFix:
                Tolva::drawMark (g, markArea, Tolva::Mark::fail);
                break;
            case Mark::unreadable: // a cross, but greyed: nothing was judged
                Tolva::drawMark (g, markArea, Tolva::cross, colours::faint, colours::window);
                break;
            case Mark::waiting:
                Tolva::drawMark (g, markArea, Tolva::Mark::blank);
                break;
        }

        g.setColour (colours::text);
        g.setFont (nameFont);
        g.drawText (row.name, cols[0].area, juce::Justification::centredLeft, true);

        g.setFont (cellFont);

        // Failed, queued and busy rows carry a note and draw nothing after it; a finished row has
        // no note.
        if (row.note.text.isNotEmpty())
        {
            // Across the Length to the Format column.
            g.setColour (colourOf (row.note.tone));
            g.drawText (row.note.text, cols[1].area.getUnion (cols[5].area), juce::Justification::centredLeft, true);
            continue;
        }

        // An unreadable row whose error text is empty reaches this point and draws nothing more.
        if (row.mark != Mark::pass && row.mark != Mark::toFix)
            continue;

        // Each figure cell is paired with the column index it belongs in. A silent row's level,
        // peak and noise texts are empty, so only its length shows here.
        const std::pair<const Tolva::FileRow::Cell*, size_t> figures[] = { { &row.length, 1 }, { &row.level, 2 }, { &row.peak, 3 }, { &row.noise, 4 } };

        for (const auto& [cell, column] : figures)
        {
            g.setColour (colourOf (cell->tone));
            g.drawText (cell->text, cols[column].area, juce::Justification::centredRight, false);
        }

        if (row.silence.text.isNotEmpty())
        {
            // Across the Level to the Noise column, which it has no figures for.
            g.setColour (colourOf (row.silence.tone));
            g.drawText (row.silence.text, cols[2].area.getUnion (cols[4].area), juce::Justification::centredLeft, true);
        }

        // Format goes in column 5, left-aligned; the result follows in column 6, right-aligned in
        // the semibold font.
        g.setColour (colourOf (row.format.tone));
        g.drawText (row.format.text, cols[5].area, juce::Justification::centredLeft, true);

        g.setColour (colourOf (row.result.tone));
        g.setFont (resultFont);
        g.drawText (row.result.text, cols[6].area, juce::Justification::centredRight, false);
    }
}

//==============================================================================
void TolvaEditor::chooseFiles()
{
    // JUCE's own dialog: on Linux only it lets the user pick files and folders together.
    chooser = std::make_unique<juce::FileChooser> ("Choose chapters to check", juce::File(), "*.wav;*.mp3;*.aif;*.aiff;*.flac;*.m4b;*.m4a", false);

    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::canSelectDirectories | juce::FileBrowserComponent::canSelectMultipleItems;

    // Every chosen file and folder is handed to addFiles as a full path, in the order the dialog
    // returns them; if the editor has gone, the SafePointer skips this.
    EditorEnvironment::current().launchChooser (*chooser, flags, [safe = SafePointer<TolvaEditor> (this)] (const juce::Array<juce::File>& chosen) {
        if (safe == nullptr)
            return;

        juce::StringArray paths;

        for (const auto& file : chosen)
            paths.add (file.getFullPathName());

        safe->addFiles (paths);
    });
}

void TolvaEditor::showFileList (bool open)
{
    if (! open)
    {
        filesPanel.reset();
        return;
    }

    // Nothing to list yet: the button reads "Add files...".
    if (entries.empty())
    {
        chooseFiles();
        return;
    }

    // A fresh panel is made each time the list opens, replacing any earlier one.
    filesPanel = std::make_unique<FilesPanel>();

    // Each action runs after the click that asked for it has returned: the panel may go
    // with it, and a component must not be destroyed inside its own click handler.
    const auto later = [safe = SafePointer<TolvaEditor> (this)] (std::function<void (TolvaEditor&)> work) {
        juce::MessageManager::callAsync ([safe, work = std::move (work)] {
            // If the editor itself is gone by the time the posted call runs, the work is dropped.
            if (safe != nullptr)
                work (*safe);
        });
    };

    filesPanel->onClose = [later] { later ([] (TolvaEditor& editor) { editor.filesPanel.reset(); }); };

    filesPanel->onOpen = [later] (int row) {
        later ([row] (TolvaEditor& editor) {
            editor.filesPanel.reset();
            // The row is clamped to the entries as they are when this runs, which may differ from
            // when the click happened: with 3 entries, a row of 7 becomes 2, and with none, it
            // becomes 0.
            editor.fileIndex = juce::jlimit (0, std::max (0, (int) editor.entries.size() - 1), row);
            editor.showFilesView();
        });
    };

    filesPanel->onClear = [later] {
        later ([] (TolvaEditor& editor) {
            editor.filesPanel.reset();
            // The panel goes first; then filesMode is set and the clear button's own handler runs,
            // only if it has one.
            editor.filesMode = true;

            if (editor.clear.onClick)
                editor.clear.onClick();
        });
    };

    // The panel stays open; addFiles hands it the new entries.
    filesPanel->onAdd = [this] { chooseFiles(); };

    addAndMakeVisible (*filesPanel);
    // setBounds runs resized, which places the buttons and the list; setFiles then fills the panel
    // with the editor's entries and selects fileIndex.
    filesPanel->setBounds (getLocalBounds());
    filesPanel->setFiles (entries, fileIndex);
}
