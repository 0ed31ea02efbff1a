#pragma once

#include "core/Verdict.h"
#include "editor/Marks.h"
#include "editor/TolvaEditor.h"

#include <array>

/** The ROOM TONE row as values: its Start, End and Gaps cells, each with a mark, a
    value and a detail, decided from the shown snapshot and its verdict. The editor's
    paintRoomTone draws them (LevelCards.cpp). */
namespace Tolva
{

struct RoomToneCell
{
    juce::String title;  // "Start", "End", "Gaps"
    juce::String value;  // empty: drawn as "--"
    juce::String detail; // beside the title, in the faint face
    Mark mark = Mark::blank;
};

/** Start, End and Gaps for the snapshot s judged as verdict. */
std::array<RoomToneCell, 3> roomToneCells (const TolvaEditor::Shown& s, const Verdict& verdict);

/** A room-tone time to a tenth of a second (halves away from zero): "2.4 s". */
juce::String toneTime (float seconds);

} // namespace Tolva
