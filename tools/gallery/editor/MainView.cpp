// The main view's regions in every state that changes how they look: the status bar
// with each badge, the level cards and room-tone row with each card state, the advice
// with its list, and the whole view composed, in both themes. Verdicts are the real
// engine's, on readings made up here.
#include "Pages.h"

#include "core/Verdict.h"
#include "editor/AdviceContent.h"
#include "editor/AdviceList.h"
#include "editor/MainView.h"
#include "editor/Palette.h"
#include "editor/StatusLine.h"
#include "style/Style.h"

namespace
{
using Shown = TolvaEditor::Shown;
using Tolva::Reading;

// Every made-up reading is finished and complete, with the same length, head, tail and format.
// Only the levels vary, and the true peak is always 0.3 above the peak.
Reading reading (float rms, float peak, float noise)
{
    Reading r;
    r.kind = Reading::complete;
    r.finished = true;
    r.seconds = 1384.0f;
    r.rms = rms;
    r.peak = peak;
    r.truePeak = peak + 0.3f;
    r.noise = noise;
    r.head = 1.6f;
    r.tail = 2.4f;
    r.channels = 1;
    r.sampleRate = 44100.0f;
    return r;
}

// A fixed finish time keeps the pages identical between runs. It is read as local time, so the
// milliseconds it holds depend on the machine's time zone.
const std::int64_t finished = juce::Time (2024, 4, 12, 16, 48, 0, 0, true).toMilliseconds();

// The name labels the status row and picks the state by name; walkNote, empty by default, is
// passed through to statusLine.
struct State
{
    juce::String name;
    Shown shown;
    juce::String walkNote = {};
};

// The export-tab view: with exportTab false a reading becomes a playback reading. An empty reading
// stays none and gets no finish time.
Shown exported (Reading r, bool exportTab = true)
{
    Shown s;
    s.exportTab = exportTab;
    r.kind = r.kind == Reading::none ? Reading::none : (exportTab ? Reading::complete : Reading::playback);
    s.now.reading = r;
    s.now.finishedAt = r.kind == Reading::none ? 0 : finished;
    return s;
}

// The reading shown before is kept as before, while now is cut back to 312 seconds, has its tail
// set to -1 and loses its finish time, so it reads as still under way.
Shown running (Shown s)
{
    s.measuring = true;
    s.before = s.now;
    s.now.reading.seconds = 312.0f;
    s.now.reading.tail = -1.0f;
    s.now.finishedAt = 0;
    return s;
}

// The file view: the whole-file reading and facts start as copies of the current ones. An mp3 gets
// a constant 192 kbps, other formats 0 and no constant rate.
Shown fileOf (Reading r, int format, const juce::String& name, int selected, int count)
{
    Shown s;
    s.files = true;
    s.count = count;
    s.selected = selected;
    s.name = name;
    s.facts.format = format;
    s.facts.fileName = name;
    s.facts.sampleRate = 44100.0f;
    s.facts.channels = 1;
    s.facts.minKbps = s.facts.maxKbps = format == Tolva::FileFacts::mp3 ? 192 : 0;
    s.facts.cbr = format == Tolva::FileFacts::mp3;
    s.now.reading = r;
    s.whole = s.now;
    s.wholeFacts = s.facts;

    // A file with no reading yet is shown as being checked, part way through.
    if (r.kind == Reading::none)
    {
        s.busy = true;
        s.progress = 0.415f;
    }

    return s;
}

// The shown part is always 62 to 130 seconds, but the file facts only carry that range once the
// part is done; while busy they hold -1.
Shown part (Shown s, bool busy)
{
    s.partShown = true;
    s.partBusy = busy;
    s.partFrom = 62.0f;
    s.partTo = 130.0f;
    s.facts.partFrom = busy ? -1.0f : 62.0f;
    s.facts.partTo = busy ? -1.0f : 130.0f;
    return s;
}

// An empty reading gets a default verdict without judging. File facts are passed only in the file
// view, and the map may be null.
Tolva::Verdict verdictOf (const Shown& s)
{
    if (s.now.reading.kind == Reading::none)
        return {};

    return Tolva::judge (s.now.reading, s.now.map.get(), s.files ? &s.facts : nullptr);
}

// The states are rebuilt on every call, and named() calls this for each lookup.
std::vector<State> states()
{
    const auto good = reading (-20.1f, -4.2f, -66.0f);
    auto quiet = reading (-26.4f, -1.2f, -52.0f);
    auto justOver = reading (-19.2f, -2.8f, -63.0f);
    justOver.head = 0.6f;
    justOver.tail = 7.25f;
    // The noise floor is at -100 and flagged as gated, with a silent gap and a silent head.
    auto gated = reading (-21.0f, -5.0f, -100.0f);
    gated.noiseGated = true;
    gated.gapSilence = 4.2f;
    gated.headSilent = true;
    auto risky = reading (-19.0f, -3.2f, -64.0f);
    risky.truePeak = -2.3f;
    auto silent = reading (-100.0f, -100.0f, -100.0f);
    // All levels are at -100, and the head and tail take the same -1 that running() gives an
    // unfinished tail.
    silent.head = silent.tail = -1.0f;

    // fileOf marks an empty reading busy; clearing that lets the error show instead of progress.
    auto unreadable = fileOf ({}, Tolva::FileFacts::wav, "Chapter 07 - The Long Road Home, final master (2).wav", 6, 12);
    unreadable.busy = false;
    unreadable.error = "Not an audio file this reads.";

    // The walk-stopped states use a count of 1000 and are the only ones that set walkNote.
    return {
        { "waiting", exported ({}) },
        { "passes", exported (good) },
        { "playback-only", exported (good, false) },
        { "to-fix", exported (quiet) },
        { "just-over", exported (justOver) },
        { "silent-pauses", exported (gated) },
        { "true-peak-risk", exported (risky) },
        { "silent", exported (silent) },
        { "measuring", running (exported (quiet)) },
        { "no-files", fileOf ({}, Tolva::FileFacts::wav, {}, -1, 0) },
        { "checking", fileOf ({}, Tolva::FileFacts::wav, "Chapter 02.wav", 1, 12) },
        { "cant-read", unreadable },
        { "mp3-passes", fileOf (good, Tolva::FileFacts::mp3, "Chapter 03.mp3", 2, 12) },
        { "book-passes", fileOf (good, Tolva::FileFacts::m4b, "The Whole Book.m4b", 0, 1) },
        { "part-checking", part (fileOf (good, Tolva::FileFacts::m4b, "The Whole Book.m4b", 0, 1), true) },
        { "part-passes", part (fileOf (good, Tolva::FileFacts::m4b, "The Whole Book.m4b", 0, 1), false) },
        { "walk-stopped", fileOf (good, Tolva::FileFacts::wav, "Chapter 01.wav", 0, 1000), "Folder too big: stopped looking early" },
        { "walk-stopped-checking", fileOf ({}, Tolva::FileFacts::wav, "Chapter 14 - The Lighthouse Keeper.wav", 13, 1000), "Folder too big: stopped looking early" },
    };
}

// Files named in other scripts, which the embedded faces lack: an installed face draws
// those characters (the set-up installs one for the tests and this gallery).
std::vector<State> scriptStates()
{
    const auto good = reading (-20.1f, -4.2f, -66.0f);
    const auto quiet = reading (-26.4f, -1.2f, -52.0f);
    // The byte strings are read as UTF-8, so their non-Latin characters reach the drawing code
    // intact.
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };

