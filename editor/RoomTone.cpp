#include "editor/RoomTone.h"

#include "core/Words.h"

namespace Tolva
{

namespace
{
    // The shortest dead silence worth a number: anything less reads 0.0 s.
    constexpr float shortestGap = 0.05f;

    /** An end of the file or export: its time, and its mark from the check and the
        short flag (a short room tone passes, with a caution). */
    void judgeEnd (RoomToneCell& cell, const Verdict::Check& check, float seconds, bool silent, bool isShort)
    {
        if (! check.measured)
            return;

        cell.value = toneTime (seconds) + (silent ? " silence" : "");
        cell.mark = ! check.pass ? Mark::fail : (isShort ? Mark::warn : Mark::ok);
    }
} // namespace

juce::String toneTime (float seconds)
{
    return Words::tenths (seconds) + " s";
}

std::array<RoomToneCell, 3> roomToneCells (const TolvaEditor::Shown& s, const Verdict& verdict)
{
    const auto& r = s.now.reading;
    const auto hasReading = r.kind != Reading::none;

    std::array<RoomToneCell, 3> cells;
    auto& start = cells[0];
    auto& end = cells[1];
    auto& gaps = cells[2];
    start.title = "Start";
    end.title = "End";
    gaps.title = "Gaps";

    // Only a whole export or file has ends to judge.
    if (hasReading && s.exportTab && ! s.partShown)
    {
        start.detail = end.detail = "5 s at most";
        judgeEnd (start, verdict.headTone, r.head, r.headSilent, verdict.headShort);

        if (s.measuring)
            end.detail = "at the end";
        else
            judgeEnd (end, verdict.tailTone, r.tail, r.tailSilent, verdict.tailShort);
    }
    else
    {
        start.detail = end.detail = s.partShown ? "whole file only" : (hasReading ? "export to check" : "5 s at most");
    }

    gaps.detail = "room tone, not silence";

    if (hasReading && r.rms > -99.0f)
    {
        if (verdict.edit)
        {
            gaps.mark = Mark::warn;
            gaps.value = r.gapSilence >= shortestGap ? toneTime (r.gapSilence) + " silent" : "silent";
        }
        else
        {
            gaps.mark = Mark::ok;
            gaps.value = "room tone";
        }
    }

    return cells;
}

} // namespace Tolva
