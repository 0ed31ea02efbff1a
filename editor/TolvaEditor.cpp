/*
 * Builds the editor window's component, wires its buttons, tabs, map, meter and advice viewport to
 * the processor, and restores the saved theme and sibling-plugin switch. Nothing is pushed from
 * the processor: a 33 ms timer polls its change counters, records, meter atomics and file batch,
 * and runs fixed steps in order (zoom, theme, meter, pass, Clear, snapshot comparison, batch,
 * repaint, marker). Each tick builds a Shown snapshot through shown(), from the live records or
 * the batch copy in entries. compareShown turns it into a structure key and a value key, and
 * repaintChanged acts on the dirty flags they set. Editors share the chosen theme through
 * Tolva::currentTheme and the Tolva::themeChanges counter.
 */
#include "editor/TolvaEditor.h"

#include "editor/AdviceList.h"
#include "editor/ChapterMap.h"
#include "editor/EditorEnvironment.h"
#include "editor/EditorLayout.h"
#include "editor/MeterGeometry.h"
#include "editor/OutputMeter.h"
#include "editor/Palette.h"
#include "editor/Platform.h"
#include "editor/Polling.h"
#include "editor/Snapshot.h"
#include "editor/Theme.h"
#include "editor/TolvaWindow.h"
#include "editor/Product.h"
#include "editor/panels/AboutPanel.h"
#include "editor/panels/ExportPanel.h"
#include "editor/panels/FilesPanel.h"
#include "processor/TolvaProcessor.h"
#include "style/Style.h"
#include "toolkit/Properties.h"
#include "toolkit/Settings.h"

namespace
{
namespace properties = dacu::properties;

// Used in the help texts for negative dB figures and for the zoom-out shortcut.
const juce::String minus { juce::CharPointer_UTF8 ("\xe2\x88\x92") }; // U+2212

// The accent property holds the colour's ARGB as a non-negative integer.
juce::var accent (juce::Colour colour)
{
    // getARGB is unsigned 32-bit, so widening to int64 keeps opaque white as 4294967295 instead of
    // the -1 a 32-bit int would hold.
    return (juce::int64) colour.getARGB();
}

// Depth first: the component, then every descendant. applyTheme uses it so that children drawn in
// the old colours draw again.
void repaintAll (juce::Component& component)
{
    component.repaint();

    for (auto* child : component.getChildren())
        repaintAll (*child);
}

// The scroll bars' thumbs: the muted text colour, half covered.
juce::Colour thumbColour()
{
    return Tolva::colours::muted.withAlpha ((juce::uint8) 0x80);
}

// What a repaint of an area asks: the part inside the editor, nothing when empty.
void repaintWithin (juce::Component& component, juce::Rectangle<int> area)
{
    // For example, a 40 px fade band of which half lies below the editor repaints only its upper
    // 20 px.
    if (const auto inside = area.getIntersection (component.getLocalBounds()); ! inside.isEmpty())
        component.repaint (inside);
}

// The square the running pass's marker is drawn in: around a point 12 px in from the
// tab's right end, in its middle, room for the marker's halo.
constexpr int markerInset = 12;
// Side of the square in px; with the 12 px inset its right edge sits 3 px inside the tab's right
// end.
constexpr int markerSquare = 18;

// The advice viewport's foot that its fade covers, repainted when it scrolls.
constexpr int fadeBand = 40;
} // namespace

