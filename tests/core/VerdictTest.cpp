/*
 * Tests Tolva::judge, which turns a measured chapter, optional file facts and an optional history
 * of overs into a Verdict: checks, flags, ordered advice steps and a closing message. Chapter
 * builds a Reading with chainable setters, file and mp3 build FileFacts, and judge adapts both to
 * the pointer interface, passing null when either is absent. checksOf and dump render a verdict as
 * text, so golden cases pin down every word of the advice. planOf reads the advice back into
 * numbers and checks the order of its steps, and a grid test confirms that following the plan ends
 * inside the rules.
 */
#include "core/Verdict.h"
#include "core/Words.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace TolvaTest
{
namespace
{

    using Tolva::FileFacts;
    using Tolva::Reading;
    using Tolva::Verdict;

    /** A measured chapter: an export of ten minutes at 44.1 kHz unless changed. */
    struct Chapter
    {
        // The reading being built. The conversion operator lets a Chapter stand wherever a Reading
        // is expected.
        Reading r;

        // A finished, complete mono export of 600 s at 44.1 kHz. head and tail keep the Reading's
        // own defaults until tones sets them.
        Chapter (float rms, float noise, float peak, float truePeak)
        {
            r.kind = Reading::complete;
            r.finished = true;
            r.seconds = 600.0f;
            r.rms = rms;
            r.noise = noise;
            r.peak = peak;
            r.truePeak = truePeak;
            r.channels = 1;
            r.sampleRate = 44100.0f;
        }

        Chapter& playback()
        {
            // Per the cases below, a playback reading gets only the level, peaks and noise checks:
            // no room tone, length or format checks.
            r.kind = Reading::playback;
            return *this;
        }

        Chapter& tones (float head, float tail)
        {
            r.head = head;
            r.tail = tail;
            return *this;
        }

        Chapter& lasting (float seconds)
        {
            r.seconds = seconds;
            return *this;
        }

        // A gated reading also sets noise to -100, the marker for no floor measured in the pauses.
        Chapter& deadGaps (float seconds, bool gated)
        {
            r.gapSilence = seconds;
            r.noiseGated = gated;
            if (gated)
                r.noise = -100.0f;
            return *this;
        }

        Chapter& rate (float hz)
        {
            r.sampleRate = hz;
            return *this;
        }

        operator Reading() const { return r; }
    };

    /** A whole file, or a part of one when to > from. */
    std::optional<FileFacts> file (int format, float rate = 44100.0f, int minKbps = 0, int maxKbps = 0, float from = -1.0f, float to = -1.0f)
    {
        // Mono throughout. cbr is true only when both rates are equal and above zero, so mp3 (0,
        // 0) is neither CBR nor VBR.
        FileFacts f;
        f.format = format;
        f.sampleRate = rate;
        f.channels = 1;
        f.minKbps = minKbps;
        f.maxKbps = maxKbps;
        f.cbr = minKbps > 0 && minKbps == maxKbps;
        // The default -1, -1 means the whole file. The verdict treats to > from as a part of the
        // file.
        f.partFrom = from;
        f.partTo = to;
        return f;
    }

    std::optional<FileFacts> mp3 (int minKbps, int maxKbps, float rate = 44100.0f)
    {
        return file (FileFacts::mp3, rate, minKbps, maxKbps);
    }

    // eventsTotal can exceed the listed times, as in the nine-overs case. Every listed event gets
    // a peak of 0.9.
    std::shared_ptr<Tolva::History> overs (int total, std::initializer_list<float> times)
    {
        auto h = std::make_shared<Tolva::History>();
        h->eventsTotal = total;

        for (auto t : times)
        {
            h->eventSeconds[h->eventCount] = t;
            h->eventPeak[h->eventCount++] = 0.9f;
        }

        return h;
    }

    Verdict judge (const Reading& r, const std::optional<FileFacts>& facts = {}, const std::shared_ptr<Tolva::History>& history = {})
    {
        // An empty optional or an empty shared pointer becomes a null pointer, which judge reads
        // as "no file facts" or "no history".
        return Tolva::judge (r, history.get(), facts ? &*facts : nullptr);
    }

    /** The checks that were measured, and the flags that are set, as one or two lines. */
    juce::String checksOf (const Verdict& v)
    {
        // Builds at most two lines: the measured checks, then the set flags.
        juce::StringArray out, checks, flags;

        const std::pair<const char*, const Verdict::Check&> all[] = {
            { "level", v.level },
            { "peaks", v.peaks },
            { "noise", v.noise },
            { "headTone", v.headTone },
            { "tailTone", v.tailTone },
            { "length", v.length },
            { "mp3", v.mp3 },
        };

        // Unmeasured checks are left out, so the line also shows which checks apply: a playback
        // reading lists only level, peaks and noise.
        for (const auto& [name, check] : all)
            if (check.measured)
                checks.add (juce::String (name) + (check.pass ? " pass" : " fail"));

        const std::pair<const char*, bool> allFlags[] = {
            { "truePeakRisk", v.truePeakRisk },
            { "edit", v.edit },
            { "rateOff", v.rateOff },
            { "peaksJustOver", v.peaksJustOver },
            { "headShort", v.headShort },
            { "tailShort", v.tailShort },
        };

        for (const auto& [name, set] : allFlags)
            if (set)
                flags.add (name);

        // Both lines are omitted when empty, so a reading with nothing measured and no flags
        // renders as an empty string.
        if (! checks.isEmpty())
            out.add (checks.joinIntoString (", "));
        if (! flags.isEmpty())
            out.add ("flags: " + flags.joinIntoString (", "));

        return out.joinIntoString ("\n");
    }

    /** The whole verdict as text: checks, flags, each step with its lines (-) and its
        Oxbel lines (~), and the closing message (>). */
    std::string dump (const Verdict& v)
    {
        // step.type picks the word from this table by its index.
        static const char* const types[] = { "fix", "note", "caution" };

        juce::StringArray out;
        out.add (checksOf (v));

        for (const auto& step : v.steps)
        {
            out.add (juce::String (types[step.type]) + ": " + step.title);

            for (const auto& line : step.lines)
                out.add ("  - " + line);

            for (const auto& line : step.sibling)
                out.add ("  ~ " + line);
        }

        out.add ("> " + v.message);
        // Drops the checks line when checksOf returned nothing, as for a silent reading.
        out.removeEmptyStrings();
        return out.joinIntoString ("\n").toStdString();
    }

    // A named case with its full expected dump. name appears only in failure output.
    struct Golden
    {
        const char* name;
        Reading reading;
        std::optional<FileFacts> facts;
        std::shared_ptr<Tolva::History> history;
        const char* expected;
    };

    void expectGolden (const Golden& c)
    {
        EXPECT_EQ (dump (judge (c.reading, c.facts, c.history)), std::string (c.expected)) << c.name;
    }

    //==============================================================================
    TEST (Verdict, ChecksCompareRoundedValuesAtTheirBoundaries)
    {
        // A reading that passes level, noise and peaks, for cases that vary only tones, length or
        // format.
        const auto ok = [] { return Chapter (-20.0f, -65.0f, -6.0f, -6.0f); };

        // Boundary pairs on each side of a limit. Level: -23.04 and -17.95 pass while -23.05 and
        // -17.94 fail. Peaks: -2.96 passes, -2.74 and -2.65 pass with peaksJustOver, and -2.64
        // fails. Noise: -59.95 passes and -59.94 fails. An rms of -99 or lower gives no checks at
        // all, while -98.9 does. A head of -1 leaves the head check out. A part or an m4b skips
        // length, a WAV fails length above 7200 s, and an MP3 at 44101 Hz still passes.
        const struct
        {
            Reading reading;
            std::optional<FileFacts> facts;
            const char* expected;
        } cases[] = {
            { Chapter (-99.0f, -100.0f, -40.0f, -40.0f), {}, "" },
            { Chapter (-100.0f, -100.0f, -100.0f, -100.0f), {}, "" },
            { Chapter (-98.9f, -100.0f, -90.0f, -90.0f).playback(), {}, "level fail, peaks pass, noise pass" },

            { Chapter (-23.04f, -65.0f, -6.0f, -6.0f).playback(), {}, "level pass, peaks pass, noise pass" },
            { Chapter (-23.05f, -65.0f, -6.0f, -6.0f).playback(), {}, "level fail, peaks pass, noise pass" },
            { Chapter (-17.95f, -65.0f, -6.0f, -6.0f).playback(), {}, "level pass, peaks pass, noise pass" },
            { Chapter (-17.94f, -65.0f, -6.0f, -6.0f).playback(), {}, "level fail, peaks pass, noise pass" },

            { Chapter (-20.0f, -65.0f, -2.96f, -2.96f).playback(), {}, "level pass, peaks pass, noise pass" },
            { Chapter (-20.0f, -65.0f, -2.74f, -2.74f).playback(), {}, "level pass, peaks pass, noise pass\nflags: peaksJustOver" },
            { Chapter (-20.0f, -65.0f, -2.65f, -2.65f).playback(), {}, "level pass, peaks pass, noise pass\nflags: peaksJustOver" },
            { Chapter (-20.0f, -65.0f, -2.64f, -2.64f).playback(), {}, "level pass, peaks fail, noise pass" },

            { Chapter (-20.0f, -59.95f, -6.0f, -6.0f).playback(), {}, "level pass, peaks pass, noise pass" },
            { Chapter (-20.0f, -59.94f, -6.0f, -6.0f).playback(), {}, "level pass, peaks pass, noise fail" },

            { ok().playback().tones (12.0f, 12.0f), {}, "level pass, peaks pass, noise pass" },
            { ok().tones (12.0f, 12.0f), {}, "level pass, peaks pass, noise pass, headTone fail, tailTone fail, length pass" },
            { ok().tones (-1.0f, 5.04f), {}, "level pass, peaks pass, noise pass, tailTone pass, length pass" },
            { ok().tones (5.05f, 30.0f), {}, "level pass, peaks pass, noise pass, headTone fail, tailTone fail, length pass" },
            { ok().tones (0.95f, 0.94f), {}, "level pass, peaks pass, noise pass, headTone pass, tailTone pass, length pass\nflags: tailShort" },

            { ok().tones (12.0f, 12.0f).lasting (9000.0f), file (FileFacts::mp3, 48000.0f, 64, 64, 10.0f, 20.0f),
              "level pass, peaks pass, noise pass" },
            { ok().lasting (9000.0f), file (FileFacts::m4b), "level pass, peaks pass, noise pass" },
            { ok().lasting (7200.0f), file (FileFacts::wav), "level pass, peaks pass, noise pass, length pass" },
            { ok().lasting (7200.1f), file (FileFacts::wav), "level pass, peaks pass, noise pass, length fail" },
            { ok(), mp3 (192, 192, 44101.0f), "level pass, peaks pass, noise pass, length pass, mp3 pass" },
        };

        // Prints the reading's values on failure, since the expected string alone does not show
        // which row failed.
        for (const auto& c : cases)
        {
            const auto v = judge (c.reading, c.facts);
            EXPECT_EQ (checksOf (v).toStdString(), std::string (c.expected))
                << "rms " << c.reading.rms << ", peak " << c.reading.peak << ", noise " << c.reading.noise
                << ", head " << c.reading.head << ", tail " << c.reading.tail << ", seconds " << c.reading.seconds;
        }
    }

    TEST (Verdict, SilentReadingGetsOnlyTheNothingToMeasureMessageAndAsksAboutThePluginOnlyOfALivePass)
    {
        // Head and tail tones and gated dead gaps would each give a step on a voiced reading. Here
        // none must, because silence stops all advice.
        const auto silent = [] { return Chapter (-100.0f, -100.0f, -100.0f, -100.0f).tones (30.0f, 30.0f).deadGaps (3.0f, true); };
        const auto asked = "Nothing to measure: it was silent. Is this plugin on the output your chapter plays through?";

        // A file is measured by itself: there is no plugin to ask about.
        const struct
        {
            const char* what;
            Reading reading;
            std::optional<FileFacts> facts;
            const char* message;
        } cases[] = {
            { "file", silent(), file (FileFacts::mp3), "Nothing to measure: it was silent." },
            { "live export", silent(), {}, asked },
            { "playback", silent().playback(), {}, asked },
        };

        for (const auto& c : cases)
        {
            // A silent reading must give no steps and no failures, only its message.
            const auto v = judge (c.reading, c.facts);
            EXPECT_TRUE (v.steps.empty()) << c.what;
            EXPECT_EQ (v.failures(), 0) << c.what;
            EXPECT_EQ (v.message, c.message) << c.what;
        }
    }

    //==============================================================================
    // The level, noise and peak advice, worked through by hand from the rules.
    TEST (Verdict, LevelNoiseAndPeakAdviceReadExactly)
    {
        // The numbers trace through the rules. With rms -26 and noise -65, a full 6 dB raise would
        // put the floor at -59, so the raise stops at 4.5 dB: level -21.5, floor -60.5. With -28
        // and -55, raising 8 dB gives a -47 floor, and 14 dB of reduction takes it to -61. Peaks
        // at -6 rise to +2. With -30 and peak -2, the 10 dB raise puts peaks at +8: 11.5 dB above
        // a -3.5 ceiling.
        const Golden cases[] = {
            { "partial raise: a full one would lift the noise over the margin",
              Chapter (-26.0f, -65.0f, -8.0f, -7.8f).playback(),
              {},
              {},
              R"(level fail, peaks pass, noise pass
fix: Too quiet: average −26.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 4.5 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −21.5 dB. Not all the way to −20 dB: higher would lift the room noise over −60 dB.
  ~ Raise OUTPUT LEVEL by 4.5 dB.
  ~ Not LOUDNESS's AUDIOBOOK: its −19 LUFS would lift the room noise over −60 dB.
note: Noise floor: no change needed (−60.5 dB after the raise, still a pass)
> From playback: only what you played. Export the whole chapter for the full check.)" },

            { "full raise with noise reduction first, then a limiter after the gain",
              Chapter (-28.0f, -55.0f, -6.0f, -5.8f).tones (2.0f, 2.0f),
              file (FileFacts::wav),
              {},
              R"(level fail, peaks pass, noise fail, headTone pass, tailTone pass, length pass
fix: Room noise too loud: −55.0 dB (ACX: −60 dB or lower)
  - Bring the room noise down by at least 14.0 dB first, with noise reduction.
  - Use only as much as it takes: too much sounds watery.
  - Next recording: fans and computers off, blankets around you, closer to the mic.
  ~ EXPANDER: THRESHOLD just above your room noise (−55.0 dB), RATIO 2:1, RANGE about 12 dB.
  ~ For steady hiss, a noise-reduction plugin is still best.
fix: Too quiet: average −28.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 8.0 dB in your project (a gain plugin or region gain), then export again.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or raise OUTPUT LEVEL by 8.0 dB.)
fix: Peaks will go over −3 dB once the level goes up (to +2.0 dB)
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB), after the gain.
  ~ The LOUDNESS step above covers this: AUDIOBOOK sets CEILING to −3 dB.
note: For ACX, upload MP3s: this is a WAV
  - Make the MP3 (192 kbps or higher, CBR, 44.1 kHz) and check that too: encoding can raise the peaks.
> Fix it in the project, export again, and drop the new file in.)" },

            { "the noise passes now, but not after the raise: reduce it first",
              Chapter (-30.0f, -62.0f, -14.0f, -13.5f),
              {},
              {},
              R"(level fail, peaks pass, noise pass, length pass
fix: Room noise will be too loud once the level goes up
  - Bring the room noise down by at least 9.0 dB first, with noise reduction.
  - Use only as much as it takes: too much sounds watery.
  - Next recording: fans and computers off, blankets around you, closer to the mic.
  ~ EXPANDER: THRESHOLD just above your room noise (−62.0 dB), RATIO 2:1, RANGE about 12 dB.
  ~ For steady hiss, a noise-reduction plugin is still best.
fix: Too quiet: average −30.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 10.0 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or raise OUTPUT LEVEL by 10.0 dB.)
> Then export again, with this plugin still last.)" },

            { "level passes: turn down until the noise sits at the margin",
              Chapter (-20.0f, -58.0f, -8.0f, -7.5f),
              {},
              {},
              R"(level pass, peaks pass, noise fail, length pass
fix: Room noise too loud: −58.0 dB (ACX: −60 dB or lower)
  - Lower the level by 2.5 dB, with a gain plugin before this one or the region's gain.
  - The average stays in range at −22.5 dB, and the room noise drops to −60.5 dB.
  ~ Lower OUTPUT LEVEL by 2.5 dB.
> Then export again, with this plugin still last.)" },

            { "level passes, but hiding the noise would sink it: noise reduction instead",
              Chapter (-20.0f, -55.0f, -8.0f, -7.5f),
              {},
              {},
              R"(level pass, peaks pass, noise fail, length pass
fix: Room noise too loud: −55.0 dB (ACX: −60 dB or lower)
  - Bring the room noise down by at least 6.0 dB first, with noise reduction.
  - Use only as much as it takes: too much sounds watery.
  - Next recording: fans and computers off, blankets around you, closer to the mic.
  ~ EXPANDER: THRESHOLD just above your room noise (−55.0 dB), RATIO 2:1, RANGE about 12 dB.
  ~ For steady hiss, a noise-reduction plugin is still best.
note: Level and peaks already pass
  - Don't turn the whole chapter down to hide the noise: the average would fall to −25.0 dB, under −23 dB.
> Then export again, with this plugin still last.)" },

            { "level passes but peaks too high: the limiter carries the LOUDNESS pair",
              Chapter (-20.0f, -55.0f, -1.0f, -0.7f),
              {},
              {},
              R"(level pass, peaks fail, noise fail, length pass
fix: Room noise too loud: −55.0 dB (ACX: −60 dB or lower)
  - Bring the room noise down by at least 6.0 dB first, with noise reduction.
  - Use only as much as it takes: too much sounds watery.
  - Next recording: fans and computers off, blankets around you, closer to the mic.
  ~ EXPANDER: THRESHOLD just above your room noise (−55.0 dB), RATIO 2:1, RANGE about 12 dB.
  ~ For steady hiss, a noise-reduction plugin is still best.
fix: Peaks too high: −1.0 dB, 2.0 dB over (ACX: −3 dB or lower)
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB).
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING holds every peak under −3 dB.
note: Level already passes
  - Don't turn the whole chapter down to hide the noise: the average would fall to −25.0 dB, under −23 dB.
> Then export again, with this plugin still last.)" },

            { "too loud: lower to the target, peaks end up under the limit",
              Chapter (-15.0f, -62.0f, -1.0f, -0.8f),
              {},
              {},
              R"(level fail, peaks fail, noise pass, length pass
fix: Too loud: average −15.0 dB (ACX: −23 dB to −18 dB)
  - Lower the level by 5.0 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or lower OUTPUT LEVEL by 5.0 dB.)
