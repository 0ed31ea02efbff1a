#pragma once

#include "TolvaEditorTestAccess.h"

#include "editor/EditorEnvironment.h"
#include "editor/TolvaWindow.h"
#include "processor/TolvaProcessor.h"

#include <cmath>
#include <memory>

/** The states the whole editor is looked at in (the editor gallery) and painted in (the
    smoke tests): a real processor whose records are set as a host's passes would leave
    them, and for the app's files view a file batch fed through its measuring function.
    Message thread, with JUCE's GUI initialised. */
namespace TolvaTest
{

enum class Canned
{
    noReading,     // a plugin that has not heard a pass yet
    passingExport, // the last export meets every rule
    failingExport, // the last export fails on level, peaks and noise
    playback,      // only a playback was heard
    runningPass,   // an export is being measured while the last one is shown
    files          // the app: three files, measured, failed and being measured
};

struct CannedName
{
    Canned state;
    const char* name;
};

inline constexpr CannedName cannedStates[] = {
    { Canned::noReading, "no-reading" },
    { Canned::passingExport, "passing-export" },
    { Canned::failingExport, "failing-export" },
    { Canned::playback, "playback" },
    { Canned::runningPass, "running-pass" },
    { Canned::files, "files" },
};

/** A reading of a chapter, complete or a playback. */
inline Tolva::Reading cannedReading (int kind, float seconds, float rms, float peak, float truePeak, float noise, float head, float tail)
{
    Tolva::Reading r;
    r.kind = kind;
    r.finished = true;
    r.pass = 1;
    r.seconds = seconds;
    r.rms = rms;
    r.peak = peak;
    r.truePeak = truePeak;
    r.noise = noise;
    r.head = head;
    r.tail = tail;
    r.channels = 1;
    r.sampleRate = 44100.0f;
    return r;
}

/** A level map that rises and falls like speech around the reading's level, with room
    tone at both ends and the reading's peaks; overs where the peak is above -3 dBFS. */
inline std::shared_ptr<Tolva::History> cannedMap (const Tolva::Reading& r, int seed)
{
    auto map = std::make_shared<Tolva::History>();
    juce::Random random (seed);

    map->binSeconds = 0.1;
    while (r.seconds / map->binSeconds > Tolva::History::maxBins)
        map->binSeconds *= 2.0;

    map->binCount = std::min (Tolva::History::maxBins, (int) (r.seconds / map->binSeconds));

    for (int i = 0; i < map->binCount; ++i)
    {
        const auto t = (float) (i * map->binSeconds);
        const auto inTone = t < std::max (r.head, 0.0f) || t > r.seconds - std::max (r.tail, 0.0f);
        const auto phrase = 0.5f + 0.5f * std::sin (t * 0.9f) * std::sin (t * 0.23f + 1.0f);
        const auto level = inTone ? r.noise + random.nextFloat() * 2.0f
                                  : r.rms + 6.0f * phrase - 4.0f + random.nextFloat() * 3.0f;
        const auto peak = inTone ? level + 8.0f : std::min (r.peak, level + 9.0f + random.nextFloat() * 4.0f);

        map->power[i] = std::pow (10.0f, level / 10.0f);
        map->peak[i] = std::pow (10.0f, peak / 20.0f);
    }

    if (r.peak > -3.0f)
    {
        for (const auto at : { 0.18f, 0.41f, 0.66f, 0.9f })
        {
            map->eventSeconds[map->eventCount] = at * r.seconds;
            map->eventPeak[map->eventCount] = std::pow (10.0f, r.peak / 20.0f);
            ++map->eventCount;
        }

        map->eventsTotal = 7;
    }

    return map;
}

inline Tolva::Pass cannedPass (const Tolva::Reading& r, int seed)
{
    // Filed a quarter of an hour before a fixed moment, so pictures do not change.
    return { r, juce::Time (2025, 2, 14, 10, 45, 0).toMilliseconds(), cannedMap (r, seed) };
}

/** Files measured by a stand-in: "01 Opening.wav" measures, "02 Chapter One.mp3" fails to
    read, "03 Chapter Two.wav" stays at 40 % until the batch goes. Its measuring thread is
    released before the batch is destroyed. */
class CannedFiles
{
public:
    CannedFiles()
    {
        batch.add ({ "/audiobook/01 Opening.wav", "/audiobook/02 Chapter One.mp3", "/audiobook/03 Chapter Two.wav" });

        // A pool of one thread measures them in turn, so the one that stays is last.
        for (int i = 0; i < 500 && ! settled(); ++i)
            juce::Thread::sleep (2);
    }

    ~CannedFiles() { release.signal(); }

    std::vector<Tolva::FileBatch::Entry> entries() const { return batch.get(); }

private:
    bool settled() const
    {
        const auto e = batch.get();
        return e.size() == 3 && e[0].state == Tolva::FileBatch::done && e[1].state == Tolva::FileBatch::failed
               && e[2].state == Tolva::FileBatch::busy && e[2].progress > 0.0f;
    }