//==============================================================================
TolvaEditor::TolvaEditor (TolvaProcessor& p)
    : adviceList (std::make_unique<AdviceList>())
    , processor (p)
    , isApp (p.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
{
    using Kind = Tolva::Reading::Kind;
    // The environment answers the system dark-mode query and supplies the millisecond counters
    // used by the timer steps.
    auto& environment = EditorEnvironment::current();

    quarn::style::refined = true;

    // The saved appearance, or "dark" when none is stored.
    theme = Tolva::theme::fromSetting (dacu::settings::textFor (Tolva::productName, Tolva::theme::settingsFlag, "dark"));
    // Publishing the choice and taking the current change count as this editor's stamp keeps
    // followTheme from applying the same theme again on the first tick.
    Tolva::currentTheme = theme;
    themeStamp = Tolva::themeChanges;
    // A System choice is resolved here through the current dark-mode state.
    Tolva::useColours (Tolva::theme::isDark (theme, environment.isDarkModeActive()));

    // Reset to nullptr in the destructor, so that no component keeps pointing at the look member.
    setLookAndFeel (&look);
    // Removed again in the destructor.
    juce::Desktop::getInstance().addDarkModeSettingListener (this);

    for (auto* spot : { &levelSpot, &peaksSpot, &noiseSpot, &toneSpot })
    {
        spot->setInterceptsMouseClicks (false, false); // only there for the help strip
        addAndMakeVisible (spot);
    }

    for (auto* button : { &clear, &exportSettings, &allFiles, &previous, &next })
    {
        // Component properties that the look reads when it draws; the colour is stored as the
        // integer from accent.
        button->getProperties().set (properties::voiceStyle, "listen");
        button->getProperties().set (properties::arcColour, accent (Tolva::colours::text));
    }

    for (auto* tab : { &exportTab, &playbackTab, &filesTab })
    {
        tab->getProperties().set (properties::voiceStyle, "segment");
        tab->getProperties().set (properties::arcColour, accent (Tolva::teal));
        addAndMakeVisible (tab);
    }

    // steppedFile takes the current index, the number of copied entries and the step, and returns
    // the next index; showFilesView then shows that file.
    const auto stepToFile = [this] (Tolva::polling::FileStep step) {
        fileIndex = Tolva::polling::steppedFile (fileIndex, (int) entries.size(), step);
        showFilesView();
    };

    exportTab.onClick = [this] { show (Kind::complete); };
    playbackTab.onClick = [this] { show (Kind::playback); };
    // The Files tab steps with stay, so it reopens the files view on the file already selected.
    filesTab.onClick = [stepToFile] { stepToFile (Tolva::polling::FileStep::stay); };
    previous.onClick = [stepToFile] { stepToFile (Tolva::polling::FileStep::previous); };
    next.onClick = [stepToFile] { stepToFile (Tolva::polling::FileStep::next); };
    allFiles.onClick = [this] { showFileList (true); };
    // Added hidden: layoutStatus decides from the file state whether the arrows and "All files"
    // show.
    addChildComponent (previous);
    addChildComponent (next);
    addChildComponent (allFiles);

    clear.onClick = [this] { clearShown(); };
    addAndMakeVisible (clear);
    // True while no panel is open, so a second click closes the About panel.
    about.onClick = [this] { showAbout (aboutPanel == nullptr); };
    addAndMakeVisible (about);

    sizeButton.getProperties().set (properties::voiceStyle, "listen");
    sizeButton.onClick = [this] { showSizeMenu(); };
    addAndMakeVisible (sizeButton);

    view.onClick = [this] { showViewMenu(); };
    view.setTitle ("Appearance and window size");
    addAndMakeVisible (view);

    exportSettings.onClick = [this] { showExportSettings (exportPanel == nullptr); };
    addAndMakeVisible (exportSettings);

    map = std::make_unique<ChapterMap>();
    // A drag across the map asks the batch to check that range (in seconds) of the selected file;
    // onWholeFile drops the part again.
    map->onPart = [this] (float from, float to) { processor.batch.checkPart (fileIndex, from, to); };
    map->onWholeFile = [this] { processor.batch.clearPart (fileIndex); };
    addAndMakeVisible (*map);

    // The viewport does not own the list. adviceList is declared before adviceView, so it is
    // destroyed after the viewport that shows it.
    adviceView.setViewedComponent (adviceList.get(), false);
    // A vertical scroll bar when needed, and no horizontal scrolling at all.
    adviceView.setScrollBarsShown (true, false, true, false);
    adviceView.setScrollBarThickness (8);
    adviceView.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, thumbColour());
    // Only the foot under the fade is repainted. With viewport bounds y 500 and height 200, that
    // is the band from y 660 to 700.
    adviceView.onScrolled = [this] {
        const auto bounds = adviceView.getBounds();
        repaintWithin (*this, bounds.withTop (bounds.getBottom() - fadeBand));
    };
    addAndMakeVisible (adviceView);

    meter = std::make_unique<OutputMeter>();
    // Raises the processor's resetPeaks flag; the previous value that exchange returns is ignored.
    meter->onReset = [this] { processor.resetPeaks.exchange (true); };
    addAndMakeVisible (*meter);

    // The switch defaults to on when any sibling plugin bundle exists on disk; a saved flag takes
    // precedence.
    const auto bundles = Tolva::platform::siblingPluginBundles();
    const auto installed = std::any_of (bundles.begin(), bundles.end(), [] (const juce::File& bundle) { return bundle.exists(); });
    showOxbel = dacu::settings::flagFor (Tolva::productName, "showOxbel", installed);
    // Sets the state without notifying listeners, so nothing is saved at startup.
    oxbelSwitch.setToggleState (showOxbel, juce::dontSendNotification);
    oxbelSwitch.onClick = [this] { switchOxbel(); };
    addAndMakeVisible (oxbelSwitch);

    // The plugin advises where to insert it; the app points to its plugin formats.
    infoStrip.idleText = isApp ? "Also a plugin (" + Tolva::platform::pluginFormats() + "), to check as you mix in your DAW."
                               : "Put it last on your output. It only listens: your sound is never changed.";
    infoStrip.repaint();
    addAndMakeVisible (infoStrip);

    // The platform's command key name, used in the size button's shortcut help.
    const auto command = Tolva::platform::commandKeyName();
    dacu::setHelp (exportTab, "Last export", "The last chapter your DAW exported, checked in full.");
    dacu::setHelp (playbackTab, "Playback", "What you played: a quick look. Only an export is judged in full.");
    dacu::setHelp (filesTab, "Files", "Finished WAV, MP3 or M4B files dropped on the window.");
    dacu::setHelp (previous, "Previous file", "Step back through the files (or press the left arrow).");
    dacu::setHelp (next, "Next file", "Step on through the files (or press the right arrow).");
    dacu::setHelp (allFiles, "All files", "Every file in one list, each with its verdict. Copy a report from there.");
    dacu::setHelp (clear, "Clear", "Forget the results shown here. Your audio is never touched.");
    dacu::setHelp (exportSettings, "Export settings", "ACX's file rules: MP3, bit rate, sample rate, mono or stereo.");
    dacu::setHelp (about, "About", "What it is, how to use it, and the version.");
    dacu::setHelp (view, "Appearance", "Dark, Light, or System (follows your computer).");
    dacu::setHelp (sizeButton, "Window size", "Pick a size, or drag the window's corner. " + command + " + and " + command + " " + minus + " work too.");
    dacu::setHelp (oxbelSwitch, "Oxbel settings", "Show each fix as settings in the Oxbel Voice Processor.");
    // Only the app checks parts by dragging; in the plugin a click on a peak copies its time.
    dacu::setHelp (*map, "Level map", isApp ? "The level across the file. Drag across it to check just that part." : "The level across the chapter. Click a red peak to copy its time.");
    dacu::setHelp (*meter, "Output", "The level playing now. Click the peak numbers to reset them.");
    dacu::setHelp (levelSpot, "Average level", "The chapter's RMS level. ACX wants " + minus + "23 to " + minus + "18 dB.");
    dacu::setHelp (peaksSpot, "Peaks", "The loudest sample. ACX wants " + minus + "3 dB or lower.");
    dacu::setHelp (noiseSpot, "Noise floor", "Room noise in the quietest pause. ACX wants " + minus + "60 dB or lower.");
    dacu::setHelp (toneSpot, "Room tone", "The quiet at each end (5 s at most), and room tone in the pauses.");
    dacu::setHelp (adviceView, "What to fix", "Each problem in order, with what to do. Then export again.");

    // Runs after every button exists, since it sets the arc colour on all of them, sizeButton
    // included, which the loops above skip.
    applyTheme();
    // Only the app takes key focus, for stepping through files with the arrow keys.
    setWantsKeyboardFocus (isApp);

    // newPass compares the current pass number with seenPass, so the pass the processor already
    // holds when the editor opens is not taken as new.
    seenPass = processor.current.reading.pass;
    // firstView chooses the opening tab from the last export's kind and the processor's last shown
    // kind.
    show ((Kind) Tolva::polling::firstView (processor.lastExport.reading.kind, processor.lastKind));

    // The app checks files only: no live views, no output meter.
    if (isApp)
    {
        // The live tabs and the meter stay hidden in the app, which checks files only.
        for (auto* live : std::initializer_list<juce::Component*> { &exportTab, &playbackTab, &filesTab, meter.get() })
            live->setVisible (false);

        // Starts from a fresh batch copy on its first file.
        entries = processor.batch.get();
        fileIndex = 0;
        showFilesView();
    }

    // Always laid out at the design size; any zoom is applied outside this component.
    setSize (designWidth, designHeight);
    // About 30 ticks a second.
    startTimer (33);
}

