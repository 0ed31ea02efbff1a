#include "editor/panels/AboutPanel.h"

// FRAME: the about panel is still to be written.

TolvaEditor::AboutPanel::AboutPanel() = default;
TolvaEditor::AboutPanel::~AboutPanel() = default;
void TolvaEditor::AboutPanel::mouseMove (const juce::MouseEvent&) {}
void TolvaEditor::AboutPanel::mouseExit (const juce::MouseEvent&) {}
void TolvaEditor::AboutPanel::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::AboutPanel::paint (juce::Graphics&) {}

void TolvaEditor::showAbout (bool) {}