> Then export again, with this plugin still last.)" },

            { "a big raise needs heavy limiting: suggest a compressor",
              Chapter (-30.0f, -75.0f, -2.0f, -1.5f),
              {},
              {},
              R"(level fail, peaks fail, noise pass, length pass
fix: Too quiet: average −30.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 10.0 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or raise OUTPUT LEVEL by 10.0 dB.)
fix: Peaks will go over −3 dB once the level goes up (to +8.0 dB)
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB), after the gain.
  - That's 11.5 dB of limiting: a gentle compressor before it sounds more natural.
  ~ The LOUDNESS step above covers this: AUDIOBOOK sets CEILING to −3 dB.
note: Noise floor: no change needed (−65.0 dB after the raise, still a pass)
> Then export again, with this plugin still last.)" },

            { "three overs, two in the same second: named once each, listen first",
              Chapter (-20.0f, -65.0f, -1.2f, -1.0f),
              {},
              overs (3, { 42.3f, 65.1f, 65.8f }),
              R"(level pass, peaks fail, noise pass, length pass
fix: Three peaks over −3 dB: 0:42, 1:05 (loudest −1.2 dB, 1.8 dB over)
  - Listen to them first: a pop or knock is better fixed by hand.
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB).
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING holds every peak under −3 dB.
> Then export again, with this plugin still last.)" },

            { "one over",
              Chapter (-20.0f, -65.0f, -1.2f, -1.0f),
              {},
              overs (1, { 3725.0f }),
              R"(level pass, peaks fail, noise pass, length pass
fix: One peak over −3 dB: 1:02:05 (loudest −1.2 dB, 1.8 dB over)
  - Listen to it first: a pop or knock is better fixed by hand.
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB).
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING holds every peak under −3 dB.
> Then export again, with this plugin still last.)" },

            { "nine overs: six times, the rest counted, too many to listen to",
              Chapter (-20.0f, -65.0f, -1.2f, -1.0f),
              {},
              overs (9, { 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f }),
              R"(level pass, peaks fail, noise pass, length pass
fix: Nine peaks over −3 dB: 0:10, 0:20, 0:30, 0:40, 0:50, 1:00 and 3 more (loudest −1.2 dB, 1.8 dB over)
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB).
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING holds every peak under −3 dB.
> Then export again, with this plugin still last.)" },

            { "peaks just over with no gain: a caution and nothing after it",
              Chapter (-20.0f, -65.0f, -2.8f, -2.5f),
              {},
              overs (2, { 12.0f, 80.0f }),
              R"(level pass, peaks pass, noise pass, length pass
flags: peaksJustOver
caution: Two peaks just over −3 dB: loudest −2.8 dB, 0.2 dB over
  - ACX usually accepts this, but MP3 encoding can push peaks a little higher.
  - To be safe, set your limiter a little under −3 dB (−3.1 to −3.5 dB).
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING measures between samples, so MP3 encoding has less to push over.
> Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },

            { "peaks just over in an MP3: typical, and ready to upload",
              Chapter (-20.0f, -65.0f, -2.7f, -2.5f).tones (2.0f, 2.0f),
              mp3 (192, 192),
              {},
              R"(level pass, peaks pass, noise pass, headTone pass, tailTone pass, length pass, mp3 pass
flags: peaksJustOver
caution: Peaks just over −3 dB: loudest −2.7 dB, 0.3 dB over
  - Typical after MP3 encoding, and ACX usually accepts it.
  - To be safe, set your limiter a little under −3 dB (−3.1 to −3.5 dB) and export again.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING measures between samples, so MP3 encoding has less to push over.
> Ready to upload. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },

            { "sample peak passes, true peak does not",
              Chapter (-20.0f, -65.0f, -3.5f, -2.8f),
              {},
              {},
              R"(level pass, peaks pass, noise pass, length pass
flags: truePeakRisk
caution: Peaks pass, but only just: −2.8 dB between samples
  - ACX's MP3 encoding can push that over −3 dB.
  - A limiter a little under −3 dB (−3.1 to −3.5 dB) (true-peak mode, if it has one) removes the risk.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ Its CEILING measures between samples, so the risk goes.
> Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },
        };

        // Each case renders the whole verdict and compares it as one string.
        for (const auto& c : cases)
            expectGolden (c);
    }

    // Room tone, length, dead silence, file format and sample rate, after the level advice.
    TEST (Verdict, RoomToneLengthSilenceAndFormatAdviceReadExactly)
    {
        // Passes level, noise and peaks, so only the aspect under test adds steps.
        const auto ok = [] { return Chapter (-20.0f, -65.0f, -6.0f, -5.5f); };

        // 5.05 s of head tone shows as 5.1 and trims 2.1, and 8.2 trims 5.2: each trim leaves 3 s.
        // Short tones are topped up to 1.5 s, so 0.0 adds 1.5 and 0.4 adds 1.1. 7290 s reads 122
        // minutes. A 1.25 s gap of dead silence shows as 1.3 s. A gated reading with no gap
        // seconds reads "every pause".
        const Golden cases[] = {
            { "too much room tone at both ends, none found at the end",
              ok().tones (5.05f, 30.0f),
              file (FileFacts::wav),
              {},
              R"(level pass, peaks pass, noise pass, headTone fail, tailTone fail, length pass
fix: Too much room tone at the start: 5.1 s (ACX: 5 s at most)
  - Trim 2.1 s from the start.
fix: Too much room tone at the end: 30.0 s (ACX: 5 s at most)
  - Trim the end: there's no voice in the last 30 s.
  - A bounce tail counts too.
note: For ACX, upload MP3s: this is a WAV
  - Make the MP3 (192 kbps or higher, CBR, 44.1 kHz) and check that too: encoding can raise the peaks.
> Fix it in the project, export again, and drop the new file in.)" },

            { "short room tone at both ends: cautions, still ready",
              ok().tones (0.0f, 0.4f),
              {},
              {},
              R"(level pass, peaks pass, noise pass, headTone pass, tailTone pass, length pass
flags: headShort, tailShort
caution: Short room tone at the start: 0.0 s (ACX recommends 1 to 5 s)
  - Add 1.5 s of room tone at the start (silence is fine).
caution: Short room tone at the end: 0.4 s (ACX recommends 1 to 5 s)
  - Add 1.1 s of room tone at the end (silence is fine).
> Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },

            { "trim the start to leave 3 s; 5.04 s at the end passes",
              ok().tones (8.2f, 5.04f),
              {},
              {},
              R"(level pass, peaks pass, noise pass, headTone fail, tailTone pass, length pass
fix: Too much room tone at the start: 8.2 s (ACX: 5 s at most)
  - Trim 5.2 s from the start.
> Then export again, with this plugin still last.)" },

            { "too long",
              ok().lasting (7290.0f),
              file (FileFacts::flac, 48000.0f),
              {},
              R"(level pass, peaks pass, noise pass, length fail
fix: Too long: 122 minutes (ACX: 120 at most)
  - Split this chapter into two files.
note: For ACX, upload MP3s: this is a FLAC at 48 kHz
  - Make the MP3 (192 kbps or higher, CBR, 44.1 kHz) and check that too: encoding can raise the peaks.
> Fix it in the project, export again, and drop the new file in.)" },

            { "gated pauses: every pause is dead silence",
              ok().deadGaps (0.0f, true),
              {},
              {},
              R"(level pass, peaks pass, noise pass, length pass
flags: edit
caution: Dead silence between words: every pause
  - It sounds like an edit: ACX wants room tone throughout.
  - It passes, but hides how quiet your room really is.
  - On your gate, set the range, not its threshold, to about −12 dB.
  - In Logic's Noise Gate that's the Reduction slider (it starts at −100 dB).
  ~ EXPANDER: turn RANGE down from FULL to about 12 dB.
> Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },

            { "dead silence in some gaps, judged on playback too",
              ok().playback().deadGaps (1.25f, false),
              {},
              {},
              R"(level pass, peaks pass, noise pass
flags: edit
caution: Dead silence between words: 1.3 s of the gaps
  - It sounds like an edit: ACX wants room tone throughout.
  - On your gate, set the range, not its threshold, to about −12 dB.
  - In Logic's Noise Gate that's the Reduction slider (it starts at −100 dB).
  ~ EXPANDER: turn RANGE down from FULL to about 12 dB.
> From playback: only what you played. Export the whole chapter for the full check.)" },

            { "MP3 at a low constant bit rate",
              ok(),
              mp3 (128, 128),
              {},
              R"(level pass, peaks pass, noise pass, length pass, mp3 fail
fix: Wrong MP3 settings: 128 kbps
  - Export the MP3 again at 192 kbps or higher, CBR, 44.1 kHz. ACX rejects anything else.
> Fix it in the project, export again, and drop the new file in.)" },

            { "a live export away from 44.1 kHz",
              ok().rate (48000.0f),
              {},
              {},
              R"(level pass, peaks pass, noise pass, length pass
flags: rateOff
caution: Project runs at 48 kHz (ACX wants 44.1 kHz)
  - Choose 44.1 kHz when you export.
> Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters.)" },
        };

        // Each case renders the whole verdict and compares it as one string.
        for (const auto& c : cases)
            expectGolden (c);
    }

    TEST (Verdict, FileFormatStepNamesEveryMp3ProblemOrTheFormat)
    {
        // Passes every measured check, so any step comes from the file facts or the sample rate.
        const auto ok = Chapter (-20.0f, -65.0f, -6.0f, -5.5f);

        const struct
        {
            Reading reading;
            std::optional<FileFacts> facts;
            // Only the last step's title is compared, because a format step, when present, comes
            // after any other.
            const char* lastTitle; // of the last step; empty when there is no step
        } cases[] = {
            { ok, mp3 (96, 320, 48000.0f), "Wrong MP3 settings: as low as 96 kbps, variable bit rate (VBR), 48 kHz" },
            { ok, mp3 (192, 320), "Wrong MP3 settings: variable bit rate (VBR)" },
            { ok, mp3 (191, 191), "Wrong MP3 settings: 191 kbps" },
            { ok, mp3 (192, 192, 44101.0f), "" },
            { ok, mp3 (192, 192, 44102.0f), "Wrong MP3 settings: 44.102 kHz" },
            { ok, mp3 (320, 320, 22050.0f), "Wrong MP3 settings: 22.05 kHz" },
            { ok, file (FileFacts::wav, 48000.0f), "For ACX, upload MP3s: this is a WAV at 48 kHz" },
            { ok, file (FileFacts::flac), "For ACX, upload MP3s: this is a FLAC" },
            { ok, file (FileFacts::aiff, 88200.0f), "For ACX, upload MP3s: this is a AIFF at 88.2 kHz" },
            { ok, file (FileFacts::m4a), "For ACX, upload MP3s: this is a M4A" },
            { ok, file (FileFacts::other), "For ACX, upload MP3s: this is a audio" },
            { ok, file (FileFacts::m4b, 48000.0f), "" },
            { ok, file (FileFacts::wav, 48000.0f, 0, 0, 5.0f, 15.0f), "" },
            { Chapter (ok).rate (0.0f), {}, "" },
            { Chapter (ok).rate (44099.0f), {}, "" },
            { Chapter (ok).playback().rate (22050.0f), {}, "Project runs at 22.05 kHz (ACX wants 44.1 kHz)" },
        };

        for (const auto& c : cases)
        {
            const auto v = judge (c.reading, c.facts);
            const auto title = v.steps.empty() ? std::string() : v.steps.back().title.toStdString();
            // summary describes the file facts in the failure message; a live reading has none.
            EXPECT_EQ (title, std::string (c.lastTitle)) << (c.facts ? c.facts->summary() : juce::String ("live")) << " at " << c.reading.sampleRate;
        }
    }

    //==============================================================================
    TEST (Verdict, ClosingMessageFollowsWhereTheReadingCameFromAndWhetherAnythingIsToFix)
    {
        // ok passes everything, quiet fails the level, and justOver passes with peaks just over -3
        // dB.
        const auto ok = Chapter (-20.0f, -65.0f, -6.0f, -5.5f);
        const auto quiet = Chapter (-30.0f, -75.0f, -12.0f, -11.5f);
        const auto justOver = Chapter (-20.0f, -65.0f, -2.8f, -2.5f);

        const struct
        {
            Reading reading;
            std::optional<FileFacts> facts;
            const char* message;
        } cases[] = {
            { quiet, file (FileFacts::wav, 44100.0f, 0, 0, 62.4f, 125.0f),
              "Just this part, 1:02 to 2:05, measured as if it were a file of its own. Press Esc, or click Whole file, to go back." },
            { quiet, file (FileFacts::m4b), "The whole book, measured as one file. Fix it in the project, export again, and drop the new file in." },
            { justOver, file (FileFacts::m4b),
              "The whole book, measured as one file: level, peaks and noise pass. Reviewers also listen for edits, mouth noises and a steady sound across chapters." },
            { quiet, file (FileFacts::wav), "Fix it in the project, export again, and drop the new file in." },
            { ok, mp3 (128, 128), "Fix it in the project, export again, and drop the new file in." },
            { ok, mp3 (192, 192), "Ready to upload. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters." },
            { ok, file (FileFacts::wav, 48000.0f), "Level, peaks and noise pass. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters." },
            { Chapter (quiet).playback(), {}, "From playback: only what you played. Export the whole chapter for the full check." },
            { quiet, {}, "Then export again, with this plugin still last." },
            { Chapter (ok).rate (48000.0f), {}, "Export as MP3: 192 kbps or higher, CBR, 44.1 kHz. ACX's reviewers also listen for edits, mouth noises and a steady sound across chapters." },
        };

        for (const auto& c : cases)
            EXPECT_EQ (judge (c.reading, c.facts).message, c.message) << c.message;
    }

    //==============================================================================
    // Faults in the rules as first written, each reproduced here.

    TEST (Verdict, NoMeasuredFloorPlansNothingFromTheMarker)
    {
        // noise -100 means no floor was found; a raise must not plan noise reduction or a
        // partial raise from it, nor print a level derived from it.
        const Golden cases[] = {
            { "a very quiet chapter with no floor gets the full raise and no noise reduction",
              Chapter (-70.0f, -100.0f, -40.0f, -40.0f),
              {},
              {},
              R"(level fail, peaks pass, noise pass, length pass
fix: Too quiet: average −70.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 50.0 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or raise OUTPUT LEVEL by 50.0 dB.)
fix: Peaks will go over −3 dB once the level goes up (to +10.0 dB)
  - Add a limiter with its ceiling a little under −3 dB (−3.1 to −3.5 dB), after the gain.
  - That's 13.5 dB of limiting: a gentle compressor before it sounds more natural.
  ~ The LOUDNESS step above covers this: AUDIOBOOK sets CEILING to −3 dB.
note: Noise floor: no change needed (none measured in the pauses)
> Then export again, with this plugin still last.)" },

            { "gated pauses and a quiet chapter: the note names no floor",
              Chapter (-26.0f, -65.0f, -9.0f, -9.0f).deadGaps (2.0f, true),
              {},
              {},
              R"(level fail, peaks pass, noise pass, length pass
flags: edit
fix: Too quiet: average −26.0 dB (ACX: −23 dB to −18 dB)
  - Raise the level by 6.0 dB, with a gain plugin before this one or the region's gain.
  - That puts the average at −20.0 dB, mid-range.
  ~ LOUDNESS: pick AUDIOBOOK and press MEASURE.
  ~ Export the chapter, then press APPLY and export it again.
  ~ That sets about −19 LUFS, every peak under −3 dB. (Or raise OUTPUT LEVEL by 6.0 dB.)
note: Noise floor: no change needed (none measured in the pauses)
caution: Dead silence between words: 2.0 s of the gaps
  - It sounds like an edit: ACX wants room tone throughout.
  - It passes, but hides how quiet your room really is.
  - On your gate, set the range, not its threshold, to about −12 dB.
  - In Logic's Noise Gate that's the Reduction slider (it starts at −100 dB).
  ~ EXPANDER: turn RANGE down from FULL to about 12 dB.
> Then export again, with this plugin still last.)" },
        };

        for (const auto& c : cases)
            expectGolden (c);

        // Where the marker would have made the raise partial.
        const auto v = judge (Chapter (-60.0f, -100.0f, -30.0f, -30.0f));
        ASSERT_FALSE (v.steps.empty());
        EXPECT_EQ (v.steps.front().lines[0], "Raise the level by 40.0 dB, with a gain plugin before this one or the region's gain.");
    }

    TEST (Verdict, VoiceFoundJustBeforeTheSearchLimitIsNotReportedMissing)
    {
        const auto ok = Chapter (-20.0f, -65.0f, -6.0f, -5.5f);

        // Both 29.95 and 29.98 display as 30.0 s in the title. Only the exact limit reads as no
        // voice found; below it the trim is computed from the measured value (29.95 − 3 = 26.95,
        // shown 27.0).
        const std::pair<float, const char*> cases[] = {
            { 29.95f, "Trim 27.0 s from the start." },
            { 29.98f, "Trim 27.0 s from the start." },
            { 30.0f, "Trim the start: there's no voice in the first 30 s." },
        };

        for (const auto& [head, line] : cases)
        {
            const auto v = judge (Chapter (ok).tones (head, 2.0f));
            ASSERT_EQ (v.steps.size(), 1u) << head;
            EXPECT_EQ (v.steps[0].title, "Too much room tone at the start: 30.0 s (ACX: 5 s at most)") << head;
            EXPECT_EQ (v.steps[0].lines.joinIntoString ("|"), line) << head;
        }
    }

    TEST (Verdict, LengthJustOverTheLimitReadsAsOverIt)
    {
        const auto ok = Chapter (-20.0f, -65.0f, -6.0f, -5.5f);

        // Minutes round up to the next whole minute: 7215 s is 120.25 minutes and reads 121, and
        // 7290 s reads 122. 9000 s is exactly 150.
        const std::pair<float, const char*> cases[] = {
            { 7200.5f, "Too long: 121 minutes (ACX: 120 at most)" },
            { 7215.0f, "Too long: 121 minutes (ACX: 120 at most)" },
            { 7230.0f, "Too long: 121 minutes (ACX: 120 at most)" },
            { 7290.0f, "Too long: 122 minutes (ACX: 120 at most)" },
            { 9000.0f, "Too long: 150 minutes (ACX: 120 at most)" },
        };

        for (const auto& [seconds, title] : cases)
        {
            const auto v = judge (Chapter (ok).lasting (seconds));
            EXPECT_TRUE (v.length.failed()) << seconds;
            ASSERT_EQ (v.steps.size(), 1u) << seconds;
            EXPECT_EQ (v.steps[0].title, title) << seconds;
        }
    }

    TEST (Verdict, Mp3WithoutLayerThreeFramesIsNotReadyToUpload)
    {
        const auto ok = Chapter (-20.0f, -65.0f, -6.0f, -5.5f).tones (2.0f, 2.0f);

        // An MP3 with both bit rates 0 reports that no frames were found, and adds the rate only
        // when it is not 44.1 kHz.
        const std::pair<float, const char*> cases[] = {
            { 44100.0f, "Wrong MP3 settings: no MP3 audio frames found" },
            { 48000.0f, "Wrong MP3 settings: no MP3 audio frames found, 48 kHz" },
        };

        for (const auto& [rate, title] : cases)
        {
            // The mp3 check must be the only failure, with a single step of type Step::fix and the
            // message for a file to redo.
            const auto v = judge (ok, mp3 (0, 0, rate));
            EXPECT_TRUE (v.mp3.failed()) << rate;
            EXPECT_EQ (v.failures(), 1) << rate;
            ASSERT_EQ (v.steps.size(), 1u) << rate;
            EXPECT_EQ (v.steps[0].type, Verdict::Step::fix);
            EXPECT_EQ (v.steps[0].title, title);
            EXPECT_EQ (v.message, "Fix it in the project, export again, and drop the new file in.");
        }
    }

    //==============================================================================
    /** What the advice tells the user to do, read back from its texts, and how its steps
        are laid out. */
    struct Plan
    {
        // Negative for "Lower", so it can be added straight to the rms.
        float gain = 0.0f;    // from "Raise/Lower the level by X dB"
        int reduction = 0;    // from "Bring the room noise down by at least X dB"
        bool partial = false; // the raise stops short of the target
        // Non-note steps whose title mentions a peak; the grid test allows at most one.
        int peakSteps = 0;
        bool peakCovered = false; // a limiter fix, or the just-over caution when the level stays
        juce::String fault;       // a step that is unexpected or out of order
    };

    // getFloatValue parses the number at the start of the text after the marker. For "Raise the
    // level by 4.5 dB, ..." with " by ", that is 4.5.
    float numberAfter (const juce::String& line, const char* marker)
    {
        return line.fromFirstOccurrenceOf (marker, false, false).getFloatValue();
    }

    // Classifies each step by the wording of its first line or title and records the numbers. Any
    // non-note step it cannot classify is recorded as a fault.
    Plan planOf (const Verdict& v)
    {
        // Rank in the order the advice must follow: noise reduction, level, peaks, notes.
        enum Rank
        {
            noiseReduction = 1,
            levelChange,
            peakStep,
            noteStep
        };

        Plan plan;
        int lastRank = 0;
        bool justOver = false;

        for (const auto& step : v.steps)
        {
            const auto first = step.lines.isEmpty() ? juce::String() : step.lines[0];
            // Notes and anything unclassified rank last, so a note may follow every other step.
            int rank = noteStep;

            if (first.startsWith ("Bring the room noise down by at least "))
            {
                rank = noiseReduction;
                // The text prints whole decibels, so truncating to int loses nothing, e.g. "14.0"
                // gives 14.
                plan.reduction = (int) numberAfter (first, "at least ");
            }
            else if (first.startsWith ("Raise the level by ") || first.startsWith ("Lower the level by "))
            {
                rank = levelChange;
                plan.gain = numberAfter (first, " by ") * (first.startsWith ("Raise") ? 1.0f : -1.0f);
                // The second line names a partial raise with "Not all the way", as in the first
                // golden case.
                plan.partial = step.lines[1].contains ("Not all the way");
            }
            else if (step.type != Verdict::Step::note && step.title.containsIgnoreCase ("peak"))
            {
                rank = peakStep;
                ++plan.peakSteps;
                // A peak fix covers the peaks. A caution covers them only through the just-over
                // rule below.
                plan.peakCovered = plan.peakCovered || step.type == Verdict::Step::fix;
                justOver = justOver || step.title.contains ("just over");
            }
            else if (step.type != Verdict::Step::note)
            {
                // The grid readings have no other faults, so any other fix or caution counts as
                // unexpected.
                plan.fault << "unexpected step \"" << step.title << "\"; ";
            }

            // Ranks may only rise. A level step after a peak step, for example, is reported.
            if (rank < lastRank)
                plan.fault << "\"" << step.title << "\" out of order; ";

            // Tracks the highest rank so far, so one early high-ranked step exposes every lower
            // one after it.
            lastRank = std::max (lastRank, rank);
        }

        // ACX usually accepts a peak just over -3 dB, but only as measured: not after a gain.
        plan.peakCovered = plan.peakCovered || (justOver && plan.gain == 0.0f);
        return plan;
    }

    TEST (Verdict, PlanMeetsItsBoundariesExactly)
    {
        // Each row gives a reading and the plan it must produce. The peaks sit at -12 dB for every
        // row.
        const struct
        {
            float rms, noise;
            int reduction;
            float gain;
            bool partial;
        } cases[] = {
            { -26.0f, -64.0f, 0, 3.5f, true },    // the partial raise just reaches -22.5 dB: taken
            { -26.0f, -63.9f, 4, 6.0f, false },   // it would fall short: full raise after noise reduction
            { -23.1f, -63.6f, 0, 3.1f, false },   // the full raise leaves the noise exactly at the margin
            { -23.1f, -63.5f, 0, 3.0f, true },    // a tenth over it: partial
            { -34.7f, -64.7f, 11, 14.7f, false }, // -64.7 + 14.7 is -50.0, not a hair over it
            { -15.0f, -52.0f, 4, -5.0f, false },  // turning down does not hide the noise
            { -15.0f, -55.0f, 0, -5.0f, false },  // it just does
            { -20.0f, -58.0f, 0, -2.5f, false },  // hiding the noise leaves exactly -22.5 dB
            { -20.0f, -57.9f, 4, 0.0f, false },   // it would leave -22.6 dB: keep the level
        };

        for (const auto& c : cases)
        {
            // Only the plan is compared here, not the wording of the steps.
            const auto plan = planOf (judge (Chapter (c.rms, c.noise, -12.0f, -12.0f)));
            EXPECT_EQ (plan.reduction, c.reduction) << "rms " << c.rms << ", noise " << c.noise;
            EXPECT_FLOAT_EQ (plan.gain, c.gain) << "rms " << c.rms << ", noise " << c.noise;
            EXPECT_EQ (plan.partial, c.partial) << "rms " << c.rms << ", noise " << c.noise;
        }
    }

    // The grid's step sizes are not round numbers, so readings fall at many fractional values
    // instead of only on neat boundaries.
    TEST (Verdict, PlanOverAGridOfReadingsAlwaysEndsInsideTheRules)
    {
        // Doing what the advice says (noise reduction first, then the gain) must leave the
        // level inside -23..-18 dB and a measured floor at -60 dB or lower; the peaks end at
        // -3 dB or lower unless a peak step covers them; the steps keep their order.
        std::vector<float> noises { -100.0f }; // no floor measured
        for (float noise = -84.0f; noise <= -42.0f; noise += 1.35f)
            noises.push_back (noise);

        for (float rms = -44.0f; rms <= -10.0f; rms += 0.85f)
        {
            for (const float noise : noises)
            {
                // Sample and true peaks: far under, under, under with the true peak over,
                // just over (accepted only without a gain), and well over.
                for (const auto& [peak, truePeak] : { std::pair { -15.0f, -15.0f }, { -6.0f, -5.6f }, { -3.3f, -3.3f }, { -3.3f, -2.85f }, { -2.8f, -2.5f }, { -0.5f, -0.1f } })
                {
                    // A peak below the average level cannot occur, so those combinations are
                    // skipped.
                    if (peak < rms)
                        continue;

                    // A lambda, so the description is formatted only when an expectation fails.
                    const auto where = [&] { return juce::String::formatted ("rms %.2f noise %.2f peak %.2f true peak %.2f", rms, noise, peak, truePeak); };
                    const auto plan = planOf (judge (Chapter (rms, noise, peak, truePeak)));

                    EXPECT_TRUE (plan.fault.isEmpty()) << where() << ": " << plan.fault;
                    EXPECT_LE (plan.peakSteps, 1) << where();

                    // The reading and the sum are both passed through Tolva::round1, so a plan
                    // that lands exactly on an edge is judged as the verdict itself would judge
                    // it.
                    const auto level = Tolva::round1 (Tolva::round1 (rms) + plan.gain);
                    EXPECT_TRUE (level >= -23.0f && level <= -18.0f) << where() << ": level ends at " << level;

                    // -100 is the no-floor marker, so only readings above -99 have a floor to
                    // check.
                    if (noise > -99.0f)
                    {
                        // The floor after following the plan: reduction first, then the gain. For
                        // example, -55 minus 14 plus 8 gives -61.
                        const auto floor = Tolva::round1 (Tolva::round1 (noise) - (float) plan.reduction + plan.gain);
                        EXPECT_LE (floor, -60.0f) << where() << ": noise ends at " << floor;
                    }
                    else
                    {
                        EXPECT_EQ (plan.reduction, 0) << where() << ": noise reduction planned without a floor";
                    }

                    // Peaks left uncovered by any step must end at -3 dB or lower after the gain.
                    if (! plan.peakCovered)
                    {
                        const auto peakAfter = Tolva::round1 (Tolva::round1 (peak) + plan.gain);
                        EXPECT_LE (peakAfter, -3.0f) << where() << ": peaks end at " << peakAfter << " with no peak step";
                    }
                }
            }
        }
    }

} // namespace
} // namespace TolvaTest
