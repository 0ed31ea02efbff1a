#include "editor/TolvaEditor.h"

// FRAME: drops, "Add files...", the keys and stepping through files are still to be written.

bool TolvaEditor::keyPressed (const juce::KeyPress&) { return false; }
bool TolvaEditor::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void TolvaEditor::filesDropped (const juce::StringArray&, int, int) {}
void TolvaEditor::fileDragEnter (const juce::StringArray&, int, int) {}
void TolvaEditor::fileDragExit (const juce::StringArray&) {}
void TolvaEditor::addFiles (const juce::StringArray&) {}
void TolvaEditor::showFilesView() {}
