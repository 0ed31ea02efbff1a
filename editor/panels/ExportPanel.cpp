#include "editor/panels/ExportPanel.h"

// FRAME: the export settings panel is still to be written.

TolvaEditor::ExportPanel::ExportPanel() = default;
TolvaEditor::ExportPanel::~ExportPanel() = default;
void TolvaEditor::ExportPanel::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::ExportPanel::paint (juce::Graphics&) {}

void TolvaEditor::showExportSettings (bool) {}
