#pragma once

#include "core/FileBatch.h"
#include "core/FileFacts.h"
#include "core/Reading.h"
#include "core/Verdict.h"
#include "processor/Pass.h"
#include "style/LookAndFeel.h"
#include "toolkit/InfoStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TolvaProcessor;

/** The main component of the window: the header, the status row with the verdict, the
    level map, the output meter, the level cards, the room-tone row, the advice and the
    help strip, and the three panels opened from the header. Always laid out at the
    design size (designWidth x designHeight); TolvaWindow shows it at a zoom.

    The editor is polled, not notified: its 33 ms timer reads the processor's records,
    change counter and meter values and the file batch's change counter, and repaints
    the smallest areas that changed. Everything the user sees lives in the processor,
    so an editor can be destroyed and made again at any time.

    Message thread only. Several editors (of several plugin instances) may exist at once;
    they share the palette and the theme (editor/Palette.h).

    The class is defined across several files, each owning one part of the window:
    TolvaEditor.cpp (assembly, layout, themes, timer, snapshot), EditorLook.cpp (look,
    buttons, size menu), MainView.cpp (painting), LevelCards.cpp (cards and room tone),
    AdviceList.cpp, FilesInput.cpp (drops, keys, stepping through files), ChapterMap.cpp,
    OutputMeter.cpp and the panels in panels/. */
