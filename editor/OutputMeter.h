#pragma once

#include "editor/TolvaEditor.h"

#include <functional>

/** What the output is doing right now: two columns of 60 LEDs from -60 to 0 dB coloured
    by the ACX zones, a hold tick per channel, and the highest peak since the last reset
    as numbers; a click on the numbers resets those peaks. It draws only what the
    editor's timer stored in it. Message thread only. */
class TolvaEditor::OutputMeter : public juce::Component
{
public:
    OutputMeter();
    ~OutputMeter() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onReset; // a click on the peak numbers

    // Written together by the editor's timer, only when `key` changed, as
    // meterGeometry::feed makes them from the processor's published values.
    float rmsDb[2] {};                    // RMS of the last 400 ms, left and right, dB
    float holdDb[2] {};                   // highest window peak of the last 2 s
    float peakDb[2] { -100.0f, -100.0f }; // highest peak since the last reset; -100 (or less) reads "--": not measured yet
    bool active = false;                  // audio blocks arrived within the last 300 ms
    juce::String key;                     // the timer's last meter key

    // As last painted.
    juce::Rectangle<float> bars;      // the LED and scale area
    juce::Rectangle<float> peaksArea; // the clickable row of peak numbers

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