TolvaEditor::~TolvaEditor()
{
    // Stopped first, so that no tick runs while the editor is being torn down.
    stopTimer();
    juce::Desktop::getInstance().removeDarkModeSettingListener (this);
    setLookAndFeel (nullptr);
}

//==============================================================================
void TolvaEditor::resized()
{
    // EditorLayout computes every area from the bounds and the app flag; the areas are kept for
    // painting and for the partial repaints.
    const auto layout = Tolva::EditorLayout::of (getLocalBounds(), isApp);

    headerArea = layout.header;
    footerArea = layout.footer;
    bodyArea = layout.body;
    statusArea = layout.status;
    mapArea = layout.map;
    cardsArea = layout.cards;
    toneArea = layout.tone;
    meterArea = layout.meter;
    adviceArea = layout.advice;

    map->setBounds (mapArea);
    meter->setBounds (meterArea);
    oxbelSwitch.setBounds (layout.oxbelSwitch);
    adviceBounds = layout.adviceView;
    adviceView.setBounds (adviceBounds);
    // Emptied so that the advice list is laid out again at the new bounds.
    adviceKey.clear();
    about.setBounds (layout.about);
    view.setBounds (layout.view);
    sizeButton.setBounds (layout.sizeButton);
    infoStrip.setBounds (layout.infoStrip);

    levelSpot.setBounds (layout.levelSpot);
    peaksSpot.setBounds (layout.peaksSpot);
    noiseSpot.setBounds (layout.noiseSpot);
    toneSpot.setBounds (toneArea);

    exportSettings.setBounds (layout.exportSettings);
    // Must follow the assignment of statusArea, which layoutStatus divides.
    layoutStatus();

    // Any open panel covers the whole editor.
    for (auto* panel : std::initializer_list<juce::Component*> { aboutPanel.get(), exportPanel.get(), filesPanel.get() })
        if (panel != nullptr)
            panel->setBounds (getLocalBounds());
}

