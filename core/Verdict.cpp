#include "core/Verdict.h"

#include "core/Words.h"

#include <algorithm>
#include <cmath>

namespace
{

using namespace Tolva;
using Step = Verdict::Step;

// ACX's limits, and the targets the advice aims at inside them.
constexpr float levelLow = -23.0f;
constexpr float levelHigh = -18.0f;
constexpr float levelTarget = -20.0f;
constexpr float levelFloor = -22.5f; // the lowest average a turn-down or a partial raise may leave
constexpr float peakLimit = -3.0f;
constexpr float peakJustOver = -2.699f; // rounded peaks up to -2.7 pass, with a caution
constexpr float noiseLimit = -60.0f;
constexpr float noiseMargin = -60.5f; // where a raise must leave the noise, half a decibel inside
constexpr float noiseAim = -61.0f;    // what noise reduction aims for
constexpr float toneLimit = 5.0f;
constexpr float toneShort = 1.0f;
constexpr float toneTrimTo = 3.0f;
constexpr float toneAddTo = 1.5f;
constexpr float toneCap = 30.0f; // the meter searches the first and last 30 s for voice
constexpr float lengthLimit = 7200.0f;
constexpr int lengthLimitMinutes = 120;
constexpr float deadSilence = 0.5f; // seconds of dead silence in the gaps that sound like an edit
constexpr int lowestKbps = 192;
constexpr float acxRate = 44100.0f;

/** Whole decibels of noise reduction that bring a floor (a multiple of 0.1 dB) to noiseAim. */
int reductionFor (float noiseFloor)
{
    return (int) std::ceil (noiseFloor - noiseAim);
}

juce::String ceilingText()
{
    return "a little under " + Words::rule (peakLimit) + " (" + Words::db (-3.1f).dropLastCharacters (3) + " to " + Words::db (-3.5f) + ")";
}

juce::String rangeText()
{
    return "(ACX: " + Words::rule (levelLow) + " to " + Words::rule (levelHigh) + ")";
}

/** Oxbel's LOUDNESS pair, which does level and peaks in one go, then the step's own line. */
juce::StringArray loudnessPairThen (const juce::String& line)
{
    return { "LOUDNESS: pick AUDIOBOOK and press MEASURE.", "Export the chapter, then press APPLY and export it again.", line };
}

juce::String lufsText()
{
    return Words::minus() + "19 LUFS";
}

/** The reading's levels as every comparison sees them: rounded to 0.1 dB. */
struct Levels
{
    explicit Levels (const Reading& reading)
        : average (round1 (reading.rms))
        , peak (round1 (reading.peak))
        , noise (round1 (reading.noise))
        , truePeak (round1 (reading.truePeak))
        , floorKnown (reading.noise > -99.0f)
    {
    }

    const float average;  // dB
    const float peak;     // dB, the loudest sample
    const float noise;    // dB, the floor in the pauses
    const float truePeak; // dB, between samples

    // -100 marks a floor that could not be measured (too short, or gated pauses); a
    // measured floor always lies above -90 dB. Nothing may be planned from the marker.
    const bool floorKnown;
};

/** The level, peak and noise checks, and whether the peak is just over: measured for
    every reading that is not silent. */
void checkLevels (const Levels& rounded, Verdict& verdict)
{
    const auto average = rounded.average;
    const auto peak = rounded.peak;

    verdict.level = { true, levelLow <= average && average <= levelHigh };
    verdict.peaksJustOver = peakLimit < peak && peak <= peakJustOver;
    verdict.peaks = { true, peak <= peakLimit || verdict.peaksJustOver };
    verdict.noise = { true, rounded.noise <= noiseLimit };
}

/** What the advice does about level, noise and peaks, decided before a word of it is
    written: the steps below only put these numbers into sentences.
*/
struct Plan
{
    /** The one peak step given, if any. */
    enum class PeakStep
    {
        none,
        justOver,    // no gain, and the rounded peak is just over: a caution, nothing to do
        limiter,     // the peak after the gain is over the limit
        truePeakRisk // only the true peak after the gain is over the limit
    };

