#pragma once

// Snapshots of what the main view shows, built the way the editor's snapshot builds
// them (a live tab's record, a running pass over an older one, a selected file with or
// without its part), and judged with the real verdict engine.
#include "core/Verdict.h"
#include "editor/TolvaEditor.h"

#include <vector>

namespace TolvaTest::mainview
{

using Shown = TolvaEditor::Shown;

/** A measured chapter: ten minutes of clean speech at 44.1 kHz that passes everything. */
inline Tolva::Reading chapter (float rms = -20.0f, float peak = -4.0f, float noise = -65.0f)
{
    Tolva::Reading r;
    r.kind = Tolva::Reading::complete;
    r.finished = true;
    r.seconds = 600.0f;
    r.rms = rms;
    r.peak = peak;
    r.truePeak = peak + 0.2f;
    r.noise = noise;
    r.head = 2.0f;
    r.tail = 3.0f;
    r.channels = 1;
    r.sampleRate = 44100.0f;
    return r;
}

/** 14:31 on a day in local time, as the wall clock shows a finish time. */
inline std::int64_t at1431()
{
    return juce::Time (2024, 2, 3, 14, 31, 5, 0, true).toMilliseconds();
}

/** The live view with a record on the export tab (exportTab) or the playback tab. */
inline Shown live (Tolva::Reading r, bool exportTab = true, std::int64_t finishedAt = at1431())
{
    if (! exportTab && r.kind == Tolva::Reading::complete)
        r.kind = Tolva::Reading::playback;

    Shown s;
    s.exportTab = exportTab;
    s.now.reading = r;
    s.now.finishedAt = r.kind == Tolva::Reading::none ? 0 : finishedAt;
    return s;
}

/** A live pass running on the shown tab, over the tab's older record when before has a reading. */
inline Shown measuring (float seconds, Tolva::Reading before = {}, bool exportTab = true)
{
    auto r = chapter();
    r.finished = false;
    r.seconds = seconds;
    r.head = 2.0f;
    r.tail = -1.0f;

    auto s = live (r, exportTab, 0);
    s.measuring = true;

    if (before.kind != Tolva::Reading::none)
    {
        s.before.reading = before;
        s.before.finishedAt = at1431();
    }

    return s;
}

/** The files view with count files, the selected one measured as r (whose name has the
    format's extension). */
inline Shown file (Tolva::Reading r, int format = Tolva::FileFacts::wav, int selected = 0, int count = 1)
{
    Shown s;
    s.files = true;
    s.exportTab = true;
    s.count = count;
    s.selected = selected;
    s.facts.format = format;
    s.name = juce::String ("ch") + juce::String (selected + 1).paddedLeft ('0', 2) + "." + juce::String (Tolva::FileFacts::nameOf (format)).toLowerCase();
    s.facts.fileName = s.name;
    s.facts.sampleRate = r.sampleRate;
    s.facts.channels = r.channels;

    if (format == Tolva::FileFacts::mp3)
    {
        s.facts.minKbps = s.facts.maxKbps = 192;
        s.facts.cbr = true;
    }

    r.pass = 0;
    s.now.reading = r;
    s.whole = s.now;
    s.wholeFacts = s.facts;
    s.progress = 1.0f;
    return s;
}

/** The files view with the selected file still queued or being measured. */
inline Shown checkingFile (float progress, int selected = 0, int count = 1)
{
    auto s = file ({}, Tolva::FileFacts::wav, selected, count);
    s.facts = {};
    s.wholeFacts = {};
    s.busy = true;
    s.progress = progress;
    return s;
}

/** The files view with a file that could not be read. */
inline Shown unreadable (const juce::String& error = "The file could not be opened.")
{
    auto s = file ({}, Tolva::FileFacts::wav);
    s.facts = {};
    s.wholeFacts = {};
    s.name = "broken.wav";
    s.error = error;
    return s;
}

/** A part of the selected file: being checked (busy), or checked and measured as part. */
inline Shown withPart (Shown s, float from, float to, bool busy, Tolva::Reading part = {})
{
    s.partShown = true;
    s.partBusy = busy;
    s.partFrom = from;
    s.partTo = to;

    if (! busy)
    {
        s.now.reading = part;
        s.facts.partFrom = from;
        s.facts.partTo = to;
    }

    return s;
}

inline Tolva::Verdict verdictOf (const Shown& s)
{
    if (s.now.reading.kind == Tolva::Reading::none)
        return {};

    return Tolva::judge (s.now.reading, s.now.map.get(), s.files ? &s.facts : nullptr);
}

/** Every state the main view paints, named, for smoke paints and pictures. */
struct CannedState
{
    const char* name;
    Shown shown;
};

inline std::vector<CannedState> mainViewStates()
{
    auto failing = chapter (-26.4f, -1.2f, -52.0f);
    auto gated = chapter (-20.0f, -4.0f, -100.0f);
    gated.noiseGated = true;
    gated.gapSilence = 4.2f;
    auto shortEnds = chapter (-20.0f, -2.8f);
    shortEnds.head = 0.6f;
    shortEnds.tail = 7.25f;
    shortEnds.tailSilent = false;
    auto silent = chapter (-100.0f, -100.0f, -100.0f);
    silent.head = silent.tail = -1.0f;

    return {
        { "waiting-export", live ({}) },
        { "waiting-playback", live ({}, false) },
        { "passes", live (chapter()) },
        { "passing-playback", live (chapter(), false) },
        { "to-fix", live (failing) },
        { "silent-pauses", live (gated) },
        { "short-and-long-ends", live (shortEnds) },
        { "silent", live (silent) },
        { "measuring-first", measuring (42.0f) },
        { "measuring-over-last", measuring (42.0f, failing) },
        { "no-files", file ({}, Tolva::FileFacts::wav, 0, 0) },
        { "file-checking", checkingFile (0.415f, 1, 5) },
        { "file-unreadable", unreadable() },
        { "mp3-passes", file (chapter(), Tolva::FileFacts::mp3, 1, 5) },
        { "book-passes", file (chapter(), Tolva::FileFacts::m4b) },
        { "part-checking", withPart (file (chapter(), Tolva::FileFacts::m4b), 62.0f, 130.0f, true) },
        { "part-passes", withPart (file (chapter(), Tolva::FileFacts::m4b), 62.0f, 130.0f, false, chapter()) },
    };
}

} // namespace TolvaTest::mainview
