#include "core/Words.h"

#include <gtest/gtest.h>

#include <limits>

namespace TolvaTest
{
namespace
{

    // Expected texts are UTF-8; "\xe2\x88\x92" is the minus sign U+2212.
    struct WordsCase
    {
        juce::String actual;
        const char* expected;
    };

    TEST (Words, WriteNumbersTheOneWayEveryScreenUses)
    {
        using namespace Tolva;
        const WordsCase cases[] = {
            // rule: whole decibels, halves to even; the sign follows x, so -0.0 has none
            { Words::rule (-23.0f), "\xe2\x88\x92"
                                    "23 dB" },
            { Words::rule (-3.0f), "\xe2\x88\x92"
                                   "3 dB" },
            { Words::rule (-100.0f), "\xe2\x88\x92"
                                     "100 dB" },
            { Words::rule (-0.4f), "\xe2\x88\x92"
                                   "0 dB" },
            { Words::rule (-0.0f), "0 dB" },
            { Words::rule (2.5f), "2 dB" },
            { Words::rule (3.5f), "4 dB" },

            // db: round1 in single precision, halves away from zero, explicit sign
            { Words::db (-20.04f), "\xe2\x88\x92"
                                   "20.0 dB" },
            { Words::db (3.25f), "+3.3 dB" },
            { Words::db (-0.04f), "0.0 dB" },
            { Words::db (0.04f), "0.0 dB" },
            { Words::db (-0.0f), "0.0 dB" },
            { Words::db (-0.05f), "\xe2\x88\x92"
                                  "0.1 dB" },
            { Words::db (0.05f), "+0.1 dB" },
            { Words::db (-23.05f), "\xe2\x88\x92"
                                   "23.1 dB" },
            { Words::db (-100.0f), "\xe2\x88\x92"
                                   "100.0 dB" },
            { Words::tenths (1.25f), "1.3" },
            { Words::tenths (-2.5f), "2.5" },

            // clock: the fraction dropped; hours from one whole hour on
            { Words::clock (0.0f), "0:00" },
            { Words::clock (59.9f), "0:59" },
            { Words::clock (61.0f), "1:01" },
            { Words::clock (3599.9f), "59:59" },
            { Words::clock (3599.99f), "59:59" },
            { Words::clock (3600.0f), "1:00:00" },
            { Words::clock (36125.0f), "10:02:05" },
            { Words::clock (-5.0f), "0:00" },
            { Words::clock (std::numeric_limits<float>::quiet_NaN()), "0:00" },

            // count: words up to ten, digits above
            { Words::count (0), "No" },
            { Words::count (1), "One" },
            { Words::count (3), "Three" },
            { Words::count (10), "Ten" },
            { Words::count (11), "11" },
            { Words::count (64), "64" },

            // kHz: exact, with as few decimals as that takes
            { Words::kHz (44100.0f), "44.1 kHz" },
            { Words::kHz (48000.0f), "48 kHz" },
            { Words::kHz (22050.0f), "22.05 kHz" },
            { Words::kHz (11025.0f), "11.025 kHz" },
            { Words::kHz (88200.0f), "88.2 kHz" },
            { Words::kHz (44056.0f), "44.056 kHz" },
            { Words::kHz (47999.0f), "47.999 kHz" },
            { Words::kHz (8000.0f), "8 kHz" },
            // a fraction of a hertz (a host's odd clock): to a tenth of a hertz, never a whole rate's text
            { Words::kHz (44100.5f), "44.1005 kHz" },
            { Words::kHz (44100.01f), "44.1000 kHz" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.actual.toStdString(), std::string (c.expected));
    }

    TEST (Words, EveryWholeSampleRateReadsBackAsItselfSoNoTwoReadTheSame)
    {
        // Read back as a number, the text must give the rate: "44.1 kHz" for 44 056 Hz
        // would read back as 44 100 and match a file that really is 44.1 kHz.
        for (int hz = 1000; hz <= 200000; ++hz)
        {
            const auto text = Tolva::Words::kHz ((float) hz);
            ASSERT_TRUE (text.endsWith (" kHz")) << hz;
            ASSERT_EQ (juce::roundToInt (text.upToFirstOccurrenceOf (" ", false, false).getDoubleValue() * 1000.0), hz) << text;
            ASSERT_FALSE (text.endsWith ("0 kHz") && text.containsChar ('.')) << text << ": a trailing zero";
        }
    }

    TEST (Words, MinusSignIsNeverTheAsciiHyphen)
    {
        for (const auto& text : { Tolva::Words::rule (-60.0f), Tolva::Words::db (-60.04f), Tolva::Words::minus() })
        {
            const std::string bytes = text.toStdString();
            EXPECT_EQ (bytes.rfind ("\xe2\x88\x92", 0), 0u) << bytes;
            EXPECT_EQ (bytes.find ('-'), std::string::npos) << bytes;
        }
    }

} // namespace
} // namespace TolvaTest
