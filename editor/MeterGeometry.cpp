/*
 * Computes the output meter's geometry and readings from plain values: the layout for a size, the
 * dB-to-y mapping, each LED's area, level and zone, how many LEDs are lit, and the peak texts.
 * feed turns the processor's published values into what the meter stores.
 */
#include "editor/MeterGeometry.h"

#include "core/Words.h"
#include "editor/Polling.h"

namespace Tolva::meterGeometry
{

namespace
{
    constexpr float margin = 8.0f;        // the panel's inner margin at the sides
    constexpr float top = 10.0f;          // the header's top, and the margin below the numbers
    constexpr float headerHeight = 26.0f; // the "OUTPUT" plate
    constexpr float headerGap = 10.0f;    // between the header and the bars
    constexpr float numbersRow = 28.0f;   // the peak numbers and the caption below them
    constexpr float numbersHeight = 14.0f;
} // namespace

// Height 300 gives a 26-high header at y 10, a 10 gap, bars from 46 to 262, numbers from 262 to
// 276 and the caption from 276 to 290. When space runs out the header is kept first, then the gap,
// then the numbers row, and the bars shrink to 0.
Layout layout (float width, float height)
{
    const auto inner = std::max (0.0f, height - 2.0f * top);
    const auto ah = std::min (headerHeight, inner);
    const auto aw = std::max (0.0f, width - 2.0f * margin);
    const auto r = inner - ah;
    const auto gap = std::min (r, headerGap);
    const auto nh = std::min (r - gap, numbersRow);

    Layout l;
    l.header = { margin, top, aw, ah };
    l.bars = { margin, top + ah + gap, aw, r - gap - nh };

    const auto bottom = l.bars.getBottom();
    const auto numbers = std::min (numbersHeight, nh);
    l.numbers = { margin, bottom, aw, numbers };
    l.caption = { margin, bottom + numbers, aw, nh - numbers };
    l.peaksArea = { margin, bottom + numbers - numbersHeight, aw, numbersRow };
    return l;
}

float yAt (float dB, juce::Rectangle<float> bars)
{
    // -30 dB lies halfway. NaN fails the test below and sits at the bottom.
    const auto f = (dB - floorDb) / -floorDb;
    return bars.getBottom() - (f > 0.0f ? std::min (f, 1.0f) : 0.0f) * bars.getHeight();
}

juce::Rectangle<float> ledArea (int led, float columnX, juce::Rectangle<float> bars)
{
    // 60 LEDs and 59 gaps fill the bars' height.
    const auto e = (bars.getHeight() - (ledCount - 1) * ledGap) / ledCount;
    // Bars 216 tall give LEDs (216 - 70.8) / 60 = 2.42 tall. LED 1 sits flush on the bottom and
    // LED 60's top meets the bars' top. Bars under 70.8 tall give negative heights.
    return { columnX, bars.getBottom() - led * (e + ledGap) + ledGap, ledWidth, e };
}

float ledValue (int led)
{
    // LED 1 stands for -59.5 dB and LED 60 for -0.5 dB: the middle of its 1 dB step.
    return (float) led - 60.5f;
}

Zone zoneOf (int led)
{
    const auto c = ledValue (led);

    if (c > -3.0f)
        return Zone::over;

    if (c > -18.0f)
        return Zone::hot;

    // LED 42 (-18.5) is still in the band and LED 37 (-23.5) is below it.
    return c >= -23.0f ? Zone::band : Zone::low;
}

int ledsLit (float rmsDb, bool active)
{
    const auto x = rmsDb - floorDb;

    if (! active || ! (x > 0.0f))
        return 0;

    // -20.4 dB gives x 39.6 and 40 LEDs lit. NaN lights none.
    return x >= (float) ledCount ? ledCount : juce::roundToInt (x);
}

bool holdShown (float holdDb, bool active)
{
    return active && holdDb > floorDb;
}

juce::String peakText (float peakDb)
{
    // Only the part before the first space of the dB text is kept, so the number has no unit
    // beside it.
    return peakDb > -99.0f ? Words::db (peakDb).upToFirstOccurrenceOf (" ", false, false) : juce::String ("--");
}

bool peakOver (float peakDb)
{
    // The rounded value is compared, so -3.04 dB, shown as -3.0, is not drawn as over.
    return peakDb > -99.0f && round1 (peakDb) > -3.0f;
}

Values feed (const Values& published, juce::uint32 lastBlockMs, juce::uint32 now)
{
    // Before the first block every level stays at -100 and the meter stays inactive.
    if (lastBlockMs == 0)
        return {};

    auto values = published;
    values.active = polling::meterActive (lastBlockMs, now);
    return values;
}

} // namespace Tolva::meterGeometry
