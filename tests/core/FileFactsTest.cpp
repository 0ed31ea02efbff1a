/*
 * Checks two parts of FileFacts: summary() turns format, sample rate, channel count and bit-rate
 * range into one UTF-8 line, and formatOf picks a format from a file's extension. Each test walks
 * a table of cases and puts the failing input beside the mismatch.
 */
#include "core/FileFacts.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    struct SummaryCase
    {
        Tolva::FileFacts facts;
        const char* expected; // UTF-8
    };

    // Builds the facts for one case; cbr is set only when both bit rates are known and equal, so
    // 192/192 counts as constant rate while 0/0 (unknown) and 128/320 do not.
    Tolva::FileFacts facts (int format, float rate, int channels, int minKbps = 0, int maxKbps = 0)
    {
        Tolva::FileFacts f;
        f.format = format;
        f.sampleRate = rate;
        f.channels = channels;
        f.minKbps = minKbps;
        f.maxKbps = maxKbps;
        f.cbr = minKbps > 0 && minKbps == maxKbps;
        return f;
    }

    // The table pins the rules: a default-made FileFacts and the other format both read "audio";
    // bit rates appear only when known; the rate drops trailing zeros (48000 gives 48 kHz, 22050
    // gives 22.05 kHz, 44056 gives 44.056 kHz); a zero rate with zero channels leaves only the
    // format name.
    TEST (FileFacts, SummaryNamesFormatBitRateRateAndChannels)
    {
        using F = Tolva::FileFacts;
        const SummaryCase cases[] = {
            { F {}, "audio" },
            { facts (F::wav, 48000.0f, 2), "WAV \xc2\xb7 48 kHz \xc2\xb7 stereo" },
            { facts (F::mp3, 44100.0f, 1, 192, 192), "MP3 \xc2\xb7 192 kbps CBR \xc2\xb7 44.1 kHz \xc2\xb7 mono" },
            { facts (F::mp3, 44100.0f, 2, 128, 320), "MP3 \xc2\xb7 128\xe2\x80\x93"
                                                     "320 kbps VBR \xc2\xb7 44.1 kHz \xc2\xb7 stereo" },
            { facts (F::mp3, 44100.0f, 2), "MP3 \xc2\xb7 44.1 kHz \xc2\xb7 stereo" },
            { facts (F::other, 44100.0f, 2), "audio \xc2\xb7 44.1 kHz \xc2\xb7 stereo" },
            { facts (F::aiff, 22050.0f, 1), "AIFF \xc2\xb7 22.05 kHz \xc2\xb7 mono" },
            { facts (F::flac, 11025.0f, 1), "FLAC \xc2\xb7 11.025 kHz \xc2\xb7 mono" },
            { facts (F::wav, 44056.0f, 1), "WAV \xc2\xb7 44.056 kHz \xc2\xb7 mono" }, // never 44.1 kHz, which another file is
            { facts (F::m4b, 88200.0f, 2), "M4B \xc2\xb7 88.2 kHz \xc2\xb7 stereo" },
            { facts (F::m4a, 96000.0f, 2), "M4A \xc2\xb7 96 kHz \xc2\xb7 stereo" },
            { facts (F::wav, 0.0f, 0), "WAV" },
        };

        // The raw expected text goes into the failure message so the failing case can be found in
        // the table.
        for (const auto& c : cases)
            EXPECT_EQ (c.facts.summary(), juce::String::fromUTF8 (c.expected)) << c.expected;
    }

    // Only the last extension counts and its case is ignored: CH1.WAV is wav, x.wav.txt is other,
    // and a name with no dot is other.
    TEST (FileFacts, FormatFollowsTheExtensionInAnyCase)
    {
        using F = Tolva::FileFacts;
        const std::pair<const char*, int> cases[] = {
            { "/a/ch1.wav", F::wav },
            { "/a/CH1.WAV", F::wav },
            { "/a/x.aif", F::aiff },
            { "/a/x.AIFF", F::aiff },
            { "/a/x.flac", F::flac },
            { "/a/x.Mp3", F::mp3 },
            { "/a/x.m4b", F::m4b },
            { "/a/x.m4a", F::m4a },
            { "/a/x.ogg", F::other },
            { "/a/noextension", F::other },
            { "/a/x.wav.txt", F::other },
        };

        for (const auto& [path, format] : cases)
            EXPECT_EQ (F::formatOf (juce::File (path)), format) << path;
    }

} // namespace
} // namespace TolvaTest
