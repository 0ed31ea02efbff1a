#include "editor/TolvaEditor.h"

#include "editor/Palette.h"

// FRAME: the header, status bar, badge and overlays are still to be written.

void TolvaEditor::paint (juce::Graphics& g)
{
    g.fillAll (Tolva::colours::window);
}

void TolvaEditor::paintOverChildren (juce::Graphics&) {}
void TolvaEditor::paintStatus (juce::Graphics&, const Shown&, const Tolva::Verdict&) {}