    float gain = 0.0f;         // dB, a multiple of 0.1: positive raises, negative lowers, 0 leaves the level alone
    int noiseReduction = 0;    // whole dB to ask for before the gain; 0 asks for none
    bool partial = false;      // the raise stops where the noise reaches the margin
    bool keepLevel = false;    // turning down far enough to hide the noise would sink the level
    bool loudnessUsed = false; // the level step's Oxbel lines are the LOUDNESS pair

    PeakStep peakStep = PeakStep::none;
    float peakAfterGain = 0.0f;     // dB, rounded
    float truePeakAfterGain = 0.0f; // dB, rounded
};

/** The plan for the rounded levels of a reading whose level, peak and noise checks are
    done. Sums of values already rounded to 0.1 are rounded again, so that a comparison
    or a ceil never sees the last bit of single-precision error instead of the value.
*/
Plan planFor (const Levels& rounded, const Verdict& checked)
{
    Plan plan;
    const auto average = rounded.average;
    const auto noise = rounded.noise;

    if (checked.level.pass)
    {
        if (noise > noiseLimit)
        {
            // Turn the whole chapter down until the noise sits at the margin, unless that
            // would take the average too low: then only noise reduction.
            const auto hide = round1 (noiseMargin - noise);

            if (round1 (average + hide) >= levelFloor)
                plan.gain = hide;
            else
            {
                plan.keepLevel = true;
                plan.noiseReduction = reductionFor (noise);
            }
        }
    }
    else
    {
        plan.gain = round1 (levelTarget - average);
        const auto noiseAfterGain = round1 (noise + plan.gain);

        if (plan.gain > 0.0f && rounded.floorKnown && noiseAfterGain > noiseMargin)
        {
            // The raise would lift the noise over the margin: raise only up to it when
            // that still reaches the floor of the range, else clean the noise first.
            const auto upToMargin = round1 (noiseMargin - noise);
            const auto need = round1 (levelFloor - average);

            if (upToMargin >= need)
            {
                plan.partial = true;
                plan.gain = upToMargin;
            }
            else
            {
                plan.noiseReduction = reductionFor (noiseAfterGain);
            }
        }
        else if (plan.gain < 0.0f && noise > noiseLimit && noiseAfterGain > noiseLimit)
        {
            // Lowering does not bring the noise down far enough.
            plan.noiseReduction = reductionFor (noiseAfterGain);
        }
    }

    plan.loudnessUsed = ! checked.level.pass && ! plan.partial;

    plan.peakAfterGain = round1 (rounded.peak + plan.gain);
    plan.truePeakAfterGain = round1 (rounded.truePeak + plan.gain);

    if (plan.gain == 0.0f && checked.peaksJustOver)
        plan.peakStep = Plan::PeakStep::justOver;
    else if (plan.peakAfterGain > peakLimit)
        plan.peakStep = Plan::PeakStep::limiter;
    else if (plan.truePeakAfterGain > peakLimit)
        plan.peakStep = Plan::PeakStep::truePeakRisk;

    return plan;
}

/** Builds one Verdict: the checks and the plan, then the advice in words. A value that
    lives only inside judge. */
class Judgement
{
public:
    Judgement (const Reading& judged, const History* overs, const FileFacts* file)
        : reading (judged)
        , history (overs)
        , facts (file)
        , rounded (judged)
    {
    }

