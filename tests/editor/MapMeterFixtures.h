#pragma once

// Level maps and mouse events for the level map's and the output meter's tests.
#include "editor/ChapterMap.h"
#include "editor/EditorEnvironment.h"
#include "editor/OutputMeter.h"

#include "UiTestSupport.h"

#include <cmath>
#include <memory>

namespace TolvaTest
{

/** A map of bins of a voice: phrases about -20 dB RMS with peaks 12 dB above, pauses
    at -65 dB, a phrase every 3 s. */
inline std::shared_ptr<Tolva::History> speechMap (int bins, double binSeconds)
{
    auto map = std::make_shared<Tolva::History>();
    map->binCount = bins;
    map->binSeconds = binSeconds;

    for (int i = 0; i < bins; ++i)
    {
        const auto t = i * binSeconds;
        const auto phrase = std::fmod (t, 3.0) < 2.2;
        const auto dB = phrase ? -20.0 + 4.0 * std::sin (t * 7.1) : -65.0;
        map->power[i] = (float) std::pow (10.0, dB / 10.0);
        map->peak[i] = (float) std::pow (10.0, (dB + (phrase ? 12.0 : 6.0)) / 20.0);
    }

    return map;
}

/** The whole file's reading that goes with a map. */
inline Tolva::Reading readingFor (const Tolva::History& map)
{
    Tolva::Reading reading;
    reading.kind = Tolva::Reading::complete;
    reading.finished = true;
    reading.seconds = (float) (map.binCount * map.binSeconds);
    reading.rms = -21.0f;
    reading.peak = -8.0f;
    reading.noise = -65.0f;
    reading.head = 1.0f;
    reading.tail = 2.0f;
    reading.channels = 1;
    reading.sampleRate = 44100.0f;
    return reading;
}

/** A level map 528 wide (a plot 500 wide from x = 14) showing a file of D seconds,
    its bins 0.1 s doubled until at most 1024 span it, as the chapter meter halves its map. */
inline std::unique_ptr<TolvaEditor::ChapterMap> mapOfSeconds (double D)
{
    auto binSeconds = 0.1;

    while (D / binSeconds > Tolva::History::maxBins)
        binSeconds *= 2.0;

    auto map = std::make_unique<TolvaEditor::ChapterMap>();
    map->setSize (528, 120);
    map->map = speechMap ((int) std::lround (D / binSeconds), binSeconds);
    map->reading = readingFor (*map->map);
    return map;
}

/** A desktop whose clipboard and millisecond counter the test holds, for its lifetime. */
class Clipboard
{
public:
    juce::String copied;       // the last text copied
    juce::uint32 clock = 5000; // the millisecond counter

    Clipboard()
        : scoped (desktop (*this))
    {
    }

private:
    static EditorEnvironment desktop (Clipboard& clipboard)
    {
        auto environment = EditorEnvironment::system();
        environment.copyToClipboard = [&clipboard] (const juce::String& text) { clipboard.copied = text; };
        environment.millisecondCounter = [&clipboard] { return clipboard.clock; };
        return environment;
    }

    EditorEnvironment::Scoped scoped;
};

inline void paint (juce::Component& component)
{
    render (component.getWidth(), component.getHeight(), [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y, juce::Point<float> down = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position (x, y);
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, down.x < 0.0f ? position : down, now, 1, false };
}

inline void click (juce::Component& component, float x, float y)
{
    component.mouseDown (mouseAt (component, x, y));
    component.mouseUp (mouseAt (component, x, y));
}

/** A press at from, a drag to to and a release there, all halfway down the map. */
inline void drag (juce::Component& component, float from, float to)
{
    const juce::Point<float> down (from, 60.0f);
    component.mouseDown (mouseAt (component, from, 60.0f));
    component.mouseDrag (mouseAt (component, to, 60.0f, down));
    component.mouseUp (mouseAt (component, to, 60.0f, down));
}

} // namespace TolvaTest
