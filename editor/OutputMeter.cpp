#include "editor/OutputMeter.h"

// FRAME: the output meter is still to be written.

TolvaEditor::OutputMeter::OutputMeter() = default;
TolvaEditor::OutputMeter::~OutputMeter() = default;
void TolvaEditor::OutputMeter::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::OutputMeter::paint (juce::Graphics&) {}