void TolvaEditor::layoutStatus()
{
    // The row depends on the files state, so show, followBatch and resized each call this again
    // after changing it.
    const auto row = Tolva::StatusLayout::of (statusArea, isApp, filesMode, fileIndex, (int) entries.size());

    clear.setBounds (row.clear);
    exportTabArea = row.exportTabArea;
    playbackTabArea = row.playbackTabArea;
    filesTabArea = row.filesTabArea;
    exportTab.setBounds (row.exportTab);
    playbackTab.setBounds (row.playbackTab);
    filesTab.setBounds (row.filesTab);
    previous.setBounds (row.previous);
    next.setBounds (row.next);
    allFiles.setBounds (row.allFiles);

    previous.setVisible (row.arrowsVisible);
    next.setVisible (row.arrowsVisible);
    previous.setEnabled (row.previousEnabled);
    next.setEnabled (row.nextEnabled);
    allFiles.setButtonText (row.allFilesText); // repaints only when the text changed
    allFiles.setVisible (row.allFilesVisible);
}

void TolvaEditor::clearShown()
{
    // In the files view Clear empties the batch; in a live view it clears the processor's records.
    if (filesMode)
    {
        processor.batch.clear();
        walkNote.clear(); // the note was about files no longer listed
        fileIndex = 0;
        // Marks the batch as unseen, so that followBatch in the call just below takes a new copy.
        seenBatchChanges = -1;
        timerCallback(); // the view, the status row and an open files panel follow at once
        return;
    }

    processor.clearReadings(); // the next tick sees the change
}