    Verdict run()
    {
        if (! (reading.rms > -99.0f))
        {
            // A file was measured by itself; only a live pass went through the plugin.
            verdict.message = facts != nullptr ? juce::String (nothingToMeasure)
                                               : juce::String (nothingToMeasure) + " Is this plugin on the output your chapter plays through?";
            return std::move (verdict);
        }

        checkLevels (rounded, verdict);
        plan = planFor (rounded, verdict);

        noiseReductionStep();
        levelStep();
        peakStep();
        notes();

        if (reading.kind == Reading::complete && ! isPart)
        {
            roomTone (reading.head, true, verdict.headTone, verdict.headShort);
            roomTone (reading.tail, false, verdict.tailTone, verdict.tailShort);

            if (! isM4b)
                lengthStep();
        }

        silenceStep();

        if (facts == nullptr)
            sampleRateStep();
        else if (! isPart && ! isM4b)
            formatStep();

        verdict.message = closingMessage();
        return std::move (verdict);
    }

private:
    const Reading& reading;
    const History* history;
    const FileFacts* facts;
    const Levels rounded;
    Plan plan;
    Verdict verdict;

    const bool isPart = facts != nullptr && facts->partFrom >= 0.0f && facts->partFrom < facts->partTo;
    const bool isMp3 = facts != nullptr && facts->format == FileFacts::mp3;
    const bool isM4b = facts != nullptr && facts->format == FileFacts::m4b;

    Step& add (Step::Type type, const juce::String& title, const juce::StringArray& lines = {})
    {
        verdict.steps.push_back ({ type, title, lines, {} });
        return verdict.steps.back();
    }

    juce::String gainSuffix() const
    {
        return facts != nullptr ? " in your project (a gain plugin or region gain), then export again."
                                : ", with a gain plugin before this one or the region's gain.";
    }

    juce::String noiseTooLoud() const
    {
        return "Room noise too loud: " + Words::db (rounded.noise) + " (ACX: " + Words::rule (noiseLimit) + " or lower)";
    }

    void noiseReductionStep()
    {
        if (plan.noiseReduction <= 0)
            return;

        add (Step::fix,
             rounded.noise > noiseLimit ? noiseTooLoud() : juce::String ("Room noise will be too loud once the level goes up"),
             { "Bring the room noise down by at least " + Words::tenths ((float) plan.noiseReduction) + " dB first, with noise reduction.",
               "Use only as much as it takes: too much sounds watery.",
               "Next recording: fans and computers off, blankets around you, closer to the mic." })
            .sibling = { "EXPANDER: THRESHOLD just above your room noise (" + Words::db (rounded.noise) + "), RATIO 2:1, RANGE about 12 dB.",
                         "For steady hiss, a noise-reduction plugin is still best." };
    }

    void levelStep()
    {
        const auto gain = plan.gain;
        const auto after = Words::db (rounded.average + gain);

        if (gain > 0.0f)
        {
            auto& step = add (Step::fix, "Too quiet: average " + Words::db (rounded.average) + " " + rangeText(), { "Raise the level by " + Words::tenths (gain) + " dB" + gainSuffix() });

            if (plan.partial)
            {
                step.lines.add ("That puts the average at " + after + ". Not all the way to " + Words::rule (levelTarget) + ": higher would lift the room noise over " + Words::rule (noiseLimit) + ".");
                step.sibling = { "Raise OUTPUT LEVEL by " + Words::tenths (gain) + " dB.",
                                 "Not LOUDNESS's AUDIOBOOK: its " + lufsText() + " would lift the room noise over " + Words::rule (noiseLimit) + "." };
            }
            else
            {
                step.lines.add ("That puts the average at " + after + ", mid-range.");
                step.sibling = loudnessPairThen ("That sets about " + lufsText() + ", every peak under " + Words::rule (peakLimit) + ". (Or raise OUTPUT LEVEL by " + Words::tenths (gain) + " dB.)");
            }
        }
        else if (gain < 0.0f)
        {
            const auto cut = Words::tenths (-gain);

            if (verdict.level.pass)
            {
                add (Step::fix, noiseTooLoud(),
                     { "Lower the level by " + cut + " dB" + gainSuffix(),
                       "The average stays in range at " + after + ", and the room noise drops to " + Words::db (rounded.noise + gain) + "." })
                    .sibling = { "Lower OUTPUT LEVEL by " + cut + " dB." };
            }
            else
            {
                add (Step::fix, "Too loud: average " + Words::db (rounded.average) + " " + rangeText(),
                     { "Lower the level by " + cut + " dB" + gainSuffix(),
                       "That puts the average at " + after + ", mid-range." })
                    .sibling = loudnessPairThen ("That sets about " + lufsText() + ", every peak under " + Words::rule (peakLimit) + ". (Or lower OUTPUT LEVEL by " + cut + " dB.)");
            }
        }
    }

