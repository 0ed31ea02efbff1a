#pragma once

#include "core/FileFacts.h"
#include "core/History.h"
#include "core/Reading.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Tolva
{

/** What one measurement means for ACX: a pass or fail per requirement, the advice in
    the order in which to act on it, and one closing sentence. Built by judge; a plain
    value that any caller may keep.

    A default Verdict (nothing measured, no step, empty message) is what the views show
    when there is nothing to judge.
*/
struct Verdict
{
    /** One requirement. A check that was not measured does not apply to this reading:
        it has neither passed nor failed. */
    struct Check
    {
        bool measured = false;
        bool pass = false;

        bool failed() const noexcept { return measured && ! pass; }
    };

    /** One piece of advice. */
    struct Step
    {
        enum Type
        {
            fix = 0,    // must change before upload; counts for the closing message
            note = 1,   // information, nothing to do
            caution = 2 // ACX usually accepts it, but the user should know
        };

        Type type = fix;
        juce::String title;
        juce::StringArray lines;   // the advice in plain words, in order; may be empty
        juce::StringArray sibling; // the same advice as Oxbel settings; empty when Oxbel can't do it
    };

    Check level;    // average between -23 and -18 dB
    Check peaks;    // sample peak at -3 dB or lower (rounded peaks up to -2.7 pass, with a caution)
    Check noise;    // noise floor at -60 dB or lower
    Check headTone; // room tone before the voice at most 5 s
    Check tailTone; // room tone after the voice at most 5 s
    Check length;   // at most 120 minutes
    Check mp3;      // 192 kbps or more, constant bit rate, 44.1 kHz, and MP3 frames at all

    bool truePeakRisk = false;  // after the planned gain the true peak, not the sample peak, goes over -3 dB
    bool edit = false;          // dead silence in the pauses
    bool rateOff = false;       // a live reading away from 44.1 kHz
    bool peaksJustOver = false; // rounded sample peak -2.9 to -2.7 dB: passes, with a caution
    bool headShort = false;     // room tone before the voice measured and under 1 s
    bool tailShort = false;     // room tone after the voice measured and under 1 s

    std::vector<Step> steps; // in the order in which to read and act on them
    juce::String message;    // the closing sentence under the advice

    /** The number of checks that were measured and failed. */
    int failures() const noexcept;

    /** True when any step is a fix (notes and cautions don't count). */
    bool hasFix() const noexcept;
};

/** What a silent reading is called: a silent file's whole closing message, and the
    opening of a silent live pass's, which goes on to ask about the plugin. The files list
    and the report call a silent file the same. */
inline constexpr const char* nothingToMeasure = "Nothing to measure: it was silent.";

/** Judges one measurement against ACX's requirements.

    history is the level map of the same measurement (only its overs are read), or null;
    facts are the file's facts, or null for a live pass. Pure: no state, no I/O, no lock,
    so a view may call it on every paint. It cannot fail: a value marked as not measured
    (-100 dB, -1 s) is judged as the rules say, and a silent reading gets only a message.
*/
Verdict judge (const Reading& reading, const History* history, const FileFacts* facts);

} // namespace Tolva
