// The level map: a real chapter made with espeak-ng and sox and measured as a dropped
// file is, a real 2-hour file made from it, a part being checked, and the empty and
// measuring states, in both themes and at twice the device scale.
#include "Pages.h"

#include "core/MeasureFile.h"
#include "editor/ChapterMap.h"
#include "editor/Palette.h"
#include "style/Style.h"

#include <iostream>

namespace
{
using Map = TolvaEditor::ChapterMap;

// Sentences of a chapter; the fourth is shouted, and read hot enough to go over -3 dB.
const char* const sentences[] = {
    "Chapter three. The ferry left the harbour an hour before dawn, and the gulls followed it out past the breakwater, crying over the grey water.",
    "Mara stood at the rail with her collar turned up, watching the lights of the town shrink to a thin bright line along the shore.",
    "She had promised herself that she would not look back, and she looked back anyway.",
    "Stop! shouted the deckhand, running the length of the boat. The rope is caught! Somebody grab the rope!",
    "For a long moment nobody moved. Then the engine coughed, the deck shuddered under their feet, and the ferry swung slowly round into the wind.",
    "By the time the sun came up over the headland, the island was already a dark shape on the horizon, and the town was gone.",
};
constexpr int shouted = 3;

struct Measured
{
    Tolva::FileResult chapter, book; // the chapter, and two hours of it in one file
    juce::String problem;            // why there is nothing to show
};

bool run (const juce::StringArray& command, juce::String& problem)
{
    juce::ChildProcess process;

    if (process.start (command, juce::ChildProcess::wantStdErr) && process.waitForProcessToFinish (120000) && process.getExitCode() == 0)
        return true;

    problem = command[0] + " failed: " + process.readAllProcessOutput().trim();
    return false;
}

Tolva::FileResult measure (const juce::File& file)
{
    return Tolva::measureFile (
        file, [] (float) { return true; },
        -1.0, -1.0);
}

/** Speaks each sentence, compresses it as a narrator's chain would and levels it, joins
    them with pauses, pads the ends with room tone and lays a quiet noise floor under
    the whole; then repeats it to two hours. */
Measured makeAndMeasure()
{
    Measured measured;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tolva-map-gallery", "");
    folder.createDirectory();
    const auto path = [&] (const juce::String& name) { return folder.getChildFile (name).getFullPathName(); };

    juce::StringArray voice { "sox" };
    auto ok = true;

    for (int i = 0; ok && i < (int) std::size (sentences); ++i)
    {
        const auto spoken = path ("s" + juce::String (i) + ".wav");
        const auto levelled = path ("v" + juce::String (i) + ".wav");
        ok = run ({ "espeak-ng", "-v", "en-gb", "-s", "160", "-w", spoken, sentences[i] }, measured.problem) && run ({ "sox", spoken, levelled, "rate", "-v", "44100", "compand", "0.005,0.12", "-70,-70,-40,-28,-20,-12,0,-6", "-5", "norm", i == shouted ? "-0.8" : "-4", "pad", "0", "0.9" }, measured.problem);
        voice.add (levelled);
    }

    voice.addArray ({ path ("voice.wav"), "pad", "1.6", "2.4" });

    ok = ok && run (voice, measured.problem) && run ({ "sox", "-R", path ("voice.wav"), path ("noise.wav"), "synth", "pinknoise", "vol", "0.0006" }, measured.problem) && run ({ "sox", "-m", "-v", "1", path ("voice.wav"), "-v", "1", path ("noise.wav"), path ("chapter.wav") }, measured.problem) && run ({ "sox", path ("chapter.wav"), path ("book.wav"), "repeat", "150", "trim", "0", "7200" }, measured.problem);

    if (ok)
    {
        measured.chapter = measure (folder.getChildFile ("chapter.wav"));
        measured.book = measure (folder.getChildFile ("book.wav"));

        if (measured.chapter.history == nullptr || measured.book.history == nullptr)
            measured.problem = "measuring failed: " + measured.chapter.error + " " + measured.book.error;
    }

    folder.deleteRecursively();

    if (measured.problem.isNotEmpty())
        std::cerr << "tolva_editor_gallery: " << measured.problem << "\n";

    return measured;
}

const Measured& measured()
{
    static const Measured all = makeAndMeasure();
    return all;
}

constexpr int margin = 12;
constexpr int pluginWidth = 794, appWidth = 902, mapHeight = 120;

/** A map of width painted at (margin, y) on the page, over the body's panel colour. */
void paintMap (juce::Graphics& g, int y, int width, const std::function<void (Map&)>& setUp)
{
    Map map;
    map.setSize (width, mapHeight);
    setUp (map);

    // A first paint lays out the plot and the whole-file button that the mouse needs.
    juce::Image scratch (juce::Image::ARGB, width, mapHeight, true);
    {
        juce::Graphics sg (scratch);
        map.paintEntireComponent (sg, true);
    }

    const juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (margin, y);
    map.paintEntireComponent (g, true);
}

void show (Map& map, const Tolva::FileResult& result)
{
    map.reading = result.reading;
    map.map = result.history;
}

/** x of the first stored over of the map, for pointing at it. */
float firstOverX (const Map& map, float width)
{
    const auto D = std::max ((double) map.reading.seconds, map.map->binCount * map.map->binSeconds);
    return 14.0f + (float) (map.map->eventSeconds[0] / D) * (width - 28.0f);
}

void page (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    quarn::style::refined = true;
    g.fillAll (Tolva::colours::panel);
}

bool problem (juce::Graphics& g)
{
    if (measured().problem.isEmpty())
        return false;

    g.setColour (Tolva::colours::text);
    g.drawText (measured().problem, g.getClipBounds(), juce::Justification::centred);
    return true;
}

// The chapter as the last export of a host project that started at 12.3 s: the pointer
// rests on the shouted over, so the tip snaps to it and shows the project time too.
void chapterPage (juce::Graphics& g, bool dark)
{
    page (g, dark);

    if (problem (g))
        return;

    paintMap (g, margin, pluginWidth, [] (Map& map) {
        show (map, measured().chapter);
        map.exportTab = true;
        map.reading.startSeconds = 12.3f;
        map.hoverX = std::round (firstOverX (map, pluginWidth)) + 3.0f; });

    paintMap (g, 2 * margin + mapHeight, pluginWidth, [] (Map& map) {
        show (map, measured().chapter);
        map.exportTab = true; });
}

// Two hours in one file, in the app's wider files view, pointed at.
void bookPage (juce::Graphics& g, bool dark)
{
    page (g, dark);

    if (problem (g))
        return;

    paintMap (g, margin, appWidth, [] (Map& map) {
        show (map, measured().book);
        map.files = true;
        map.hoverX = 610.0f; });
}

// A part: being dragged, being checked, and checked.
void partPage (juce::Graphics& g, bool dark)
{
    page (g, dark);

    if (problem (g))
        return;

    paintMap (g, margin, pluginWidth, [] (Map& map) {
        show (map, measured().chapter);
        map.files = true;
        map.partFrom = 14.0f;
        map.partTo = 23.5f;
        map.dragging = true; });

    paintMap (g, 2 * margin + mapHeight, pluginWidth, [] (Map& map) {
        show (map, measured().chapter);
        map.files = true;
        map.partFrom = 14.0f;
        map.partTo = 23.5f;
        map.partBusy = true; });

    paintMap (g, 3 * margin + 2 * mapHeight, pluginWidth, [] (Map& map) {
        show (map, measured().chapter);
        map.files = true;
        map.partFrom = 40.0f;
        map.partTo = measured().chapter.reading.seconds;
        map.hoverX = 200.0f; });
}

// No files yet; an export being measured over the last one; the first export being
// measured; nothing yet; a file that couldn't be read; a file too short to draw; a
// silent file.
void statesPage (juce::Graphics& g, bool dark)
{
    page (g, dark);

    paintMap (g, margin, pluginWidth, [] (Map& map) { map.files = map.noFiles = true; });

    if (measured().problem.isEmpty())
        paintMap (g, 2 * margin + mapHeight, pluginWidth, [] (Map& map) {
            show (map, measured().chapter);
            map.exportTab = true;
            map.measuringSeconds = 42; });

    paintMap (g, 3 * margin + 2 * mapHeight, pluginWidth, [] (Map& map) {
        map.exportTab = true;
        map.measuringSeconds = 42; });

    paintMap (g, 4 * margin + 3 * mapHeight, pluginWidth, [] (Map&) {});

    paintMap (g, 5 * margin + 4 * mapHeight, pluginWidth, [] (Map& map) { map.files = map.unreadable = true; });

    // Measured files with no bin of the map: 50 ms of sound, and digital silence.
    const auto noBins = std::make_shared<Tolva::History>();

    for (const auto& [row, rms] : { std::pair { 5, -21.0f }, std::pair { 6, -100.0f } })
    {
        paintMap (g, (row + 1) * margin + row * mapHeight, pluginWidth, [&noBins, rms = rms] (Map& map) {
            map.files = true;
            map.reading.kind = Tolva::Reading::complete;
            map.reading.finished = true;
            map.reading.seconds = rms > -99.0f ? 0.05f : 12.0f;
            map.reading.rms = rms;
            map.map = noBins; });
    }
}

// The chapter at twice the device scale, as on a high-density screen at 100 %.
void sharpPage (juce::Graphics& g, bool dark)
{
    g.addTransform (juce::AffineTransform::scale (2.0f));
    chapterPage (g, dark);
}

constexpr int w = pluginWidth + 2 * margin;
constexpr int oneMap = mapHeight + 2 * margin;
constexpr int twoMaps = 2 * mapHeight + 3 * margin;

const bool added = TolvaGallery::add ({ "map-chapter-dark", w, twoMaps, [] (juce::Graphics& g) { chapterPage (g, true); } }) && TolvaGallery::add ({ "map-chapter-light", w, twoMaps, [] (juce::Graphics& g) { chapterPage (g, false); } }) && TolvaGallery::add ({ "map-chapter-2x-dark", 2 * w, 2 * twoMaps, [] (juce::Graphics& g) { sharpPage (g, true); } }) && TolvaGallery::add ({ "map-book-dark", appWidth + 2 * margin, oneMap, [] (juce::Graphics& g) { bookPage (g, true); } }) && TolvaGallery::add ({ "map-book-light", appWidth + 2 * margin, oneMap, [] (juce::Graphics& g) { bookPage (g, false); } }) && TolvaGallery::add ({ "map-part-dark", w, 3 * mapHeight + 4 * margin, [] (juce::Graphics& g) { partPage (g, true); } }) && TolvaGallery::add ({ "map-part-light", w, 3 * mapHeight + 4 * margin, [] (juce::Graphics& g) { partPage (g, false); } }) && TolvaGallery::add ({ "map-states-dark", w, 7 * mapHeight + 8 * margin, [] (juce::Graphics& g) { statesPage (g, true); } }) && TolvaGallery::add ({ "map-states-light", w, 7 * mapHeight + 8 * margin, [] (juce::Graphics& g) { statesPage (g, false); } });
} // namespace
