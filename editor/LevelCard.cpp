/*
 * Decides what each of the three level cards says and how its segmented scale lights, as plain
 * values. segmentOf gives each segment's state from where its midpoint sits against the pass band.
 * tickLabel and isBandEdge shape the tick row. levelCard fills a LevelCard from the shown snapshot
 * and its verdict, using a table of per-card words, scale and member pointers. The painting code
 * only reads these values.
 */
#include "editor/LevelCard.h"

#include "core/Words.h"
#include "editor/Drawing.h"

namespace Tolva
{

float Scale::fraction (float value) const noexcept
{
    // Maps lo to 0 and hi to 1, clamping values outside the scale to its ends; on levelScale (-30
    // to -12), -21 gives 9 / 18 = 0.5.
    return juce::jlimit (0.0f, 1.0f, (value - lo) / (hi - lo));
}

Segment segmentOf (const Scale& scale, int k, bool lit, float value)
{
    // A segment is judged by its midpoint: on levelScale, segment 11 sits at about -23.53, outside
    // the band, and segment 12 at about -22.97, inside it.
    const auto v = scale.segmentValue (k);
    const auto inBand = scale.okLo <= v && v <= scale.okHi;

    // Segments light from the left only while their midpoint is at or below the value, so the lit
    // run ends at the value. Unlit segments still show where the band is.
    if (! lit || value < v)
        return inBand ? Segment::offBand : Segment::off;

    if (inBand)
        return Segment::pass;

    // A lit segment outside the band is above or below it. Because peakScale and noiseScale start
    // their band at their left end, only levelScale can show low segments.
    return v > scale.okHi ? Segment::over : Segment::low;
}

juce::String tickLabel (int value)
{
    // Negative values get Words::minus before their magnitude instead of an ASCII hyphen, so -23
    // is drawn as that sign followed by "23".
    return value < 0 ? Words::minus() + juce::String (-value) : juce::String (value);
}

bool isBandEdge (const Scale& scale, int tick)
{
    // The scales' ends and bands are whole decibels, as the ticks are.
    const auto t = (float) tick;
    // The bottom of the band is only an edge when it lies above the scale's left end. So
    // levelScale marks both -23 and -18, while peakScale marks only -3 and noiseScale only -60.
    return t == scale.okHi || (t == scale.okLo && scale.okLo > scale.lo);
}

LevelCard levelCard (int index, const TolvaEditor::Shown& s, const Verdict& verdict)
{
    // What tells the cards apart: their words, scale, value and check.
    struct Kind
    {
        const char* title;
        const char* what;
        const char* rule; // UTF-8, after "ACX: " and a minus sign
        const Scale& scale;
        float Reading::*value;
        Verdict::Check Verdict::*check;
    };

    // The order must stay level, peaks, noise: the card index selects a row, and isPeaks and
    // isNoise test for rows 1 and 2. The first rule is split after the escape because a hex escape
    // would otherwise also swallow the digits "18".
    static const Kind kinds[] = {
        { "AVERAGE LEVEL", "RMS", "23 to \xe2\x88\x92"
                                  "18 dB",
          levelScale, &Reading::rms, &Verdict::level },
        { "PEAKS", "Loudest sample", "3 dB or lower", peakScale, &Reading::peak, &Verdict::peaks },
        { "NOISE FLOOR", "Room tone", "60 dB or lower", noiseScale, &Reading::noise, &Verdict::noise },
    };

    // An index outside 0 to 2 is clamped, so 5 gives the noise card and -1 the level card.
    const auto which = juce::jlimit (0, LevelCard::count - 1, index);
    const auto& kind = kinds[which];
    const auto& r = s.now.reading;
    // The member pointers pick this card's own check from the verdict and its own value from the
    // reading.
    const auto check = verdict.*kind.check;

    LevelCard card;
    card.title = kind.title;
    card.subtitle = kind.what + dot + "ACX: " + Words::minus() + juce::String (juce::CharPointer_UTF8 (kind.rule));
    card.scale = &kind.scale;
    card.level = r.*kind.value;

    const auto hasReading = r.kind != Reading::none;
    const auto audible = r.rms > -99.0f; // every card asks the level: a silent reading has no peaks or floor to show
    const auto isPeaks = which == 1;
    const auto isNoise = which == 2;

    card.measuring = s.measuring;
    card.silent = isNoise && hasReading && r.noiseGated;

    // Only one chip is shown, chosen in this order: the silent noise card, then peaks that are
    // just over, then a measured pass or fail. If none applies, no chip is set.
    if (card.silent)
        card.chip = { "SEE BELOW", Chip::caution };
    else if (isPeaks && hasReading && verdict.peaksJustOver)
        card.chip = { "JUST OVER", Chip::caution };
    else if (hasReading && check.measured)
        card.chip = check.pass ? Chip { "PASS", Chip::pass } : Chip { "FAIL", Chip::fail };

    card.showsNumber = hasReading && ! card.silent && audible;
    card.value = card.showsNumber ? number (card.level) : (card.silent ? "SILENT" : "--.-");
    // A failing look needs a shown number, a failed check and no pass in progress.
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
