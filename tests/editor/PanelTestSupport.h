#pragma once

// Books of files in every state, a desktop stand-in that records what the panels ask of
// it, and mouse events, for the panels' tests and their smoke paint.
#include "core/FileBatch.h"
#include "editor/EditorEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Their own namespace: other helpers of the editor tests have functions of the same names.
namespace TolvaTest::panels
{

/** A folder in the temporary directory (not made yet) whose name no other process
    picks: ctest runs tests side by side, each in a process of its own, and two that
    chose the same free name would write into one folder. */
inline juce::File freshTempFolder (const juce::String& prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-" + juce::Uuid().toString());
}

inline Tolva::FileFacts factsOf (int format, float sampleRate, int channels, int minKbps = 0, int maxKbps = 0, bool cbr = false)
{
    Tolva::FileFacts facts;
    facts.format = format;
    facts.sampleRate = sampleRate;
    facts.channels = channels;
    facts.minKbps = minKbps;
    facts.maxKbps = maxKbps;
    facts.cbr = cbr;
    return facts;
}

inline Tolva::FileFacts mp3Facts (float sampleRate = 44100.0f, int kbps = 192, bool cbr = true, int channels = 1)
{
    return factsOf (Tolva::FileFacts::mp3, sampleRate, channels, kbps, cbr ? kbps : kbps + 64, cbr);
}

inline Tolva::FileFacts wavFacts (float sampleRate = 44100.0f, int channels = 1)
{
    return factsOf (Tolva::FileFacts::wav, sampleRate, channels);
}

/** A chapter that meets every level rule: 10 minutes at -20 dB RMS, peaks at -4 dB,
    a floor at -65 dB, 2 s and 3 s of room tone. */
inline Tolva::Reading goodReading (float sampleRate = 44100.0f, int channels = 1)
{
    Tolva::Reading r;
    r.kind = Tolva::Reading::complete;
    r.finished = true;
    r.seconds = 600.0f;
    r.rms = -20.0f;
    r.peak = -4.0f;
    r.truePeak = -3.8f;
    r.noise = -65.0f;
    r.head = 2.0f;
    r.tail = 3.0f;
    r.channels = channels;
    r.sampleRate = sampleRate;
    return r;
}

/** A digitally silent chapter as file measurement reads it: nothing above -100 dB, no
    floor and no room tone found. */
inline Tolva::Reading silentReading (float sampleRate = 44100.0f, int channels = 1)
{
    Tolva::Reading r;
    r.kind = Tolva::Reading::complete;
    r.finished = true;
    r.seconds = 312.5f;
    r.channels = channels;
    r.sampleRate = sampleRate;
    return r;
}

inline Tolva::FileBatch::Entry measured (const juce::String& name, Tolva::FileFacts facts, Tolva::Reading reading)
{
    Tolva::FileBatch::Entry entry;
    entry.file = juce::File ("/books/one").getChildFile (name);
    entry.state = Tolva::FileBatch::done;
    entry.progress = 1.0f;
    facts.fileName = name;
    entry.result.facts = facts;
    entry.result.reading = reading;
    return entry;
}

inline Tolva::FileBatch::Entry measured (const juce::String& name, Tolva::FileFacts facts)
{
    return measured (name, facts, goodReading (facts.sampleRate, facts.channels));
}

inline Tolva::FileBatch::Entry unreadable (const juce::String& name)
{
    Tolva::FileBatch::Entry entry;
    entry.file = juce::File ("/books/one").getChildFile (name);
    entry.state = Tolva::FileBatch::failed;
    entry.progress = 1.0f;
    entry.result.error = "Couldn't read this file.";
    return entry;
}

inline Tolva::FileBatch::Entry checking (const juce::String& name, int state, float progress)
{
    Tolva::FileBatch::Entry entry;
    entry.file = juce::File ("/books/one").getChildFile (name);
    entry.state = state;
    entry.progress = progress;
    return entry;
}

/** A book in every state: MP3 chapters, one too quiet, one of another make, a WAV among
    them, an unreadable file, one being measured, one queued and one digitally silent. */
inline std::vector<Tolva::FileBatch::Entry> mixedBook()
{
    auto quiet = goodReading();
    quiet.rms = -26.3f;
    quiet.peak = -9.5f;
    quiet.noise = -71.2f;

    auto gated = goodReading (44100.0f, 2);
    gated.noise = -100.0f;
    gated.noiseGated = true;
    gated.gapSilence = 4.2f;
    gated.seconds = 1843.4f;

    return {
        measured ("Chapter 01.mp3", mp3Facts()),
        measured ("Chapter 02.mp3", mp3Facts(), quiet),
        measured ("Chapter 03.mp3", mp3Facts (48000.0f, 128, false)),
        measured ("Chapter 04.wav", wavFacts (44100.0f, 2), gated),
        unreadable ("Chapter 05.mp3"),
        checking ("Chapter 06.mp3", Tolva::FileBatch::busy, 0.456f),
        checking ("Chapter 07.mp3", Tolva::FileBatch::idle, 0.0f),
        measured ("Chapter 08.mp3", mp3Facts(), silentReading()),
    };
}

/** The desktop as the panels see it, recording what they ask: the clipboard, the web
    pages opened and each chooser launched, whose answer the test gives later. */
struct Desktop
{
    struct Launch
    {
        int flags = 0;
        std::function<void (const juce::Array<juce::File>&)> done;
    };

    juce::StringArray clipboard;
    juce::StringArray urls;
    std::vector<Launch> launches;
    juce::Time now { 2026, 2, 5, 10, 30 }; // 5 March 2026, local time

    EditorEnvironment environment()
    {
        auto e = EditorEnvironment::system();
        e.now = [this] { return now; };
        e.copyToClipboard = [this] (const juce::String& text) { clipboard.add (text); };
        e.openUrl = [this] (const juce::URL& url) { urls.add (url.toString (true)); };
        e.launchChooser = [this] (juce::FileChooser&, int flags, std::function<void (const juce::Array<juce::File>&)> done) {
            launches.push_back ({ flags, std::move (done) });
        };
        return e;
    }
};

/** A mouse event at a point of the component, as its own handlers receive it. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false };
}

template <typename Panel>
Panel* childOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* panel = dynamic_cast<Panel*> (child))
            return panel;

    return nullptr;
}

} // namespace TolvaTest::panels