void TolvaEditor::switchOxbel()
{
    // The click has already flipped the switch, so its state is the new choice. It is saved and
    // only the advice area redraws, since the advice is what shows the fixes.
    showOxbel = oxbelSwitch.getToggleState();
    dacu::settings::saveFlag (Tolva::productName, "showOxbel", showOxbel);
    repaintWithin (*this, adviceArea);
}

//==============================================================================
void TolvaEditor::applyTheme()
{
    using namespace Tolva;

    // Resolves System through the current dark-mode state, so this runs again when that state
    // changes.
    useColours (theme::isDark (theme, EditorEnvironment::current().isDarkModeActive()));

    for (auto* button : { &clear, &exportSettings, &allFiles, &previous, &next, &sizeButton })
        button->getProperties().set (dacu::properties::arcColour, accent (colours::text));

    for (auto* tab : { &exportTab, &playbackTab, &filesTab })
        tab->getProperties().set (dacu::properties::arcColour, accent (teal));

    // The files panel's buttons cache the old colour too, while the panel is open.
    if (filesPanel != nullptr)
        for (auto* button : { &filesPanel->copyButton, &filesPanel->saveButton, &filesPanel->addButton, &filesPanel->clearButton })
            button->getProperties().set (dacu::properties::arcColour, accent (colours::text));

    infoStrip.nameColour = colours::text;
    infoStrip.textColour = colours::muted;
    infoStrip.ruleColour = juce::Colours::transparentBlack;
    infoStrip.glyphColour = colours::muted;
    infoStrip.glyphInfo = false;
    infoStrip.repaint();

    adviceView.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, thumbColour());

    // Menu section headers ("Appearance") keep JUCE's drawing, whose white would vanish on
    // the light theme's white menus.
    look.setColour (juce::PopupMenu::headerTextColourId, colours::dark ? juce::Colours::white : colours::text);

    if (filesPanel != nullptr)
        filesPanel->viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, thumbColour());

    // Both cached keys are emptied so that they no longer match: the advice is laid out again and
    // the next snapshot comparison starts from scratch.
    adviceKey.clear();
    structKey.clear();

    if (map != nullptr)
        map->resized(); // drops its cached images, drawn in the old colours

    // First the editor, then each child subtree through repaintAll.
    repaint();

    for (auto* child : getChildren())
        repaintAll (*child);
}

void TolvaEditor::showViewMenu()
{
    juce::PopupMenu menu;
    // The menu uses the editor's look, so its items follow the theme colours.
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("Appearance");

    const std::pair<int, const char*> choices[] = { { Tolva::theme::darkTheme, "Dark" },
                                                    { Tolva::theme::lightTheme, "Light" },
                                                    { Tolva::theme::systemTheme, "System" } };

    for (const auto& [choice, text] : choices)
    {
        // The item is ticked when it is the current theme. The SafePointer turns a choice made
        // after the editor is gone into a no-op, since the menu is asynchronous.
        menu.addItem (text, true, theme == choice, [editor = juce::Component::SafePointer<TolvaEditor> (this), c = choice] {
            if (editor != nullptr)
                editor->chooseTheme (c);
        });
    }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&view).withMinimumWidth (150));
}