    return {
        { "chinese", fileOf (good, Tolva::FileFacts::wav, utf8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0 \xe5\xba\x8f.wav"), 0, 12) },
        { "japanese", fileOf (good, Tolva::FileFacts::wav, utf8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0\xe3\x80\x80\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81\xe3\x81\xab.wav"), 1, 12) },
        { "checking", fileOf ({}, Tolva::FileFacts::wav, utf8 ("\xe7\xac\xac\xe4\xba\x8c\xe7\xab\xa0\xe3\x80\x80\xe6\x97\x85\xe7\xab\x8b\xe3\x81\xa1.wav"), 2, 12) },
        { "long-name", fileOf (quiet, Tolva::FileFacts::wav, utf8 ("\xe7\xac\xac\xe5\x8d\x81\xe4\xba\x8c\xe7\xab\xa0\xe3\x80\x80\xe9\x95\xb7\xe3\x81\x84\xe5\xa4\x9c\xe3\x81\xae\xe7\x89\xa9\xe8\xaa\x9e\xe3\x80\x81\xe3\x81\x9d\xe3\x81\x97\xe3\x81\xa6\xe5\xa4\x9c\xe6\x98\x8e\xe3\x81\x91\xe3\x81\xbe\xe3\x81\xa7\xe3\x81\xae\xe5\x87\xba\xe6\x9d\xa5\xe4\xba\x8b\xe3\x81\xae\xe3\x81\x99\xe3\x81\xb9\xe3\x81\xa6\xef\xbc\x88\xe5\xae\x8c\xe5\x85\xa8\xe7\x89\x88\xe3\x83\xbb\xe6\x9c\x80\xe7\xb5\x82\xe3\x83\x9e\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\xef\xbc\x89.wav"), 11, 12) },
    };
}

// Each page starts here: the palette, the global style flag and a frame-coloured background.
void setUp (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    quarn::style::refined = true;
    g.fillAll (Tolva::colours::frame);
}

// The plugin's layout at the design size, moved to the page's origin.
constexpr int pageWidth = 950;

// One status row at y. Its text area ends at 748 in the file view and at 840 otherwise, so it is
// 374 or 466 wide.
void paintStatus (juce::Graphics& g, const State& state, int y)
{
    Tolva::StatusBarLayout bar;
    bar.area = { 24, y, 902, 46 };
    bar.tabWell = { 58, y + 9, 300, 28 };
    bar.text = { 374, y, (state.shown.files ? 748 : 840) - 374, 46 };
    // The verdict is judged afresh for each row from the state's own reading.
    Tolva::paintStatusBar (g, bar, Tolva::statusLine (state.shown, verdictOf (state.shown), state.walkNote));

    g.setColour (Tolva::colours::faint);
    g.setFont (11.0f);
    // The state's name is drawn faintly over the tab well, so each row on the page is labelled.
    g.drawText (state.name, juce::Rectangle<int> (80, y + 9, 280, 28), juce::Justification::centredLeft);
}

void paintCardsAndTone (juce::Graphics& g, const Shown& s, int y)
{
    const auto verdict = verdictOf (s);
    // The cards and the room-tone row sit 12 px apart under one panel, their union (24, y, 794,
    // 212). At y 12 this ends at 224, inside the 236-high card pages.
    const juce::Rectangle<int> cards (24, y, 794, 148), tone (24, y + 160, 794, 52);
    Tolva::paintPanel (g, cards.getUnion (tone).toFloat(), Tolva::colours::panel, Tolva::colours::panelEdge, 4.0f);
    Tolva::paintLevelCards (g, cards, s, verdict);
    Tolva::paintRoomToneRow (g, tone, s, verdict);
}

void paintAdvice (juce::Graphics& g, const Shown& shown, bool oxbel, int y)
{
    // The advice subject can pick its own view and verdict, and the content is built from those
    // rather than from the arguments.
    const auto subject = Tolva::adviceSubject (shown, verdictOf (shown));
    const auto content = Tolva::adviceContent (subject.shown, subject.verdict, oxbel, subject.note.isNotEmpty());
    Tolva::paintAdviceHeading (g, { 24, y, 902, 270 }, content, subject.note);

    TolvaEditor::AdviceList list;
    // The list is laid out 852 wide, inside the 866-wide clip below.
    list.rebuild (content, 852);

    // Restores the clip and origin, so the pages that paint advice last can rely on it.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (42, y + 52, 866, 202);
    g.setOrigin (42, y + 52);
    list.paint (g);
}

// These names must match states(); an unknown name yields a default State and paints an empty
// view.
const auto cardStates = { "waiting", "passes", "to-fix", "just-over", "silent-pauses", "true-peak-risk", "silent", "measuring", "part-passes" };
const auto adviceStates = { std::pair { "to-fix", false }, std::pair { "to-fix", true }, std::pair { "passes", false },
                            std::pair { "mp3-passes", false }, std::pair { "measuring", false }, std::pair { "no-files", false } };

// Linear search over a freshly built list, returning a copy; an empty State if no name matches.
State named (const juce::String& name)
{
    for (auto& state : states())
        if (state.name == name)
            return state;

    return {};
}

bool addPages()
{
    for (const auto dark : { true, false })
    {
        const juce::String theme = dark ? "dark" : "light";
        // The list is used only for the page height, 18 × 56 + 10 = 1018; the paint calls states()
        // again.
        const auto all = states();

        TolvaGallery::add ({ "mainview-status-" + theme, pageWidth, (int) all.size() * 56 + 10, [dark] (juce::Graphics& g) {
                                setUp (g, dark);
                                int y = 10;
                                for (const auto& state : states())
                                {
                                    paintStatus (g, state, y);
                                    y += 56;
                                }
                            } });

        // Four script states give a height of 4 × 56 + 10 = 234.
        TolvaGallery::add ({ "mainview-status-scripts-" + theme, pageWidth, (int) scriptStates().size() * 56 + 10, [dark] (juce::Graphics& g) {
                                setUp (g, dark);
                                int y = 10;
                                for (const auto& state : scriptStates())
                                {
                                    paintStatus (g, state, y);
                                    y += 56;
                                }
                            } });

        // The advice names the file it checks.
        TolvaGallery::add ({ "mainview-advice-scripts-" + theme, pageWidth, 294, [dark] (juce::Graphics& g) {
                                setUp (g, dark);
                                // Only the script state named "checking" is painted on this page.
                                for (const auto& state : scriptStates())
                                    if (state.name == "checking")
                                        paintAdvice (g, state.shown, false, 12);
                            } });

        for (const auto* name : cardStates)
            TolvaGallery::add ({ "mainview-cards-" + juce::String (name) + "-" + theme, 818, 236, [dark, name] (juce::Graphics& g) {
                                    setUp (g, dark);
                                    paintCardsAndTone (g, named (name).shown, 12);
                                } });

        // The oxbel flag adds "-oxbel-" to the page name and is passed through to adviceContent.
        for (const auto& [name, oxbel] : adviceStates)
            TolvaGallery::add ({ "mainview-advice-" + juce::String (name) + (oxbel ? "-oxbel-" : "-") + theme, pageWidth, 294,
                                 [dark, name = name, oxbel = oxbel] (juce::Graphics& g) {
                                     setUp (g, dark);
                                     paintAdvice (g, named (name).shown, oxbel, 12);
                                 } });

        // The whole-view pages stack the header, status, cards and advice inside one frame. The
        // advice runs from 484 to 754, inside the frame's bottom at 58 + 708 = 766.
        for (const auto* name : { "to-fix", "passes", "measuring", "part-passes" })
            TolvaGallery::add ({ "mainview-whole-" + juce::String (name) + "-" + theme, pageWidth, 800, [dark, name] (juce::Graphics& g) {
                                    setUp (g, dark);
                                    // This covers setUp's frame fill with the window colour; only
                                    // the panel below uses the frame colour.
                                    g.fillAll (Tolva::colours::window);
                                    Tolva::paintHeader (g, { 20, 0, 910, 58 });
                                    Tolva::paintPanel (g, { 12.0f, 58.0f, 926.0f, 708.0f }, Tolva::colours::frame, Tolva::colours::frameEdge, 4.8f);
                                    const auto state = named (name);
                                    paintStatus (g, state, 70);
                                    paintCardsAndTone (g, state.shown, 260);
                                    paintAdvice (g, state.shown, false, 484);
                                } });
    }

    return true;
}

// Runs addPages during static initialisation, registering this file's pages for both themes.
const bool added = addPages();
} // namespace