    int oversCounted() const
    {
        return history != nullptr ? history->eventsTotal : 0;
    }

    /** How far the measured peak is over the limit, as the peak steps word it. */
    juce::String overBy() const
    {
        return Words::tenths (std::abs (round1 (rounded.peak - peakLimit))) + " dB over";
    }

    void peakStep()
    {
        const auto gain = plan.gain;
        const auto peakAfter = plan.peakAfterGain;

        switch (plan.peakStep)
        {
            case Plan::PeakStep::none:
                return;

            case Plan::PeakStep::justOver:
            {
                const auto total = oversCounted();
                const auto counted = total > 0 ? Words::count (total) + (total == 1 ? " peak" : " peaks") : juce::String ("Peaks");

                add (Step::caution, counted + " just over " + Words::rule (peakLimit) + ": loudest " + Words::db (rounded.peak) + ", " + overBy(),
                     { isMp3 ? "Typical after MP3 encoding, and ACX usually accepts it."
                             : "ACX usually accepts this, but MP3 encoding can push peaks a little higher.",
                       "To be safe, set your limiter " + ceilingText() + (isMp3 ? " and export again." : ".") })
                    .sibling = loudnessPairThen ("Its CEILING measures between samples, so MP3 encoding has less to push over.");
                return;
            }

            case Plan::PeakStep::limiter:
            {
                auto& step = add (Step::fix, gain > 0.0f ? "Peaks will go over " + Words::rule (peakLimit) + " once the level goes up (to " + Words::db (peakAfter) + ")"
                                                         : "Peaks too high: " + Words::db (peakAfter) + ", " + Words::tenths (std::abs (round1 (peakAfter - peakLimit))) + " dB over (ACX: " + Words::rule (peakLimit) + " or lower)");

                if (gain <= 0.0f && oversCounted() > 0)
                    nameOvers (step);

                step.lines.add ("Add a limiter with its ceiling " + ceilingText() + (gain != 0.0f ? ", after the gain." : "."));

                // The gain reduction a limiter at -3.5 dB would apply to the loudest peak.
                const auto limiting = round1 (peakAfter + 3.5f);

                if (limiting > 6.0f)
                    step.lines.add ("That's " + Words::tenths (limiting) + " dB of limiting: a gentle compressor before it sounds more natural.");

                step.sibling = plan.loudnessUsed ? juce::StringArray { "The LOUDNESS step above covers this: AUDIOBOOK sets CEILING to " + Words::rule (peakLimit) + "." }
                                                 : loudnessPairThen ("Its CEILING holds every peak under " + Words::rule (peakLimit) + ".");
                return;
            }

            case Plan::PeakStep::truePeakRisk:
                verdict.truePeakRisk = true;
                add (Step::caution, "Peaks pass, but only just: " + Words::db (plan.truePeakAfterGain) + " between samples",
                     { "ACX's MP3 encoding can push that over " + Words::rule (peakLimit) + ".",
                       "A limiter " + ceilingText() + " (true-peak mode, if it has one) removes the risk." })
                    .sibling = loudnessPairThen ("Its CEILING measures between samples, so the risk goes.");
                return;
        }
    }

