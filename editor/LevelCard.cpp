#include "editor/LevelCard.h"

#include "core/Words.h"
#include "editor/Drawing.h"

namespace Tolva
{

float Scale::fraction (float value) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, (value - lo) / (hi - lo));
}

Segment segmentOf (const Scale& scale, int k, bool lit, float value)
{
    const auto v = scale.segmentValue (k);
    const auto inBand = scale.okLo <= v && v <= scale.okHi;

    if (! lit || value < v)
        return inBand ? Segment::offBand : Segment::off;

    if (inBand)
        return Segment::pass;

    return v > scale.okHi ? Segment::over : Segment::low;
}

juce::String tickLabel (int value)
{
    return value < 0 ? Words::minus() + juce::String (-value) : juce::String (value);
}

bool isBandEdge (const Scale& scale, int tick)
{
    // The scales' ends and bands are whole decibels, as the ticks are.
    const auto t = (float) tick;
    return t == scale.okHi || (t == scale.okLo && scale.okLo > scale.lo);
}

LevelCard levelCard (int index, const TolvaEditor::Shown& s, const Verdict& verdict)
{
    const auto& r = s.now.reading;
    const auto acx = dot + "ACX: " + Words::minus();

    LevelCard card;
    Verdict::Check check;

    switch (index)
    {
        case 0:
            card.title = "AVERAGE LEVEL";
            card.subtitle = "RMS" + acx + "23 to " + Words::minus() + "18 dB";
            card.scale = &levelScale;
            card.level = r.rms;
            check = verdict.level;
            break;

        case 1:
            card.title = "PEAKS";
            card.subtitle = "Loudest sample" + acx + "3 dB or lower";
            card.scale = &peakScale;
            card.level = r.peak;
            check = verdict.peaks;
            break;

        default:
            card.title = "NOISE FLOOR";
            card.subtitle = "Room tone" + acx + "60 dB or lower";
            card.scale = &noiseScale;
            card.level = r.noise;
            check = verdict.noise;
            break;
    }

    const auto hasReading = r.kind != Reading::none;
    const auto audible = r.rms > -99.0f; // every card asks the level: a silent reading has no peaks or floor to show
    const auto isPeaks = index == 1;
    const auto isNoise = index == 2;

    card.measuring = s.measuring;
    card.silent = isNoise && hasReading && r.noiseGated;

    if (card.silent)
        card.chip = { "SEE BELOW", Chip::caution };
    else if (isPeaks && hasReading && verdict.peaksJustOver)
        card.chip = { "JUST OVER", Chip::caution };
    else if (hasReading && check.measured)
        card.chip = check.pass ? Chip { "PASS", Chip::pass } : Chip { "FAIL", Chip::fail };

    card.showsNumber = hasReading && ! card.silent && audible;
    card.value = card.showsNumber ? number (card.level) : (card.silent ? "SILENT" : "--.-");
    card.failing = card.showsNumber && check.failed() && ! s.measuring;

    if (isPeaks && hasReading && audible)
    {
        card.note = "True peak " + number (r.truePeak) + " dB";
        card.noteAmber = verdict.truePeakRisk;
    }
    else if (card.silent)
    {
        card.note = "Pauses are silent";
        card.noteAmber = true;
    }

    return card;
}

} // namespace Tolva
