#include "core/Words.h"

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
    // Single precision on purpose: 22050 Hz is 22.049999 kHz here, close enough to read as 22.
    const float k = hz / 1000.0f;
    const float nearest = std::round (k);

    if (std::abs (k - nearest) < 0.05f)
        return juce::String ((juce::int64) nearest) + " kHz";

    return juce::String ((double) k, 1) + " kHz";
}

} // namespace Tolva::Words