    /** Puts the times of the first overs in the limiter step's title, so that the user can
        listen to them; a few overs may be pops better fixed by hand. */
    void nameOvers (Step& step) const
    {
        constexpr int shownTimes = 6;
        constexpr int fewEnoughToListen = 8;

        const auto total = history->eventsTotal;
        const auto shown = juce::jlimit (0, shownTimes, history->eventCount);

        juce::StringArray times;

        for (int i = 0; i < shown; ++i)
            times.addIfNotAlreadyThere (Words::clock (history->eventSeconds[i]));

        step.title = (total == 1 ? juce::String ("One peak over ") : Words::count (total) + " peaks over ")
                     + Words::rule (peakLimit) + ": " + times.joinIntoString (", ")
                     + (total > shown ? " and " + juce::String (total - shown) + " more" : juce::String())
                     + " (loudest " + Words::db (rounded.peak) + ", " + overBy() + ")";

        if (total <= fewEnoughToListen)
            step.lines.add ("Listen to " + juce::String (total == 1 ? "it" : "them") + " first: a pop or knock is better fixed by hand.");
    }

    void notes()
    {
        if (plan.noiseReduction == 0 && plan.gain > 0.0f && verdict.noise.pass)
        {
            // Without a measured floor there is no level to tell after the raise.
            add (Step::note, rounded.floorKnown ? "Noise floor: no change needed (" + Words::db (rounded.noise + plan.gain) + " after the raise, still a pass)"
                                                : juce::String ("Noise floor: no change needed (none measured in the pauses)"));
        }

        if (plan.keepLevel)
        {
            // The average after a cut that brings the noise to the limit itself.
            const auto averageAfterCut = rounded.average + (noiseLimit - rounded.noise);

            add (Step::note, verdict.peaks.pass ? "Level and peaks already pass" : "Level already passes",
                 { "Don't turn the whole chapter down to hide the noise: the average would fall to " + Words::db (averageAfterCut) + ", under " + Words::rule (levelLow) + "." });
        }
    }

    void roomTone (float seconds, bool start, Verdict::Check& check, bool& isShort)
    {
        if (! (seconds >= 0.0f))
            return;

        const auto tone = round1 (seconds);
        const juce::String place = start ? "the start" : "the end";

        check = { true, tone <= toneLimit };

        if (tone > toneLimit)
        {
            auto& step = add (Step::fix, "Too much room tone at " + place + ": " + Words::tenths (tone) + " s (ACX: 5 s at most)");

            // The cap, not the rounded value: voice found at 29.95 s was found.
            if (seconds >= toneCap)
                step.lines.add ("Trim " + place + ": there's no voice in " + (start ? "the first" : "the last") + " 30 s.");
            else
                step.lines.add ("Trim " + Words::tenths (tone - toneTrimTo) + " s from " + place + ".");

            if (! start)
                step.lines.add ("A bounce tail counts too.");
        }
        else if (tone < toneShort)
        {
            isShort = true;
            add (Step::caution, "Short room tone at " + place + ": " + Words::tenths (tone) + " s (ACX recommends 1 to 5 s)",
                 { "Add " + Words::tenths (toneAddTo - tone) + " s of room tone at " + place + " (silence is fine)." });
        }
    }

    void lengthStep()
    {
        verdict.length = { true, reading.seconds <= lengthLimit };

        if (verdict.length.pass)
            return;

        // Plain rounding reads 7215 s as 120 minutes, the limit itself; anything over the
        // limit is well into the 121st minute.
        const auto minutes = juce::jmax (lengthLimitMinutes + 1, juce::roundToInt (reading.seconds / 60.0f));

        add (Step::fix, "Too long: " + juce::String (minutes) + " minutes (ACX: 120 at most)", { "Split this chapter into two files." });
    }

    void silenceStep()
    {
        if (! (reading.gapSilence >= deadSilence || reading.noiseGated))
            return;

        verdict.edit = true;

        auto& step = add (Step::caution, reading.gapSilence >= deadSilence ? "Dead silence between words: " + Words::tenths (reading.gapSilence) + " s of the gaps" : juce::String ("Dead silence between words: every pause"),
                          { "It sounds like an edit: ACX wants room tone throughout." });

        if (reading.noiseGated)
            step.lines.add ("It passes, but hides how quiet your room really is.");

        step.lines.add ("On your gate, set the range, not its threshold, to about " + Words::rule (-12.0f) + ".");
        step.lines.add ("In Logic's Noise Gate that's the Reduction slider (it starts at " + Words::rule (-100.0f) + ").");
        step.sibling = { "EXPANDER: turn RANGE down from FULL to about 12 dB." };
    }

