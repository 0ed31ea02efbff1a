#include "editor/TolvaEditor.h"

// FRAME: the level cards and the room-tone row are still to be written.

void TolvaEditor::paintCards (juce::Graphics&, const Shown&, const Tolva::Verdict&) {}
void TolvaEditor::paintRoomTone (juce::Graphics&, const Shown&, const Tolva::Verdict&) {}