// Saves the choice, then bumps the shared counter so that other editors pick it up in followTheme.
// Setting this editor's stamp to the new count stops it applying the theme twice; theme is set
// before applyTheme, which reads it.
void TolvaEditor::chooseTheme (int choice)
{
    dacu::settings::saveText (Tolva::productName, Tolva::theme::settingsFlag, Tolva::theme::setting (choice));

    Tolva::currentTheme = choice;
    ++Tolva::themeChanges;
    theme = choice;
    themeStamp = Tolva::themeChanges;
    applyTheme();
}

// A fixed Dark or Light choice ignores the system setting.
void TolvaEditor::darkModeSettingChanged()
{
    if (theme == Tolva::theme::systemTheme)
        applyTheme();
}

//==============================================================================
TolvaEditor::Shown TolvaEditor::shown() const
{
    // The files view reads the editor's batch copy; the live view reads the processor's current
    // pass and its export and playback records.
    if (filesMode)
        return Tolva::snapshot::ofFiles (entries, fileIndex);

    return Tolva::snapshot::ofLive (kindShown, processor.isLive, processor.current, processor.lastExport, processor.lastPlayback);
}

// Leaves the files view for a live tab. The export tab is lit for any kind but playback.
void TolvaEditor::show (Tolva::Reading::Kind kind)
{
    kindShown = kind;
    filesMode = false;
    exportTab.setToggleState (kind != Tolva::Reading::playback, juce::dontSendNotification);
    playbackTab.setToggleState (kind == Tolva::Reading::playback, juce::dontSendNotification);
    filesTab.setToggleState (false, juce::dontSendNotification);
    // Counted as in a live view with no files, since filesMode is now false.
    clear.setEnabled (Tolva::polling::clearEnabled (false, 0, processor.lastExport.reading.kind, processor.lastPlayback.reading.kind));
    layoutStatus();
    updateMap();
    repaint();
}

// Copies into the map only what differs from what it already shows, and repaints the map only
// then.
void TolvaEditor::updateMap()
{
    if (map == nullptr)
        return;

    auto& m = *map;
    const auto s = shown();

    const auto noFiles = s.files && s.count == 0;

    // A switch between the live and files views, or to the empty files view, changes the map's
    // layout, so resized runs first.
    if (m.files != s.files || m.noFiles != noFiles)
    {
        m.files = s.files;
        m.noFiles = noFiles;
        m.resized();
        m.repaint();
    }

    if (const auto unreadable = s.files && s.error.isNotEmpty(); m.unreadable != unreadable)
    {
        m.unreadable = unreadable;
        m.repaint();
    }

    // While a pass is measured the map keeps the tab's last record; in the files view it
    // always shows the whole file, also while a part is shown.
    const auto& record = s.measuring ? s.before : (s.files ? s.whole : s.now);
    const auto measuringSeconds = Tolva::snapshot::measuringSeconds (s);

    // Same map and reading: only the measuring time and the tab may differ.
    if (record.map == m.map && Tolva::snapshot::sameReading (record.reading, m.reading))
    {
        if (measuringSeconds != m.measuringSeconds || s.exportTab != m.exportTab)
        {
            m.measuringSeconds = measuringSeconds;
            m.exportTab = s.exportTab;
            m.repaint();
        }
    }
    else
    {
        m.reading = record.reading;
        m.map = record.map;
        // Dropping the cached image makes the map draw the new record.
        m.mapImage = {};
        m.measuringSeconds = measuringSeconds;
        m.exportTab = s.exportTab;
        m.repaint();
    }

    // Left alone during a drag, so the range the user is dragging is not overwritten by the
    // snapshot's.
    if (! m.dragging)
    {
        // With no part shown both ends are 0, which the map treats as no part.
        const auto from = s.partShown ? s.partFrom : 0.0f;
        const auto to = s.partShown ? s.partTo : 0.0f;

        if (from != m.partFrom || to != m.partTo || s.partBusy != m.partBusy)
        {
            m.partFrom = from;
            m.partTo = to;
            m.partBusy = s.partBusy;
            m.repaint();
        }
    }
}

