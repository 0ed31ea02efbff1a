/*
 * Turns an editor snapshot and its verdict into the values the advice area shows, and picks which
 * record that advice explains. chooseTexts walks the possible states in a fixed order and sets the
 * headline and body for the first that matches. adviceContent then adds the numbered steps and
 * builds a key from everything the list shows. adviceSubject can put the tab's older record and
 * its verdict in place of a pass that is still running, with a note that says so.
 */
#include "editor/AdviceContent.h"

#include "core/MeasureFile.h"
#include "editor/Drawing.h"
#include "editor/StatusLine.h"

namespace Tolva
{

namespace
{
    // The sentence claims only what was judged. A file that is not an MP3 had no MP3 check, so it
    // points the user to that. A pass on the playback tab speaks only for what was played.
    juce::String allPassSentence (const TolvaEditor::Shown& s)
    {
        if (s.files)
            return s.facts.format == FileFacts::mp3 ? "Ready for ACX: this file meets every audio requirement."
                                                    : "Level, peaks and noise pass. Check the MP3 too.";

        return s.exportTab ? "Ready for ACX: this chapter meets every audio requirement."
                           : "Level, peaks and noise pass for what you played.";
    }

    // The branches are tested in order and the first match wins. stateMode starts true, and only
    // the verdict branch clears it. In the files view, a file with no reading reads "CAN'T READ
    // IT" when there is an error and "CHECKING" when there is none.
    void chooseTexts (AdviceContent& c, const TolvaEditor::Shown& s, const Verdict& verdict)
    {
        const auto hasReading = s.now.reading.kind != Reading::none;
        c.stateMode = true;

        // An empty files list shows the introduction, whatever else the snapshot holds.
        if (s.files && s.count == 0)
        {
            c.headline = "CHECK FILES";
            c.body = "Each file is checked like an export, plus what only a file can show: an MP3's bit rate, CBR and sample rate. Or click Add files.";
        }
        else if (s.files && ! hasReading && s.error.isNotEmpty())
        {
            c.headline = "CAN'T READ IT";
            c.body = s.error;

            // The owner of a damaged WAV knows it is a WAV: the formats are for other files.
            if (! isDamagedFileError (s.error))
                c.body << " Tolva reads WAV, MP3, AIFF, FLAC, M4B and M4A files.";
        }
        else if (s.files && ! hasReading)
        {
            c.headline = "CHECKING";
            c.body = "Checking " + s.name + ": " + percent (s.progress) + ".";
        }
        else if (! hasReading)
        {
            c.headline = "HOW TO USE IT";
            c.body = "Put it last on your output and bounce a chapter (offline is fine). The result appears here when it finishes. Or press play for a quick look.";
        }
        else if (s.measuring)
        {
            // There is a reading here, but it belongs to the pass still running, so no verdict is
            // shown yet.
            c.headline = "MEASURING";
            c.body = s.exportTab ? "Results appear when the export finishes." : "Results appear when you stop.";
        }
        else
        {
            const auto hasFix = verdict.hasFix();
            c.headline = hasFix ? "WHAT TO FIX, IN ORDER" : "VERDICT";
            c.body = verdict.message;
            c.stateMode = false;

            // The all-pass sentence needs three things: no fix step, the level check measured, and
            // no measured check failing. A reading whose level was not measured gets only the
            // verdict's message.
            if (! hasFix && verdict.level.measured && verdict.failures() == 0)
                c.sentence = allPassSentence (s);
        }
    }
} // namespace

AdviceContent adviceContent (const TolvaEditor::Shown& s, const Verdict& verdict, bool showOxbel, bool withNote)
{
    AdviceContent c;
    chooseTexts (c, s, verdict);
    c.sentenceGreen = s.exportTab;

    // This replaces whichever headline chooseTexts picked, including the verdict's.
    if (withNote)
        c.headline = s.exportTab ? "FROM THE LAST EXPORT" : "FROM THE LAST PLAYBACK";

    // The note is left out of the key, so a changing note never relays out the list or scrolls it
    // to the top. The steps are appended to the key below.
    c.key << c.headline << "|" << c.sentence << "|" << c.body << "|" << (showOxbel ? "1" : "0") << (c.stateMode ? "1" : "0");

    // With no reading, or while measuring, there are no items, and the key holds only the texts.
    if (s.now.reading.kind == Reading::none || s.measuring)
        return c;

    int fixes = 0;

    for (const auto& step : verdict.steps)
    {
        TolvaEditor::AdviceList::Item item;
        item.type = step.type;
        // Only fix steps are numbered, counting up across the list. Fix, caution, fix reads 1, 0,
        // 2.
        item.stepNumber = step.type == Verdict::Step::fix ? ++fixes : 0;
        item.title = step.title;
        // The Oxbel wording is used only when the switch is on and the step has sibling lines.
        // Otherwise the plain lines show even with the switch on.
        item.asOxbel = showOxbel && ! step.sibling.isEmpty();
        item.lines = item.asOxbel ? step.sibling : step.lines;
        c.items.push_back (std::move (item));

        // Both line sets go into the key, whichever one is shown.
        c.key << "|" << (int) step.type << step.title << step.lines.joinIntoString ("~") << step.sibling.joinIntoString ("~");
    }

    return c;
}

// Everything is returned unchanged unless a pass is running and the tab holds an older reading.
AdviceSubject adviceSubject (const TolvaEditor::Shown& s, const Verdict& verdict)
{
    if (! s.measuring || s.before.reading.kind == Reading::none)
        return { s, verdict, {} };

    // The older reading is judged with its own map and no file facts. The copy is marked as not
    // measuring so that adviceContent lists its steps.
    AdviceSubject subject { s, judge (s.before.reading, s.before.map.get(), nullptr), {} };
    subject.shown.now = s.before;
    subject.shown.measuring = false;

    const auto& before = s.before;
    // This builds a note such as "10:02 export", then the finish time if one was recorded
    // (finishedAt > 0), then "measuring a new one", joined by dots.
    subject.note = duration (before.reading.seconds) + (s.exportTab ? " export" : " played");

    if (before.finishedAt > 0)
        subject.note << dot << wallClock (before.finishedAt);

    subject.note << dot << "measuring a new one";
    return subject;
}

} // namespace Tolva
