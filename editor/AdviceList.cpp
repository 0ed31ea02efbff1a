#include "editor/AdviceList.h"

// FRAME: the advice list and paintAdvice are still to be written.

TolvaEditor::AdviceList::AdviceList() = default;
TolvaEditor::AdviceList::~AdviceList() = default;
void TolvaEditor::AdviceList::paint (juce::Graphics&) {}

void TolvaEditor::paintAdvice (juce::Graphics&, const Shown&, const Tolva::Verdict&, const juce::String&) {}