    static Tolva::FileResult measure (juce::WaitableEvent& release, const juce::File& file, const std::function<bool (float)>& progress)
    {
        Tolva::FileResult result;
        result.facts.fileName = file.getFileName();
        result.facts.format = Tolva::FileFacts::formatOf (file);

        if (file.getFileName().startsWith ("02"))
        {
            progress (1.0f);
            result.error = "Couldn't read this file.";
            return result;
        }

        if (file.getFileName().startsWith ("03"))
        {
            while (! release.wait (5))
                if (! progress (0.4f))
                    return {};

            return {};
        }

        progress (1.0f);
        result.facts.sampleRate = 44100.0f;
        result.facts.channels = 1;
        result.reading = cannedReading (Tolva::Reading::complete, 1534.0f, -19.6f, -3.8f, -3.4f, -63.2f, 1.2f, 2.6f);
        result.reading.pass = 0;
        result.history = cannedMap (result.reading, 11);
        return result;
    }

    juce::WaitableEvent release;
    Tolva::FileBatch batch { [this] (const juce::File& file, const std::function<bool (float)>& progress, double, double) { return measure (release, file, progress); } };
};

/** A processor in a canned state with its window around the editor. */
class CannedEditor
{
public:
    explicit CannedEditor (Canned state)
    {
        using Kind = Tolva::Reading::Kind;

        if (state == Canned::files)
        {
            files = std::make_unique<CannedFiles>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        }

        processor = std::make_unique<TolvaProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        auto& p = *processor;
        const auto passing = cannedReading (Kind::complete, 1534.0f, -19.6f, -3.8f, -3.4f, -63.2f, 1.2f, 2.6f);
        const auto failing = cannedReading (Kind::complete, 1712.0f, -24.8f, -1.2f, -0.6f, -54.5f, 0.4f, 7.5f);

        switch (state)
        {
            case Canned::noReading:
            case Canned::files:
                break;

            case Canned::passingExport:
                p.lastExport = p.current = cannedPass (passing, 1);
                p.lastKind = Kind::complete;
                break;

            case Canned::failingExport:
                p.lastExport = p.current = cannedPass (failing, 2);
                p.lastKind = Kind::complete;
                break;

            case Canned::playback:
            {
                auto heard = cannedReading (Kind::playback, 84.0f, -21.3f, -5.1f, -4.7f, -61.0f, -1.0f, -1.0f);
                heard.startSeconds = 312.0f;
                p.lastPlayback = p.current = cannedPass (heard, 3);
                p.lastKind = Kind::playback;
                break;
            }

            case Canned::runningPass:
            {
                p.lastExport = cannedPass (failing, 2);
                auto running = cannedReading (Kind::complete, 412.6f, -20.2f, -3.9f, -3.6f, -62.1f, 1.1f, -1.0f);
                running.finished = false;
                running.pass = 2;
                p.current = { running, 0, cannedMap (running, 4) };
                p.isLive = true;
                p.lastKind = Kind::complete;
                break;
            }
        }

        ++p.changes;
        window.reset (dynamic_cast<TolvaWindow*> (p.createEditor()));

        for (auto* child : window->getChildren())
            if (auto* e = dynamic_cast<TolvaEditor*> (child))
                shown = e;

        if (files != nullptr)
            access().showFiles (files->entries(), 0);
    }

    ~CannedEditor()
    {
        window = nullptr;
        processor = nullptr;
        files = nullptr;
    }

    TolvaProcessor& getProcessor() { return *processor; }
    TolvaWindow& getWindow() { return *window; }
    TolvaEditor& editor() { return *shown; }
    TolvaEditorTestAccess access() { return TolvaEditorTestAccess (*shown); }

    /** The whole editor at its design size, in a theme (0 dark, 1 light). */
    juce::Image paintEditor (int theme)
    {
        access().setTheme (theme);
        auto& e = editor();
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        e.paintEntireComponent (g, true);
        return image;
    }

    /** The window at a zoom, in a theme. */
    juce::Image paintWindow (double zoom, int theme)
    {
        access().setTheme (theme);
        window->setZoom (zoom);
        access().tick(); // the zoom label follows the window
        juce::Image image (juce::Image::ARGB, window->getWidth(), window->getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        window->paintEntireComponent (g, true);
        return image;
    }

private:
    /** The environment in use, with no main display: the windows open as they do where
        there is no X server, whatever display the machine has. */
    static EditorEnvironment withoutADisplay()
    {
        auto e = EditorEnvironment::current();
        e.mainUserArea = [] { return std::optional<juce::Rectangle<int>>(); };
        return e;
    }

    EditorEnvironment::Scoped desktop { withoutADisplay() }; // outlives the window
    std::unique_ptr<CannedFiles> files;                      // outlives the processor and the window that show its entries
    std::unique_ptr<TolvaProcessor> processor;
    std::unique_ptr<TolvaWindow> window;
    TolvaEditor* shown = nullptr; // the window's content
};

} // namespace TolvaTest