    static bool rateIsOff (float hz)
    {
        return std::abs (hz - acxRate) > 1.0f;
    }

    void formatStep()
    {
        const bool off = rateIsOff (facts->sampleRate);

        if (! isMp3)
        {
            add (Step::note, juce::String ("For ACX, upload MP3s: this is a ") + FileFacts::nameOf (facts->format) + (off ? " at " + Words::kHz (facts->sampleRate) : juce::String()),
                 { "Make the MP3 (192 kbps or higher, CBR, 44.1 kHz) and check that too: encoding can raise the peaks." });
            return;
        }

        juce::StringArray problems;

        // No Layer III frame at all: a renamed WAV or AAC, an MP2, a free-format stream.
        // Whatever it is, ACX's MP3 check would reject it.
        if (facts->minKbps <= 0)
            problems.add ("no MP3 audio frames found");
        else if (facts->minKbps < lowestKbps)
            problems.add ((facts->cbr ? "" : "as low as ") + juce::String (facts->minKbps) + " kbps");

        if (facts->minKbps > 0 && ! facts->cbr)
            problems.add ("variable bit rate (VBR)");

        if (off)
            problems.add (Words::kHz (facts->sampleRate));

        verdict.mp3 = { true, problems.isEmpty() };

        if (! problems.isEmpty())
            add (Step::fix, "Wrong MP3 settings: " + problems.joinIntoString (", "), { "Export the MP3 again at 192 kbps or higher, CBR, 44.1 kHz. ACX rejects anything else." });
    }

    void sampleRateStep()
    {
        if (! (reading.sampleRate > 0.0f && rateIsOff (reading.sampleRate)))
            return;

        verdict.rateOff = true;
        add (Step::caution, "Project runs at " + Words::kHz (reading.sampleRate) + " (ACX wants 44.1 kHz)", { "Choose 44.1 kHz when you export." });
    }

    juce::String closingMessage() const
    {
        const auto fix = verdict.hasFix();
        const juce::String reviewers = "ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.";

        if (isPart)
            return "Just this part, " + Words::clock (facts->partFrom) + " to " + Words::clock (facts->partTo) + ", measured as if it were a file of its own. Press Esc, or click Whole file, to go back.";

        if (isM4b)
            return fix ? "The whole book, measured as one file. Fix it in the project, export again, and drop the new file in."
                       : "The whole book, measured as one file: level, peaks and noise pass. Reviewers also listen for edits, mouth noises and a steady sound across chapters.";

        if (facts != nullptr)
        {
            if (fix)
                return "Fix it in the project, export again, and drop the new file in.";

            return (isMp3 ? "Ready to upload. " : "Level, peaks and noise pass. ") + reviewers;
        }

        if (reading.kind != Reading::complete)
            return "From playback: only what you played. Export the whole chapter for the full check.";

        return fix ? juce::String ("Then export again, with this plugin still last.")
                   : "Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. " + reviewers;
    }
};

} // namespace

namespace Tolva
{

int Verdict::failures() const noexcept
{
    int failed = 0;

    for (const auto* check : { &level, &peaks, &noise, &headTone, &tailTone, &length, &mp3 })
        failed += check->failed() ? 1 : 0;

    return failed;
}

bool Verdict::hasFix() const noexcept
{
    return std::any_of (steps.begin(), steps.end(), [] (const Step& s) { return s.type == Step::fix; });
}

Verdict judge (const Reading& reading, const History* history, const FileFacts* facts)
{
    return Judgement (reading, history, facts).run();
}

} // namespace Tolva