//==============================================================================
void TolvaEditor::timerCallback()
{
    followZoom();
    followTheme();
    feedMeter();

    // Pass, Clear and snapshot steps run only when the processor's change counter moved; the
    // batch, repaint and marker steps run on every tick.
    if (processor.changes != seenChanges)
    {
        followPass();
        enableClear();
        compareShown();
    }

    followBatch();
    repaintChanged();
    pulseMarker();
}

void TolvaEditor::followZoom()
{
    // There is no TolvaWindow around the editor inside a plugin host, so the size button hides
    // there.
    const auto* window = findParentComponentOfClass<TolvaWindow>();
    sizeButton.setVisible (window != nullptr);

    // A zoom of 1.25 shows as "125%".
    if (window != nullptr)
        sizeButton.setButtonText (juce::String (juce::roundToInt (window->zoom() * 100.0)) + "%");
}

void TolvaEditor::followTheme()
{
    // Another editor changed the theme since this one last applied it.
    if (Tolva::themeChanges == themeStamp)
        return;

    themeStamp = Tolva::themeChanges;
    theme = Tolva::currentTheme;
    applyTheme();
}

void TolvaEditor::feedMeter()
{
    if (meter == nullptr)
        return;

    Tolva::meterGeometry::Values published;

    for (int channel = 0; channel < 2; ++channel)
    {
        // Relaxed loads: each value is read on its own, with no ordering between channels.
        published.rmsDb[channel] = processor.outputRmsDb[channel].load (std::memory_order_relaxed);
        published.holdDb[channel] = processor.outputHoldDb[channel].load (std::memory_order_relaxed);
        published.peakDb[channel] = processor.outputPeakDb[channel].load (std::memory_order_relaxed);
    }

    // feed turns the published values, the last audio block's time and the current time into what
    // the meter shows, including whether it is active.
    const auto shown = Tolva::meterGeometry::feed (published,
                                                   processor.lastBlockMs.load (std::memory_order_relaxed),
                                                   EditorEnvironment::current().millisecondCounter());
    auto key = Tolva::polling::meterKey (shown.active, shown.rmsDb, shown.holdDb, shown.peakDb);

    // The key stands for what the meter shows, so an unchanged key skips the repaint.
    if (key == meter->key)
        return;

    meter->key = std::move (key);

    for (int channel = 0; channel < 2; ++channel)
    {
        meter->rmsDb[channel] = shown.rmsDb[channel];
        meter->holdDb[channel] = shown.holdDb[channel];
        meter->peakDb[channel] = shown.peakDb[channel];
    }

    meter->active = shown.active;
    meter->repaint();
}

void TolvaEditor::followPass()
{
    // newPass decides from the current reading, seenPass and the last export's kind whether a new
    // pass was seen and which tab, if any, it should show.
    const auto pass = Tolva::polling::newPass (processor.current.reading, seenPass, processor.lastExport.reading.kind);

    if (pass.seen)
    {
        seenPass = processor.current.reading.pass;

        if (pass.show != Tolva::Reading::none)
            show ((Tolva::Reading::Kind) pass.show);
    }

    // Recorded even when no pass was new, so this block runs once for each change.
    seenChanges = processor.changes;
}

void TolvaEditor::enableClear()
{
    clear.setEnabled (Tolva::polling::clearEnabled (filesMode, entries.size(), processor.lastExport.reading.kind,
                                                    processor.lastPlayback.reading.kind));
}

