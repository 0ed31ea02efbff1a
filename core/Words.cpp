#include "core/Words.h"

#include <cmath>

namespace Tolva::Words
{

juce::String minus()
{
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
}

juce::String rule (float x)
{
    return (x < 0.0f ? minus() : juce::String()) + juce::String (juce::roundToInt (std::abs (x))) + " dB";
}

juce::String tenths (float x)
{
    return juce::String ((double) std::abs (round1 (x)), 1);
}

juce::String db (float x)
{
    const auto r = round1 (x);
    const auto sign = r < 0.0f ? minus() : (r > 0.0f ? juce::String ("+") : juce::String());
    return sign + tenths (r) + " dB";
}

juce::String clock (float seconds)
{
    // A billion seconds is past any recording, and keeps the conversion defined.
    const auto t = seconds >= 0.0f ? (juce::int64) std::min (seconds, 1.0e9f) : (juce::int64) 0;

    if (t >= 3600)
        return juce::String::formatted ("%d:%02d:%02d", (int) (t / 3600), (int) (t / 60 % 60), (int) (t % 60));

    return juce::String::formatted ("%d:%02d", (int) (t / 60), (int) (t % 60));
}

juce::String count (int n)
{
    static const char* const words[] = { "No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten" };

    if (n >= 0 && n <= 10)
        return words[n];

    return juce::String (n);
}

juce::String kHz (float hz)
{
    // Exact, never rounded: a file at 44 056 Hz that read "44.1 kHz" would be taken for one
    // that is, by the user and by the comparison of a book's files. A float holds every
    // whole rate exactly.
    if (hz == std::floor (hz) && std::abs (hz) < 1.0e9f)
    {
        const auto whole = (juce::int64) hz;
        auto text = juce::String (whole / 1000);

        if (const auto hertz = std::abs (whole % 1000); hertz != 0)
        {
            auto decimals = juce::String (hertz).paddedLeft ('0', 3);

            while (decimals.endsWithChar ('0'))
                decimals = decimals.dropLastCharacters (1);

            text << "." << decimals;
        }

        return text + " kHz";
    }

    // A fraction of a hertz (a host's odd clock) keeps a tenth of a hertz, four decimals,
    // so that it never reads as a whole rate.
    return juce::String ((double) hz / 1000.0, 4) + " kHz";
}

} // namespace Tolva::Words
