#pragma once

#include "core/Verdict.h"
#include "editor/Marks.h"
#include "editor/TolvaEditor.h"

#include <vector>

/** The three level cards (AVERAGE LEVEL, PEAKS, NOISE FLOOR) as values: each card's
    texts, chip and what its segmented scale lights, decided from the shown snapshot and
    its verdict. The editor's paintCards draws them (LevelCards.cpp). */
namespace Tolva
{

/** A card's meter scale: its ends, the ACX pass band and the labelled ticks, in dB. */
struct Scale
{
    float lo = 0.0f;   // left end
    float hi = 0.0f;   // right end
    float okLo = 0.0f; // the pass band
    float okHi = 0.0f;
    std::vector<int> ticks; // labelled values

    /** Segments across the scale. */
    static constexpr int segments = 32;

    /** The value at the middle of segment k. */
    float segmentValue (int k) const noexcept { return lo + ((float) k + 0.5f) * (hi - lo) / (float) segments; }

    /** Where a value lies along the scale, 0 at lo to 1 at hi, clamped. */
    float fraction (float value) const noexcept;
};

inline const Scale levelScale { -30.0f, -12.0f, -23.0f, -18.0f, { -30, -23, -18, -12 } };
inline const Scale peakScale { -12.0f, 0.0f, -12.0f, -3.0f, { -12, -6, -3, 0 } };
inline const Scale noiseScale { -80.0f, -40.0f, -80.0f, -60.0f, { -80, -70, -60, -50, -40 } };

/** How one segment of a scale is lit. */
enum class Segment
{
    off,     // unlit, outside the band
    offBand, // unlit, inside the band
    low,     // lit below the band: dim, no glow
    pass,    // lit inside the band: green with a glow
    over     // lit above the band: red with a glow
};

/** Segment k of the scale for a shown value (lit up to it), or for none (nothing lit:
    pass lit = false). */
Segment segmentOf (const Scale& scale, int k, bool lit, float value);

/** A tick's label: the value with the minus sign U+2212 when negative. */
juce::String tickLabel (int value);

/** Whether a tick is an edge of the pass band (marked green, its label in the text
    colour): the band's top, and its bottom unless that is the scale's left end. */
bool isBandEdge (const Scale& scale, int tick);

/** One card, as it is drawn. */
struct LevelCard
{
    static constexpr int count = 3; // level, peaks, noise

    juce::String title;
    juce::String subtitle;
    const Scale* scale = nullptr;
    Chip chip;                // at most one, at the top row's right end
    juce::String value;       // the number, "SILENT", or "--.-"
    bool showsNumber = false; // value is a number: "dB" follows it and the scale lights up to level
    float level = -100.0f;    // the number's dB
    bool failing = false;     // the number is drawn as failing, with a soft red edge
    bool silent = false;      // "SILENT" on the noise card, in the smaller face
    juce::String note;        // bottom right of the value row: the true peak, or "Pauses are silent"
    bool noteAmber = false;
    bool measuring = false; // a live pass runs: chips and lit segments dimmed
};

/** Card index (0 level, 1 peaks, 2 noise) for the snapshot s judged as verdict. */
LevelCard levelCard (int index, const TolvaEditor::Shown& s, const Verdict& verdict);

} // namespace Tolva
