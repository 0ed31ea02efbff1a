#pragma once

#include <juce_graphics/juce_graphics.h>

/** Geometry shared by the rotary knobs. Angles as JUCE's: radians, 0 at twelve
    o'clock, growing clockwise. */
namespace dacu::knobs
{

/** The point at an angle on a circle. */
inline juce::Point<float> at (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

/** An arc of a circle from one angle to another, as a new sub-path. */
inline juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

/** A filled dot of a diameter centred at an angle on a circle. */
inline void fillDot (juce::Graphics& g, juce::Point<float> centre, float radius, float angle, float diameter)
{
    const auto p = at (centre, radius, angle);
    g.fillEllipse (p.x - diameter / 2.0f, p.y - diameter / 2.0f, diameter, diameter);
}

/** Whether a value arc is long enough to draw. */
inline bool hasArc (float valueAngle, float originAngle)
{
    return std::abs (valueAngle - originAngle) > 0.001f;
}

} // namespace dacu::knobs
