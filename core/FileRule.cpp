/*
 * Builds the list of ACX export rules shown for a reading: four are judged from the reading and,
 * when given, the file's facts (format and bit rate, sample rate, channels, length), and three are
 * fixed information. Each judging helper starts from an info rule with an empty detail and returns
 * it still marked info when it has nothing to judge.
 */
#include "core/FileRule.h"

#include "core/Words.h"

#include <cmath>

namespace Tolva
{

namespace
{
    constexpr float targetRate = 44100.0f;
    // 44100.5 is 0.5 away and meets the rule; 44102 is 2 away and does not.
    constexpr float rateTolerance = 1.0f;     // Hz: a rate read as 44 100.5 is 44.1 kHz
    // Compared with >, so a file of exactly 7200 s still meets the rule.
    constexpr float longestChapter = 7200.0f; // seconds: ACX's 120 minutes, inclusive
    constexpr int minimumKbps = 192;

    // Without facts this is the project view, so only advice is given. An M4B is described but not
    // judged. An MP3 meets the rule only with a counted frame, a constant rate and at least 192
    // kbps: 192 CBR is met, while 256 VBR and 128 CBR are not. Any other format is unmet.
    FileRule mp3Rule (const std::optional<FileFacts>& facts)
    {
        FileRule rule { "MP3, 192 kbps or higher, at a constant bit rate (CBR), not variable (VBR)", {}, FileRule::info };

        if (! facts.has_value())
        {
            rule.detail = "Most DAWs export WAV; if yours can't make MP3s, convert the WAV with an MP3 encoder.";
            return rule;
        }

        const auto summary = facts->summary();

        if (facts->format == FileFacts::m4b)
        {
            rule.detail = "This file: " + summary + ", a whole audiobook. ACX takes one MP3 per chapter; other stores take M4B.";
            return rule;
        }

        if (facts->format == FileFacts::mp3)
        {
            rule.detail = "This file: " + summary + ".";
            rule.state = facts->minKbps > 0 && facts->cbr && facts->minKbps >= minimumKbps ? FileRule::met : FileRule::unmet;
            return rule;
        }

        rule.detail = "This file: " + summary + "." + " Make the MP3 from it.";
        rule.state = FileRule::unmet;
        return rule;
    }

    // hasFacts picks the wording: a file in the files view, or the project otherwise.
    FileRule sampleRateRule (const Reading& reading, bool hasFacts)
    {
        FileRule rule { "44.1 kHz", {}, FileRule::info };

        if (reading.sampleRate <= 0.0f)
            return rule;

        const juce::String prefix = hasFacts ? "This file is " : "This project runs at ";

        if (std::abs (reading.sampleRate - targetRate) <= rateTolerance)
        {
            // Within the tolerance counts as 44.1 kHz, but is written as it is.
            rule.detail = prefix + Words::kHz (reading.sampleRate) + ".";
            rule.state = FileRule::met;
        }
        else
        {
            rule.detail = prefix + Words::kHz (reading.sampleRate) + ": choose 44.1 kHz when you export.";
            rule.state = FileRule::unmet;
        }

        return rule;
    }

    // Once channels are known the rule is always met; sameChannels is consulted only for two
    // channels.
    FileRule channelsRule (const Reading& reading)
    {
        FileRule rule { "All mono or all stereo, the same for every file in the book", {}, FileRule::info };

        if (reading.channels <= 0)
            return rule;

        // Whether every file of the book agrees is the files panel's business.
        rule.state = FileRule::met;

        if (reading.channels == 1)
            rule.detail = "This chapter is mono.";
        else if (reading.sameChannels)
            rule.detail = "This chapter is mono in a stereo channel (left and right are identical). Export mono or stereo, as long as every chapter matches.";
        else
            rule.detail = "This chapter is stereo: export every chapter as stereo.";

        return rule;
    }

    FileRule lengthRule (const Reading& reading, const std::optional<FileFacts>& facts)
    {
        FileRule rule { "One chapter or section per file, 120 minutes at most", {}, FileRule::info };

        // Only a finished reading with channels is judged; a playback reading stays info.
        if (reading.channels <= 0 || reading.kind != Reading::complete)
            return rule;

        if (facts.has_value() && facts->format == FileFacts::m4b)
        {
            rule.detail = "This book is " + Words::clock (reading.seconds) + " long. The limit is for each chapter file, so it doesn't apply to a whole book.";
            return rule;
        }

        // Halves to even, as every other rounding of the editor.
        const auto minutes = (int) std::nearbyint (reading.seconds / 60.0f);
        // 30 s rounds to 0 and is shown as 1 minute; 150 s (2.5) rounds to 2; 7230 s rounds to 120
        // minutes, yet it is still too long because it exceeds 7200 s.
        const auto tooLong = reading.seconds > longestChapter;

        // minutes < 2 takes the singular, which covers the 0 that is raised to 1.
        rule.detail = juce::String (facts.has_value() ? "This file is " : "This export is ")
                      + juce::String (std::max (minutes, 1)) + (minutes < 2 ? " minute." : " minutes.")
                      + (tooLong ? " Split it into two files." : "");
        rule.state = tooLong ? FileRule::unmet : FileRule::met;
        return rule;
    }
} // namespace

// The order is fixed; the last three rules are always info, and only the room-tone rule has a
// detail.
std::vector<FileRule> FileRule::rulesFor (const Reading& reading, const std::optional<FileFacts>& facts)
{
    return {
        mp3Rule (facts),
        sampleRateRule (reading, facts.has_value()),
        channelsRule (reading),
        lengthRule (reading, facts),
        { "Room tone at the start and end: 5 s at most (1 to 5 s recommended)", "Measured on every export: see ROOM TONE in the window.", info },
        { "Each file named with its section header, such as \"Chapter 1\", in plain letters and numbers", {}, info },
        { "The book also needs opening and closing credits, and a retail sample of 5 minutes or less", {}, info },
    };
}

} // namespace Tolva
