#pragma once

#include "core/Verdict.h"
#include "editor/AdviceList.h"
#include "editor/TolvaEditor.h"

#include <vector>

/** What the advice area says, as values: the headline, the opening sentence, the
    numbered steps and the closing text (or a state text when there is nothing to
    judge), and the key that tells when the list must be laid out again. The editor's
    paintAdvice draws the headline and hands the rest to the AdviceList. */
namespace Tolva
{

struct AdviceContent
{
    juce::String headline;
    juce::String sentence;      // the all-pass sentence, or empty
    bool sentenceGreen = false; // green on the export tab and in the files view, else the text colour
    juce::String body;          // the verdict's closing message, or the state text
    bool stateMode = false;     // body is a state text (no verdict to show)
    std::vector<TolvaEditor::AdviceList::Item> items;

    /** Changes exactly when what the list shows changes (the note excepted): the list
        is laid out again, and scrolled to the top, only then. */
    juce::String key;
};

/** The advice for the snapshot s judged as verdict, with the steps worded for the
    sibling plugin where showOxbel asks for it and it has the words. withNote: a note is
    shown beside the headline (a new pass runs over the tab's older record), which then
    reads "FROM THE LAST EXPORT" or "FROM THE LAST PLAYBACK". */
AdviceContent adviceContent (const TolvaEditor::Shown& s, const Verdict& verdict, bool showOxbel, bool withNote);

/** What the advice explains: while a new live pass runs over an older record of the
    shown tab, that older record (judged), with a note such as "10:02 export · 14:31 ·
    measuring a new one"; otherwise s and its verdict as they are, with no note. */
struct AdviceSubject
{
    TolvaEditor::Shown shown;
    Verdict verdict;
    juce::String note;
};

AdviceSubject adviceSubject (const TolvaEditor::Shown& s, const Verdict& verdict);

} // namespace Tolva
