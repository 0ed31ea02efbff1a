// The three panels over the editor's design size, in both themes: the files list with a
// book of several chapters (one to fix, one of another format, one digitally silent, one
// unreadable, one still being checked), the export rules for a file and for the plugin's
// live view, and the about page of the plugin and of the app.
#include "Pages.h"

#include "editor/Palette.h"
#include "editor/TolvaEditor.h"
#include "editor/panels/AboutPanel.h"
#include "editor/panels/ExportPanel.h"
#include "editor/panels/FilesPanel.h"
#include "style/Style.h"

namespace
{
// Builds a complete, finished reading. Head and tail are fixed at 1.8 and 3.2, and the true peak
// is always 0.3 above the peak, so a peak of -4.1 gives -3.8.
Tolva::Reading chapter (float seconds, float rms, float peak, float noise, float sampleRate = 44100.0f, int channels = 1)
{
    Tolva::Reading r;
    r.kind = Tolva::Reading::complete;
    r.finished = true;
    r.seconds = seconds;
    r.rms = rms;
    r.peak = peak;
    r.truePeak = peak + 0.3f;
    r.noise = noise;
    r.head = 1.8f;
    r.tail = 3.2f;
    r.channels = channels;
    r.sampleRate = sampleRate;
    return r;
}

// A nonzero kbps sets both the minimum and the maximum to that rate and marks the file as constant
// bit rate, so 192 gives 192–192 with cbr true. The default of 0 leaves cbr false, as for the WAV
// chapter.
Tolva::FileFacts facts (int format, float sampleRate, int channels, int kbps = 0)
{
    Tolva::FileFacts f;
    f.format = format;
    f.sampleRate = sampleRate;
    f.channels = channels;
    f.minKbps = f.maxKbps = kbps;
    f.cbr = kbps > 0;
    return f;
}

// Every row's file is a child of the same fixed folder, and only the name differs. Progress
// defaults to 1, so finished and failed rows need not pass it.
Tolva::FileBatch::Entry entry (const juce::String& name, int state, float progress = 1.0f)
{
    Tolva::FileBatch::Entry e;
    e.file = juce::File ("/Books/The Quiet Harbour").getChildFile (name);
    e.state = state;
    e.progress = progress;
    return e;
}

// The row's name is written into the facts here. That lets a caller reuse one facts value for many
// rows, as book() does with mp3.
Tolva::FileBatch::Entry measured (const juce::String& name, Tolva::FileFacts f, Tolva::Reading r)
{
    auto e = entry (name, Tolva::FileBatch::done);
    f.fileName = name;
    e.result.facts = f;
    e.result.reading = r;
    return e;
}

// Ten rows in all. Seven are measured: one is a 48 kHz stereo WAV, and one reads -100 for level,
// peak and noise. The others are one busy row at 46 %, one idle row and one failed row.
std::vector<Tolva::FileBatch::Entry> book()
{
    const auto mp3 = facts (Tolva::FileFacts::mp3, 44100.0f, 1, 192);
    // A failed row is built from entry() rather than measured(). Its facts and reading stay
    // default, and only the error text is set.
    auto unreadable = entry ("09 Epilogue.mp3", Tolva::FileBatch::failed);
    unreadable.result.error = "Couldn't read this file.";

    return {
        measured ("00 Opening Credits.mp3", mp3, chapter (21.4f, -19.6f, -4.1f, -66.2f)),
        measured ("01 The Lighthouse.mp3", mp3, chapter (1834.2f, -20.3f, -3.6f, -64.8f)),
        measured ("02 Low Tide.mp3", mp3, chapter (2011.7f, -25.1f, -1.2f, -57.4f)),
        measured ("03 The Keeper's Log.wav", facts (Tolva::FileFacts::wav, 48000.0f, 2), chapter (1702.9f, -19.9f, -4.4f, -63.0f, 48000.0f, 2)),
        measured ("04 Fog Bank.mp3", mp3, chapter (1923.0f, -19.2f, -3.9f, -65.5f)),
        measured ("05 Night Crossing.mp3", mp3, chapter (2210.5f, -20.8f, -4.7f, -67.1f)),
        entry ("06 Salt and Iron.mp3", Tolva::FileBatch::busy, 0.46f),
        entry ("07 The Second Light.mp3", Tolva::FileBatch::idle, 0.0f),
        measured ("08 High Water.mp3", mp3, chapter (1490.6f, -100.0f, -100.0f, -100.0f)),
        unreadable,
    };
}

// The same book named in Japanese and Chinese, which the embedded faces lack: an
// installed face draws those characters (the set-up installs one).
std::vector<Tolva::FileBatch::Entry> scriptBook()
{
    // Gives the same readings and states as book(), in the same order, but without the silent row,
    // so there are nine rows.
    const auto mp3 = facts (Tolva::FileFacts::mp3, 44100.0f, 1, 192);
    // The names are written as UTF-8 byte escapes. Wrapping them in CharPointer_UTF8 makes
    // juce::String read the bytes as UTF-8.
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    auto unreadable = entry (utf8 ("\xe7\xb5\x82\xe7\xab\xa0.mp3"), Tolva::FileBatch::failed);
    unreadable.result.error = "Couldn't read this file.";

    return {
        measured (utf8 ("\xe5\xba\x8f\xe7\xab\xa0\xe3\x80\x80\xe9\x9c\xa7\xe3\x81\xae\xe6\xb8\xaf.mp3"), mp3, chapter (21.4f, -19.6f, -4.1f, -66.2f)),
        measured (utf8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0\xe3\x80\x80\xe7\x81\xaf\xe5\x8f\xb0\xe5\xae\x88.mp3"), mp3, chapter (1834.2f, -20.3f, -3.6f, -64.8f)),
        measured (utf8 ("\xe7\xac\xac\xe4\xba\x8c\xe7\xab\xa0\xe3\x80\x80\xe5\xbc\x95\xe3\x81\x8d\xe6\xbd\xae.mp3"), mp3, chapter (2011.7f, -25.1f, -1.2f, -57.4f)),
        measured (utf8 ("\xe7\xac\xac\xe4\xb8\x89\xe7\xab\xa0\xe3\x80\x80\xe8\x88\xaa\xe6\xb5\xb7\xe6\x97\xa5\xe8\xaa\x8c.wav"), facts (Tolva::FileFacts::wav, 48000.0f, 2), chapter (1702.9f, -19.9f, -4.4f, -63.0f, 48000.0f, 2)),
        measured (utf8 ("\xe7\xac\xac\xe5\x9b\x9b\xe7\xab\xa0 \xe9\x9b\xbe\xe4\xb8\xad\xe7\x9a\x84\xe5\xb2\xb8.mp3"), mp3, chapter (1923.0f, -19.2f, -3.9f, -65.5f)),
        measured (utf8 ("\xe7\xac\xac\xe4\xba\x94\xe7\xab\xa0\xe3\x80\x80\xe5\xa4\x9c\xe3\x81\xae\xe6\xb8\xa1\xe3\x81\x97.mp3"), mp3, chapter (2210.5f, -20.8f, -4.7f, -67.1f)),
        entry (utf8 ("\xe7\xac\xac\xe5\x85\xad\xe7\xab\xa0\xe3\x80\x80\xe5\xa1\xa9\xe3\x81\xa8\xe9\x89\x84.mp3"), Tolva::FileBatch::busy, 0.46f),
        entry (utf8 ("\xe7\xac\xac\xe5\x8d\x81\xe4\xba\x8c\xe7\xab\xa0\xe3\x80\x80\xe9\x95\xb7\xe3\x81\x84\xe5\xa4\x9c\xe3\x81\xae\xe7\x89\xa9\xe8\xaa\x9e\xe3\x80\x81\xe3\x81\x9d\xe3\x81\x97\xe3\x81\xa6\xe5\xa4\x9c\xe6\x98\x8e\xe3\x81\x91\xe3\x81\xbe\xe3\x81\xa7\xe3\x81\xae\xe5\x87\xba\xe6\x9d\xa5\xe4\xba\x8b.mp3"), Tolva::FileBatch::idle, 0.0f),
        unreadable,
    };
}

// Every panel page runs this before its panel is built, so the panel is made and painted with the
// chosen theme and the refined style already set.
void begin (juce::Graphics& g, bool dark)
{
    Tolva::useColours (dark);
    quarn::style::refined = true;
    g.fillAll (Tolva::colours::window);
}

void paintFiles (juce::Graphics& g, bool dark, const std::vector<Tolva::FileBatch::Entry>& files = book())
{
    begin (g, dark);
    // The look is a local.
    TolvaEditor::Look look; // the editor's, which the panel takes over inside it
    TolvaEditor::FilesPanel panel;
    panel.setLookAndFeel (&look);
    panel.setBounds (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight);
    panel.setFiles (files, 1);
    // No mouse is present when a page is rendered, so the hovered row is set directly to index 4,
    // the fifth row. That makes the hover highlight appear in the picture.
    panel.rows.hovered = 4;
    panel.paintEntireComponent (g, false);
    // Detaching the look here leaves no component pointing at it.
    panel.setLookAndFeel (nullptr);
}

// The file variant gets a 48 kHz stereo reading with MP3 facts at 128 kbps. The live variant gets
// only a reading and keeps the panel's default facts.
void paintExport (juce::Graphics& g, bool dark, bool file)
{
    begin (g, dark);
    TolvaEditor::ExportPanel panel;
    panel.setBounds (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight);

    if (file)
    {
        panel.reading = chapter (1702.9f, -19.9f, -4.4f, -63.0f, 48000.0f, 2);
        panel.facts = facts (Tolva::FileFacts::mp3, 48000.0f, 2, 128);
    }
    else
    {
        panel.reading = chapter (1834.2f, -20.3f, -3.6f, -64.8f);
    }

    panel.paintEntireComponent (g, false);
}

void paintAbout (juce::Graphics& g, bool dark, bool isApp)
{
    begin (g, dark);
    TolvaEditor::AboutPanel panel;
    panel.setBounds (0, 0, TolvaEditor::designWidth, TolvaEditor::designHeight);
    panel.isApp = isApp;
    // Because overLink follows isApp, only the app's pages show the link as hovered.
    panel.overLink = isApp; // the lit link with its underline on one of the two
    panel.paintEntireComponent (g, false);
}

// Every panel page is the editor's design size.
constexpr int w = TolvaEditor::designWidth, h = TolvaEditor::designHeight;

// Registers twelve pages during static initialisation: files, files in other scripts, export for a
// file and for the live view, and about for the plugin and for the app, each in dark and light.
// The && chain stops at the first add that returns false.
const bool added = TolvaGallery::add ({ "panel-files-dark", w, h, [] (juce::Graphics& g) { paintFiles (g, true); } })
                   && TolvaGallery::add ({ "panel-files-light", w, h, [] (juce::Graphics& g) { paintFiles (g, false); } })
                   && TolvaGallery::add ({ "panel-files-scripts-dark", w, h, [] (juce::Graphics& g) { paintFiles (g, true, scriptBook()); } })
                   && TolvaGallery::add ({ "panel-files-scripts-light", w, h, [] (juce::Graphics& g) { paintFiles (g, false, scriptBook()); } })
                   && TolvaGallery::add ({ "panel-export-file-dark", w, h, [] (juce::Graphics& g) { paintExport (g, true, true); } })
                   && TolvaGallery::add ({ "panel-export-file-light", w, h, [] (juce::Graphics& g) { paintExport (g, false, true); } })
                   && TolvaGallery::add ({ "panel-export-live-dark", w, h, [] (juce::Graphics& g) { paintExport (g, true, false); } })
                   && TolvaGallery::add ({ "panel-export-live-light", w, h, [] (juce::Graphics& g) { paintExport (g, false, false); } })
                   && TolvaGallery::add ({ "panel-about-plugin-dark", w, h, [] (juce::Graphics& g) { paintAbout (g, true, false); } })
                   && TolvaGallery::add ({ "panel-about-plugin-light", w, h, [] (juce::Graphics& g) { paintAbout (g, false, false); } })
                   && TolvaGallery::add ({ "panel-about-app-dark", w, h, [] (juce::Graphics& g) { paintAbout (g, true, true); } })
                   && TolvaGallery::add ({ "panel-about-app-light", w, h, [] (juce::Graphics& g) { paintAbout (g, false, true); } });
} // namespace
