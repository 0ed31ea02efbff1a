#include "editor/TolvaEditor.h"

#include "editor/EditorEnvironment.h"
#include "editor/FileKeys.h"
#include "editor/FileWalk.h"
#include "editor/Polling.h"
#include "editor/panels/FilesPanel.h"
#include "processor/TolvaProcessor.h"

bool TolvaEditor::isInterestedInFileDrag (const juce::StringArray& paths)
{
    return Tolva::wantsFiles (paths);
}

void TolvaEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void TolvaEditor::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

void TolvaEditor::filesDropped (const juce::StringArray& paths, int, int)
{
    dragOver = false;

    // The drop shows its first new file in the main view, not behind the list.
    filesPanel.reset();
    addFiles (paths);
}

void TolvaEditor::addFiles (const juce::StringArray& paths)
{
    Tolva::FileWalk::Limits limits;
    limits.clock = EditorEnvironment::current().millisecondCounterHiRes;

    const auto walk = Tolva::findAudioFiles (paths, limits);
    const auto first = processor.batch.add (walk.paths);

    // The counter is read before the copy: a worker that publishes in between moves it
    // again, and the timer takes that change instead of losing it.
    seenBatchChanges = processor.batch.changes.load();
    entries = processor.batch.get();

    // Files already listed add nothing and keep the selection, unless one changed since it
    // was measured: then it is measured again, and shown.
    fileIndex = Tolva::polling::clampedFileIndex (first >= 0 ? first : fileIndex, (int) entries.size());
    showFilesView();
    walkNote = walk.note();

    if (filesPanel != nullptr)
        filesPanel->setFiles (entries, fileIndex);
}

void TolvaEditor::showFilesView()
{
    filesMode = true;
    walkNote.clear();
    exportTab.setToggleState (false, juce::dontSendNotification);
    playbackTab.setToggleState (false, juce::dontSendNotification);
    filesTab.setToggleState (true, juce::dontSendNotification);
    clear.setEnabled (! entries.empty());
    layoutStatus();
    updateMap();
    repaint();
}

bool TolvaEditor::keyPressed (const juce::KeyPress& key)
{
    const auto step = [this] (Tolva::polling::FileStep direction) {
        fileIndex = Tolva::polling::steppedFile (fileIndex, (int) entries.size(), direction);
        showFilesView();
        return true;
    };

    switch (Tolva::fileKey (key, filesMode, entries, fileIndex))
    {
        case Tolva::FileKey::wholeFile:
            processor.batch.clearPart (fileIndex);
            return true;

        case Tolva::FileKey::back:
            return step (Tolva::polling::FileStep::previous);

        case Tolva::FileKey::on:
            return step (Tolva::polling::FileStep::next);

        case Tolva::FileKey::unused:
            break;
    }

    return false;
}
