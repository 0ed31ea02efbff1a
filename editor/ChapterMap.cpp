#include "editor/ChapterMap.h"

// FRAME: the level map is still to be written.

TolvaEditor::ChapterMap::ChapterMap() = default;
TolvaEditor::ChapterMap::~ChapterMap() = default;
void TolvaEditor::ChapterMap::mouseMove (const juce::MouseEvent&) {}
void TolvaEditor::ChapterMap::mouseExit (const juce::MouseEvent&) {}
void TolvaEditor::ChapterMap::mouseDown (const juce::MouseEvent&) {}
void TolvaEditor::ChapterMap::mouseDrag (const juce::MouseEvent&) {}
void TolvaEditor::ChapterMap::mouseUp (const juce::MouseEvent&) {}
void TolvaEditor::ChapterMap::paint (juce::Graphics&) {}
void TolvaEditor::ChapterMap::resized() {}
void TolvaEditor::ChapterMap::paintOnTop (juce::Graphics&, bool) {}
void TolvaEditor::ChapterMap::lineLabel (juce::Graphics&, float, juce::Colour, const juce::String&, bool) const {}