class TolvaEditor : public juce::Component,
                    public juce::FileDragAndDropTarget,
                    private juce::DarkModeSettingListener,
                    private juce::Timer
{
public:
    static constexpr int designWidth = 950;
    static constexpr int designHeight = 800;

    /** What the main view shows at this moment: the record of the shown live tab, the
        running pass with the record it will replace, or the selected file with its
        whole-file and part results. Built afresh by shown() whenever it is needed; a
        plain value whose passes share their level maps. */
    struct Shown
    {
        Tolva::Pass now;        // the shown tab's record, the running pass, or the file's (part) result
        Tolva::Pass before;     // while measuring: the tab's record the running pass will replace
        bool measuring = false; // a live pass of the shown tab's kind runs, and now is that pass
        bool exportTab = true;  // not the playback tab (also true in the files view)
        bool files = false;     // the files view is shown
        Tolva::FileFacts facts; // facts of now in the files view (the part's while a finished part is shown)
        juce::String name;      // file name of the selected file
        juce::String error;     // error text of the selected file when its measurement failed
        int selected = -1;      // index of the selected file in the batch copy; -1 none
        int count = 0;          // files in the batch copy
        float progress = 0.0f;  // whole-file progress of the selected file, 0..1
        bool busy = false;      // the selected file is queued or being measured
        Tolva::Pass whole;      // the selected file's whole-file result, kept while a part is shown
        Tolva::FileFacts wholeFacts;
        bool partShown = false; // a part is queued, being measured or measured
        bool partBusy = false;  // that part is queued or being measured
        float partFrom = 0.0f;  // the part range as requested, seconds
        float partTo = 0.0f;
    };

    class Look;
    class InfoButton;
    class ViewButton;
    class OxbelSwitch;
    class AdviceList;
    class AdviceViewport;
    class ChapterMap;
    class OutputMeter;
    class FilesPanel;
    class ExportPanel;
    class AboutPanel;

    explicit TolvaEditor (TolvaProcessor& processor);
    ~TolvaEditor() override;

    //==============================================================================
    // Assembly and layout
    void resized() override;

    /** Lays out the status row (Clear, the view tabs, the file arrows, "All files") and
        sets what depends on filesMode, fileIndex and entries: visibility, enabling, the
        "All files" / "Add files..." text. */
    void layoutStatus();

    //==============================================================================
    // Themes and menus
    /** Applies `theme` to the palette and to everything that caches a colour, and
        repaints the editor and all its descendants. */
    void applyTheme();
    void showViewMenu();
    void showSizeMenu();

    //==============================================================================
    // Timer and snapshot
    Shown shown() const;
    void show (Tolva::Reading::Kind kind);
    void updateMap();

    //==============================================================================
    // Painting
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

    //==============================================================================
    // Files view input
    bool keyPressed (const juce::KeyPress& key) override;
    bool isInterestedInFileDrag (const juce::StringArray& paths) override;
    void filesDropped (const juce::StringArray& paths, int x, int y) override;
    void fileDragEnter (const juce::StringArray& paths, int x, int y) override;
    void fileDragExit (const juce::StringArray& paths) override;
    void addFiles (const juce::StringArray& paths);

    //==============================================================================
    // Panels
    /** The About and Export settings buttons' actions: with true, open the panel, or close
        it when it is open already (so the button toggles it); with false, close it. */
    void showAbout (bool open);
    void showExportSettings (bool open);
    /** The status button allFiles' action with true: the add-files chooser while no file
        is listed, else the files panel, built anew (replacing an open one). With false,
        closes the panel. */
    void showFileList (bool open);
    /** Opens the add-files chooser, which takes files and folders together; what the user
        chooses goes to addFiles. */
    void chooseFiles();

    //==============================================================================
    /** The editor's look: in the dark theme it hands button backgrounds to the brand
        look; it draws button texts and popup menus in both themes, and dims every form
        of a disabled button in both. */
    class Look : public quarn::LookAndFeel
    {
    public:
        Look();
        ~Look() override;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;

    private:
        /** A button's background as it is drawn while enabled; drawButtonBackground dims
            it for a disabled button. */
        void drawEnabledBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted, bool down);
    };

    /** The About button: a ring with an "i". */
    class InfoButton : public juce::Button
    {
    public:
        InfoButton();
        ~InfoButton() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The Appearance button: a ring with a half disc. */
    class ViewButton : public juce::Button
    {
    public:
        ViewButton();
        ~ViewButton() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The sibling-plugin switch: a pill with a knob and the label "Oxbel settings". */
    class OxbelSwitch : public juce::Button
    {
    public:
        OxbelSwitch();
        ~OxbelSwitch() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** Scrolls the advice list; tells the editor when it scrolled, so that the fade over
        its foot is drawn again. */
    class AdviceViewport : public juce::Viewport
    {
    public:
        AdviceViewport();
        ~AdviceViewport() override;
        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

        std::function<void()> onScrolled;
    };

private:
    //==============================================================================
    // Files view input
    /** The step to a file shared by "Files", "‹", "›" and the arrow keys, once fileIndex
        is set: shows the files view on it (the tabs, Clear, the status row, the map). */
    void showFilesView();

    // What the status line says about the last drop when its folder walk stopped early
    // ("" otherwise); the next step to a file clears it. [message thread]
    juce::String walkNote;

    //==============================================================================
    // Painting
    void paintStatus (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict);
    void paintCards (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict);
    void paintRoomTone (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict);
    void paintAdvice (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict, const juce::String& note);

    //==============================================================================
    // Assembly
    /** The Clear button's action: empties the batch in the files view (and follows it at
        once), the processor's records in a live view. */
    void clearShown();

    /** The sibling-plugin switch's action, after the click flipped it. */
    void switchOxbel();

    //==============================================================================
    // Themes
    /** An Appearance menu choice: stores it and applies it here; the other editors follow
        on their next tick. */
    void chooseTheme (int choice);
    void darkModeSettingChanged() override;

    //==============================================================================
    // Timer: timerCallback runs these steps in this order.
    void timerCallback() override;
    void followZoom();     // the zoom label, hidden without a window around the editor
    void followTheme();    // a theme chosen in another editor
    void feedMeter();      // the output meter, repainted when what it shows changed
    void followPass();     // a new pass takes the window; the processor's change counter is seen
    void enableClear();    // Clear acts only when there is something to clear
    void compareShown();   // a new snapshot against the last: structure or values changed
    void followBatch();    // a new copy of the batch when it changed
    void repaintChanged(); // everything, or the values' areas at most every 30 ms
    void pulseMarker();    // the running pass's marker on a tab not on show

    //==============================================================================
    // Members, in construction order (destroyed in reverse).
    std::unique_ptr<AdviceList> adviceList; // viewed inside adviceView, which does not own it
    AdviceViewport adviceView;
    juce::String adviceKey;            // key of the advice list's layout; emptied to force a new one
    juce::Rectangle<int> adviceBounds; // adviceView's bounds, set by resized
    juce::String structKey, valueKey;  // the last snapshot's keys taken by the timer
    double lastValueRepaint = 0.0;     // ms (high-resolution counter) of the last values-only repaint
    bool valuesDirty = false;          // a repaint of the status, cards and room tone is pending
    bool structDirty = false;          // a repaint of everything is pending
    dacu::InfoStrip infoStrip { *this };
    juce::Component levelSpot, peaksSpot, noiseSpot, toneSpot; // hover-help hot-spots over the cards and room tone
    juce::TextButton sizeButton { "100%" };
    int theme = 0;       // chosen appearance: 0 dark, 1 light, 2 follow the system
    int themeStamp = -1; // the value of Tolva::themeChanges last applied

    TolvaProcessor& processor; // records, counters, meter values and the file batch
    const bool isApp;          // running as the standalone application
    Look look;

    juce::TextButton clear { "Clear" };
    InfoButton about;
    ViewButton view;
    juce::TextButton exportSettings { "Export settings" };
    juce::TextButton exportTab { "Last export" };
    juce::TextButton playbackTab { "Playback" };
    juce::TextButton filesTab { "Files" };
    juce::TextButton previous { juce::CharPointer_UTF8 ("\xe2\x80\xb9") }; // U+2039
    juce::TextButton next { juce::CharPointer_UTF8 ("\xe2\x80\xba") };     // U+203A
    juce::TextButton allFiles { "All files" };
    std::unique_ptr<juce::FileChooser> chooser; // the open "Add files..." chooser
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<ExportPanel> exportPanel;
    std::unique_ptr<FilesPanel> filesPanel;
    std::unique_ptr<ChapterMap> map;
    std::unique_ptr<OutputMeter> meter;
    OxbelSwitch oxbelSwitch;
    bool showOxbel = false; // fixes shown as the sibling plugin's settings

    int kindShown = Tolva::Reading::complete; // live tab shown: complete ("Last export") or playback
    int seenPass = -1;                        // the processor's current pass number last handled
    // The processor's change counter wraps, so this is unsigned too; it starts at the
    // largest value so that the first tick counts as a change.
    std::uint32_t seenChanges = std::numeric_limits<std::uint32_t>::max();
    bool filesMode = false; // the files view is shown
    bool dragOver = false;  // files are being dragged over the window
    int fileIndex = 0;      // selected file of the files view
    int seenBatchChanges = -1;
    std::vector<Tolva::FileBatch::Entry> entries; // copy of the batch (FileBatch::get)

    // Layout areas, set by resized, in design units.
    juce::Rectangle<int> headerArea, bodyArea, statusArea, mapArea, cardsArea, toneArea, meterArea, adviceArea, footerArea;
    // Tab slots, set by layoutStatus (zero wide in the standalone application).
    juce::Rectangle<int> exportTabArea, playbackTabArea, filesTabArea;

    friend class TolvaEditorTestAccess; // tests read the state the timer and the views decide on

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvaEditor)
};
