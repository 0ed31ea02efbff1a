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

/** Whole decibels of noise reduction that bring a floor at x (a multiple of 0.1) to noiseAim. */
int reductionFor (float x)
{
    return (int) std::ceil (x - noiseAim);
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

/** Builds one Verdict; a value that lives only inside judge. */
class Judgement
{
public:
    Judgement (const Reading& r, const History* h, const FileFacts* f)
        : reading (r), history (h), facts (f)
    {
    }

    Verdict run()
    {
        if (! (reading.rms > -99.0f))
        {
            v.message = "Nothing to measure: it was silent. Is this plugin on the output your chapter plays through?";
            return std::move (v);
        }

        check();
        plan();
        noiseReductionStep();
        levelStep();
        peakStep();
        notes();

        if (reading.kind == Reading::complete && ! isPart)
        {
            roomTone (reading.head, true, v.headTone, v.headShort);
            roomTone (reading.tail, false, v.tailTone, v.tailShort);

            if (! isM4b)
                lengthStep();
        }

        silenceStep();

        if (facts == nullptr)
            sampleRateStep();
        else if (! isPart && ! isM4b)
            formatStep();

        v.message = closingMessage();
        return std::move (v);
    }

private:
    const Reading& reading;
    const History* history;
    const FileFacts* facts;
    Verdict v;

    const bool isPart = facts != nullptr && facts->partFrom >= 0.0f && facts->partFrom < facts->partTo;
    const bool isMp3 = facts != nullptr && facts->format == FileFacts::mp3;
    const bool isM4b = facts != nullptr && facts->format == FileFacts::m4b;

    // -100 marks a floor that could not be measured (too short, or gated pauses); a
    // measured floor always lies above -90 dB. Nothing may be planned from the marker.
    const bool floorKnown = reading.noise > -99.0f;

    const float L = round1 (reading.rms);
    const float P = round1 (reading.peak);
    const float N = round1 (reading.noise);

    // The plan: gain G (a multiple of 0.1 dB) and noise reduction R (whole dB).
    float G = 0.0f;
    int R = 0;
    bool partial = false;      // the raise stops where the noise reaches the margin
    bool keepLevel = false;    // turning down far enough to hide the noise would sink the level
    bool loudnessUsed = false; // the level step's Oxbel lines are the LOUDNESS pair

    Step& add (Step::Type type, const juce::String& title, const juce::StringArray& lines = {})
    {
        v.steps.push_back ({ type, title, lines, {} });
        return v.steps.back();
    }

    void check()
    {
        v.level = { true, levelLow <= L && L <= levelHigh };
        v.peaksJustOver = peakLimit < P && P <= peakJustOver;
        v.peaks = { true, P <= peakLimit || v.peaksJustOver };
        v.noise = { true, N <= noiseLimit };
    }

    // Sums of values already rounded to 0.1 are rounded again, so that a comparison or a
    // ceil never sees the last bit of single-precision error instead of the value.
    void plan()
    {
        if (v.level.pass)
        {
            if (N > noiseLimit)
            {
                const auto hide = round1 (noiseMargin - N);

                if (round1 (L + hide) >= levelFloor)
                    G = hide;
                else
                {
                    keepLevel = true;
                    R = reductionFor (N);
                }
            }
        }
        else
        {
            G = round1 (levelTarget - L);

            if (G > 0.0f && floorKnown && round1 (N + G) > noiseMargin)
            {
                const auto upToMargin = round1 (noiseMargin - N);
                const auto need = round1 (levelFloor - L);

                if (upToMargin >= need)
                {
                    partial = true;
                    G = upToMargin;
                }
                else
                {
                    R = reductionFor (round1 (N + G));
                }
            }
            else if (G < 0.0f && N > noiseLimit && round1 (N + G) > noiseLimit)
            {
                R = reductionFor (round1 (N + G));
            }
        }

        loudnessUsed = ! v.level.pass && ! partial;
    }

    juce::String gainSuffix() const
    {
        return facts != nullptr ? " in your project (a gain plugin or region gain), then export again."
                                : ", with a gain plugin before this one or the region's gain.";
    }

    juce::String noiseTooLoud() const
    {
        return "Room noise too loud: " + Words::db (N) + " (ACX: " + Words::rule (noiseLimit) + " or lower)";
    }

    void noiseReductionStep()
    {
        if (R <= 0)
            return;

        add (Step::fix,
             N > noiseLimit ? noiseTooLoud() : juce::String ("Room noise will be too loud once the level goes up"),
             { "Bring the room noise down by at least " + Words::tenths ((float) R) + " dB first, with noise reduction.",
               "Use only as much as it takes: too much sounds watery.",
               "Next recording: fans and computers off, blankets around you, closer to the mic." })
            .sibling = { "EXPANDER: THRESHOLD just above your room noise (" + Words::db (N) + "), RATIO 2:1, RANGE about 12 dB.",
                         "For steady hiss, a noise-reduction plugin is still best." };
    }

    void levelStep()
    {
        const auto after = Words::db (L + G);

        if (G > 0.0f)
        {
            auto& step = add (Step::fix, "Too quiet: average " + Words::db (L) + " " + rangeText(), { "Raise the level by " + Words::tenths (G) + " dB" + gainSuffix() });

            if (partial)
            {
                step.lines.add ("That puts the average at " + after + ". Not all the way to " + Words::rule (levelTarget) + ": higher would lift the room noise over " + Words::rule (noiseLimit) + ".");
                step.sibling = { "Raise OUTPUT LEVEL by " + Words::tenths (G) + " dB.",
                                 "Not LOUDNESS's AUDIOBOOK: its " + lufsText() + " would lift the room noise over " + Words::rule (noiseLimit) + "." };
            }
            else
            {
                step.lines.add ("That puts the average at " + after + ", mid-range.");
                step.sibling = loudnessPairThen ("That sets about " + lufsText() + ", every peak under " + Words::rule (peakLimit) + ". (Or raise OUTPUT LEVEL by " + Words::tenths (G) + " dB.)");
            }
        }
        else if (G < 0.0f)
        {
            const auto cut = Words::tenths (-G);

            if (v.level.pass)
            {
                add (Step::fix, noiseTooLoud(),
                     { "Lower the level by " + cut + " dB" + gainSuffix(),
                       "The average stays in range at " + after + ", and the room noise drops to " + Words::db (N + G) + "." })
                    .sibling = { "Lower OUTPUT LEVEL by " + cut + " dB." };
            }
            else
            {
                add (Step::fix, "Too loud: average " + Words::db (L) + " " + rangeText(),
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

    void peakStep()
    {
        const auto PG = round1 (P + G);
        const auto TG = round1 (round1 (reading.truePeak) + G);
        const auto overBy = Words::tenths (std::abs (round1 (P + 3.0f))) + " dB over";

        if (G == 0.0f && v.peaksJustOver)
        {
            const auto total = oversCounted();
            const auto counted = total > 0 ? Words::count (total) + (total == 1 ? " peak" : " peaks") : juce::String ("Peaks");

            add (Step::caution, counted + " just over " + Words::rule (peakLimit) + ": loudest " + Words::db (P) + ", " + overBy,
                 { isMp3 ? "Typical after MP3 encoding, and ACX usually accepts it."
                         : "ACX usually accepts this, but MP3 encoding can push peaks a little higher.",
                   "To be safe, set your limiter " + ceilingText() + (isMp3 ? " and export again." : ".") })
                .sibling = loudnessPairThen ("Its CEILING measures between samples, so MP3 encoding has less to push over.");
        }
        else if (PG > peakLimit)
        {
            auto& step = add (Step::fix, G > 0.0f ? "Peaks will go over " + Words::rule (peakLimit) + " once the level goes up (to " + Words::db (PG) + ")"
                                                  : "Peaks too high: " + Words::db (PG) + ", " + Words::tenths (std::abs (round1 (PG + 3.0f))) + " dB over (ACX: " + Words::rule (peakLimit) + " or lower)");

            if (G <= 0.0f && oversCounted() > 0)
                nameOvers (step, overBy);

            step.lines.add ("Add a limiter with its ceiling " + ceilingText() + (G != 0.0f ? ", after the gain." : "."));

            // The gain reduction a limiter at -3.5 dB would apply to the loudest peak.
            const auto limiting = round1 (PG + 3.5f);

            if (limiting > 6.0f)
                step.lines.add ("That's " + Words::tenths (limiting) + " dB of limiting: a gentle compressor before it sounds more natural.");

            step.sibling = loudnessUsed ? juce::StringArray { "The LOUDNESS step above covers this: AUDIOBOOK sets CEILING to " + Words::rule (peakLimit) + "." }
                                        : loudnessPairThen ("Its CEILING holds every peak under " + Words::rule (peakLimit) + ".");
        }
        else if (TG > peakLimit)
        {
            v.truePeakRisk = true;
            add (Step::caution, "Peaks pass, but only just: " + Words::db (TG) + " between samples",
                 { "ACX's MP3 encoding can push that over " + Words::rule (peakLimit) + ".",
                   "A limiter " + ceilingText() + " (true-peak mode, if it has one) removes the risk." })
                .sibling = loudnessPairThen ("Its CEILING measures between samples, so the risk goes.");
        }
    }

    /** Puts the times of the first overs in the limiter step's title, so that the user can
        listen to them; a few overs may be pops better fixed by hand. */
    void nameOvers (Step& step, const juce::String& overBy) const
    {
        constexpr int shownTimes = 6;
        constexpr int fewEnoughToListen = 8;

        const auto total = history->eventsTotal;
        const auto n = juce::jlimit (0, shownTimes, history->eventCount);

        juce::StringArray times;

        for (int i = 0; i < n; ++i)
            times.addIfNotAlreadyThere (Words::clock (history->eventSeconds[i]));

        step.title = (total == 1 ? juce::String ("One peak over ") : Words::count (total) + " peaks over ")
                     + Words::rule (peakLimit) + ": " + times.joinIntoString (", ")
                     + (total > n ? " and " + juce::String (total - n) + " more" : juce::String())
                     + " (loudest " + Words::db (P) + ", " + overBy + ")";

        if (total <= fewEnoughToListen)
            step.lines.add ("Listen to " + juce::String (total == 1 ? "it" : "them") + " first: a pop or knock is better fixed by hand.");
    }

    void notes()
    {
        if (R == 0 && G > 0.0f && v.noise.pass)
        {
            // Without a measured floor there is no level to tell after the raise.
            add (Step::note, floorKnown ? "Noise floor: no change needed (" + Words::db (N + G) + " after the raise, still a pass)"
                                        : juce::String ("Noise floor: no change needed (none measured in the pauses)"));
        }

        if (keepLevel)
        {
            add (Step::note, v.peaks.pass ? "Level and peaks already pass" : "Level already passes",
                 { "Don't turn the whole chapter down to hide the noise: the average would fall to " + Words::db (L + (noiseLimit - N)) + ", under " + Words::rule (levelLow) + "." });
        }
    }

    void roomTone (float seconds, bool start, Verdict::Check& check, bool& isShort)
    {
        if (! (seconds >= 0.0f))
            return;

        const auto r = round1 (seconds);
        const juce::String place = start ? "the start" : "the end";

        check = { true, r <= toneLimit };

        if (r > toneLimit)
        {
            auto& step = add (Step::fix, "Too much room tone at " + place + ": " + Words::tenths (r) + " s (ACX: 5 s at most)");

            // The cap, not the rounded value: voice found at 29.95 s was found.
            if (seconds >= toneCap)
                step.lines.add ("Trim " + place + ": there's no voice in " + (start ? "the first" : "the last") + " 30 s.");
            else
                step.lines.add ("Trim " + Words::tenths (r - toneTrimTo) + " s from " + place + ".");

            if (! start)
                step.lines.add ("A bounce tail counts too.");
        }
        else if (r < toneShort)
        {
            isShort = true;
            add (Step::caution, "Short room tone at " + place + ": " + Words::tenths (r) + " s (ACX recommends 1 to 5 s)",
                 { "Add " + Words::tenths (toneAddTo - r) + " s of room tone at " + place + " (silence is fine)." });
        }
    }

    void lengthStep()
    {
        v.length = { true, reading.seconds <= lengthLimit };

        if (v.length.pass)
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

        v.edit = true;

        auto& step = add (Step::caution, reading.gapSilence >= deadSilence ? "Dead silence between words: " + Words::tenths (reading.gapSilence) + " s of the gaps"
                                                                            : juce::String ("Dead silence between words: every pause"),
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

        v.mp3 = { true, problems.isEmpty() };

        if (! problems.isEmpty())
            add (Step::fix, "Wrong MP3 settings: " + problems.joinIntoString (", "), { "Export the MP3 again at 192 kbps or higher, CBR, 44.1 kHz. ACX rejects anything else." });
    }

    void sampleRateStep()
    {
        if (! (reading.sampleRate > 0.0f && rateIsOff (reading.sampleRate)))
            return;

        v.rateOff = true;
        add (Step::caution, "Project runs at " + Words::kHz (reading.sampleRate) + " (ACX wants 44.1 kHz)", { "Choose 44.1 kHz when you export." });
    }

    juce::String closingMessage() const
    {
        const auto fix = v.hasFix();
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
    int n = 0;

    for (const auto* check : { &level, &peaks, &noise, &headTone, &tailTone, &length, &mp3 })
        n += check->failed() ? 1 : 0;

    return n;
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
