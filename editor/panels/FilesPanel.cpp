#include "editor/panels/FilesPanel.h"

// FRAME: the files panel and its report are still to be written.

TolvaEditor::FilesPanel::FilesPanel() = default;
TolvaEditor::FilesPanel::~FilesPanel() = default;
void TolvaEditor::FilesPanel::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::FilesPanel::paint (juce::Graphics&) {}
void TolvaEditor::FilesPanel::resized() {}
void TolvaEditor::FilesPanel::setFiles (const std::vector<Tolva::FileBatch::Entry>&, int) {}
juce::StringArray TolvaEditor::FilesPanel::specOf (const Tolva::FileFacts&) { return {}; }
juce::String TolvaEditor::FilesPanel::specText (const juce::StringArray&) { return {}; }
std::vector<TolvaEditor::FilesPanel::Column> TolvaEditor::FilesPanel::columns (juce::Rectangle<float>) { return {}; }
juce::String TolvaEditor::FilesPanel::report() const { return {}; }
void TolvaEditor::FilesPanel::saveReport() {}

void TolvaEditor::FilesPanel::Rows::mouseMove (const juce::MouseEvent&) {}
void TolvaEditor::FilesPanel::Rows::mouseExit (const juce::MouseEvent&) {}
void TolvaEditor::FilesPanel::Rows::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::FilesPanel::Rows::paint (juce::Graphics&) {}

void TolvaEditor::showFileList (bool) {}