// A changed structure key means a full repaint; otherwise a changed value key repaints only the
// value areas. Both keys are stored on a structure change, so the values are not marked dirty a
// second time.
void TolvaEditor::compareShown()
{
    const auto s = shown();
    auto structure = Tolva::snapshot::structureKey (s, kindShown, filesMode, processor.isLive,
                                                    processor.lastExport.reading.kind != Tolva::Reading::none,
                                                    processor.lastPlayback.reading.kind != Tolva::Reading::none);
    auto values = Tolva::snapshot::valueKey (s);

    if (structure != structKey)
    {
        structKey = std::move (structure);
        valueKey = std::move (values);
        structDirty = true;
    }
    else if (values != valueKey)
    {
        valueKey = std::move (values);
        valuesDirty = true;
    }
}

void TolvaEditor::followBatch()
{
    const int changes = processor.batch.changes.load();

    if (changes == seenBatchChanges)
        return;

    seenBatchChanges = changes;
    // Keys of the old copy, taken before it is replaced, to tell a change of the view from
    // progress alone.
    const auto before = Tolva::polling::filesKey (entries, fileIndex);
    const auto figureBefore = Tolva::polling::checkingFigure (entries, fileIndex);
    entries = processor.batch.get();

    if (filesMode)
    {
        // The new batch may be shorter, so the index is brought back into its count.
        fileIndex = Tolva::polling::clampedFileIndex (fileIndex, (int) entries.size());
        clear.setEnabled (! entries.empty());
        layoutStatus();

        if (Tolva::polling::filesKey (entries, fileIndex) != before)
        {
            structDirty = true;
        }
        else
        {
            repaintWithin (*this, statusArea); // the progress alone

            // The advice quotes the same figure while the file is checked: it follows
            // when the whole percent moves, not at every step of the progress.
            if (Tolva::polling::checkingFigure (entries, fileIndex) != figureBefore)
                repaintWithin (*this, adviceArea);
        }
    }

    // An open files panel gets every new copy, in either view.
    if (filesPanel != nullptr)
        filesPanel->setFiles (entries, fileIndex);
}

void TolvaEditor::repaintChanged()
{
    const auto now = EditorEnvironment::current().millisecondCounterHiRes();

    // planRepaint weighs the two flags and the time since the last values repaint, which limits
    // values-only repaints to one every 30 ms at most.
    switch (Tolva::polling::planRepaint (structDirty, valuesDirty, now, lastValueRepaint))
    {
        case Tolva::polling::Repaint::everything:
            structDirty = false;
            valuesDirty = false;
            lastValueRepaint = now;
            updateMap();
            repaint();
            break;

        case Tolva::polling::Repaint::values:
            valuesDirty = false;
            lastValueRepaint = now;
            updateMap();

            // Only the status row, the cards and the room tone show the values.
            for (const auto& area : { statusArea, cardsArea, toneArea })
                repaintWithin (*this, area);

            break;

        case Tolva::polling::Repaint::nothing:
            break;
    }
}

void TolvaEditor::pulseMarker()
{
    const auto panelOpen = aboutPanel != nullptr || exportPanel != nullptr || filesPanel != nullptr;
    // markerTab names the tab whose marker should pulse, or nothing, for example while a panel is
    // open.
    const auto tab = Tolva::polling::markerTab (processor.isLive, panelOpen, filesMode, processor.current.reading.kind, kindShown);

    if (! tab)
        return;

    // For a tab at x 100, width 120, y 40 and height 30, the centre is (208, 55), and the
    // repainted square spans x 199 to 217 and y 46 to 64.
    const auto bounds = (*tab == Tolva::Reading::complete ? exportTab : playbackTab).getBounds();
    const juce::Point<int> centre (bounds.getRight() - markerInset, bounds.getY() + bounds.getHeight() / 2);
    repaintWithin (*this, juce::Rectangle<int> (markerSquare, markerSquare).withCentre (centre));
}
