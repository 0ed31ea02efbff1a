#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the output meter decides, as functions of values: its layout, the LEDs lit and
    their zones, the hold tick, the peak numbers, and what the editor's timer stores in
    it from the processor's published values. OutputMeter only draws what these return;
    tests call them without painting. Pure; any thread. */
namespace Tolva::meterGeometry
{
inline constexpr int ledCount = 60; // one LED per dB from -60 to 0
inline constexpr float floorDb = -60.0f;
inline constexpr float ledGap = 1.2f;
inline constexpr float ledWidth = 16.0f;
inline constexpr float leftColumn = 8.0f, rightColumn = 28.0f; // from the bars' left edge
inline constexpr float notMeasured = -100.0f;                  // the processor's silence, and "not yet measured" here

/** The meter's areas for a component of the size, in its own coordinates. */
struct Layout
{
    juce::Rectangle<float> header;    // the "OUTPUT" plate is centred in it
    juce::Rectangle<float> bars;      // the LEDs and the scale
    juce::Rectangle<float> numbers;   // the two peak numbers, left and right halves
    juce::Rectangle<float> caption;   // "L   PEAK   R"
    juce::Rectangle<float> peaksArea; // a click here resets the peaks
};

Layout layout (float width, float height);

/** y of a level on the bars: -60 dB (or NaN) at their bottom, 0 dB at their top. */
float yAt (float dB, juce::Rectangle<float> bars);

/** LED i (1 at the bottom to 60) of the column at columnX (its left edge). */
juce::Rectangle<float> ledArea (int led, float columnX, juce::Rectangle<float> bars);

/** The level an LED stands for: i - 60.5 dB. */
float ledValue (int led);

enum class Zone
{
    low,  // below the ACX band (LEDs 1 to 37)
    band, // the ACX band, -23 to -18 dB (38 to 42)
    hot,  // above the band, below -3 dB (43 to 57)
    over  // above -3 dB (58 to 60)
};

Zone zoneOf (int led);

/** LEDs lit for an RMS level: the level plus 60, rounded half to even, 0 to 60;
    none while the meter is not active. */
int ledsLit (float rmsDb, bool active);

/** Whether the hold tick is drawn: while active, for a hold above -60 dB. */
bool holdShown (float holdDb, bool active);

/** A peak number: the level with its sign and one decimal, or "--" for a peak not
    measured (-99 dB or lower, or NaN). */
juce::String peakText (float peakDb);

/** Whether a peak number is drawn as over the ACX limit: the number as shown (to a
    tenth) is above -3 dB, so that "−3.0" never reads as failing. */
bool peakOver (float peakDb);

/** What the editor's timer stores in the meter. */
struct Values
{
    float rmsDb[2] { notMeasured, notMeasured };
    float holdDb[2] { notMeasured, notMeasured };
    float peakDb[2] { notMeasured, notMeasured };
    bool active = false;
};

/** The values to store from the processor's published ones, its last block's
    millisecond counter (0 before the first block) and the counter now: active as
    polling::meterActive says; every level "not measured" (-100) until the processor
    has metered a block, since its published values read 0.0 until then. The timer's
    key (polling::meterKey) of what this returns moves at the first block. */
Values feed (const Values& published, juce::uint32 lastBlockMs, juce::uint32 now);
} // namespace Tolva::meterGeometry
