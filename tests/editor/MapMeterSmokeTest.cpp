// The level map and the output meter painted in every state, in both themes and at two
// device scales, with the editor compiled under UndefinedBehaviorSanitizer: a float
// cast out of range, a division by zero or a read past an array stops the run.
#include "editor/Palette.h"
#include "style/Style.h"

#include "MapMeterFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace TolvaTest
{
namespace
{
    // Infinity, for the states below that push non-finite values into readings, bins and events.
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Paints into an image whose size is the component's times the scale, rounded: 528×120 at 1.5
    // gives 792×180. The transform scales every drawing call to match, so layout falls on
    // fractional pixels.
    void paintAt (juce::Component& component, float scale)
    {
        render (juce::roundToInt (component.getWidth() * scale), juce::roundToInt (component.getHeight() * scale), [&] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::scale (scale));
            component.paintEntireComponent (g, true); });
    }

    template <typename Body>
    void inBothThemesAndScales (Body&& body)
    {
        // The style is set once. The theme is set on each pass because useColours changes colours
        // that every component reads.
        quarn::style::refined = true;

        // Four runs of body: dark at 1.0 and 1.5, then light at 1.0 and 1.5.
        for (const auto dark : { true, false })
            for (const auto scale : { 1.0f, 1.5f })
            {
                Tolva::useColours (dark);
                body (scale);
            }
    }

    TEST (MapMeterSmoke, TheLevelMapPaintsEveryState)
    {
        inBothThemesAndScales ([] (float scale) {
            // Each entry turns a freshly built 100 s map into one state. They cover no map, no
            // files, measuring, a part busy or dragged, and hovers at 14 and 514, the plot's ends
            // as the fixture describes them. Further entries set zero, tiny and huge bin lengths,
            // bin and event counts far beyond the arrays, and non-finite lengths and levels.
            const std::function<void (TolvaEditor::ChapterMap&)> states[] = {
                [] (auto&) {},
                [] (auto& m) { m.map.reset(); },
                [] (auto& m) { m.map.reset(); m.files = m.noFiles = true; },
                [] (auto& m) { m.measuringSeconds = 42; m.exportTab = true; },
                [] (auto& m) { m.measuringSeconds = 42; m.map.reset(); },
                [] (auto& m) { m.files = true; m.partFrom = 10.0f; m.partTo = 30.0f; m.partBusy = true; m.hoverX = 40.0f; },
                [] (auto& m) { m.files = true; m.partFrom = 90.0f; m.partTo = 100.0f; m.dragging = true; m.hoverX = 500.0f; },
                [] (auto& m) { m.reading.startSeconds = 12.3f; m.hoverX = 514.0f; m.copiedAt = 1; },
                [] (auto& m) { m.reading.kind = Tolva::Reading::playback; m.hoverX = 14.0f; },
                [] (auto& m) { m.map->binSeconds = 0.0; m.hoverX = 100.0f; },
                [] (auto& m) { m.map->binSeconds = 1.0e-300; m.hoverX = 100.0f; },
                [] (auto& m) { m.map->binSeconds = 1.0e300; m.hoverX = 100.0f; },
                [] (auto& m) { m.map->binCount = 1 << 30; m.hoverX = 100.0f; },
                [] (auto& m) { m.map->eventCount = 1 << 30; m.map->eventsTotal = 1 << 30; m.hoverX = 100.0f; },
                [] (auto& m) { m.reading.seconds = inf; m.hoverX = 100.0f; },
                [] (auto& m) { m.reading.seconds = NAN; m.reading.rms = NAN; m.hoverX = 100.0f; },
                [] (auto& m)
                {
                    // Three events: a NaN time, an infinite time, and an in-range time with an
                    // infinite peak. Bins 10 to 12 get NaN, +inf and -inf, and the hover sits at
                    // 264, the plot's middle (14 + 250).
                    m.map->eventCount = m.map->eventsTotal = 3;
                    m.map->eventSeconds[0] = NAN;
                    m.map->eventSeconds[1] = inf;
                    m.map->eventSeconds[2] = 50.0f;
                    m.map->eventPeak[2] = inf;
                    m.map->power[10] = NAN;
                    m.map->power[11] = inf;
                    m.map->peak[12] = -inf;
                    m.reading.head = inf;
                    m.reading.tail = NAN;
                    m.reading.peak = NAN;
                    m.reading.startSeconds = inf;
                    m.hoverX = 264.0f;
                },
            };

            // Each state is painted, then hovered. It is given files and dragged from 100 to 400,
            // so the mouse handlers also run on the broken state, and it is painted again after
            // them.
            for (const auto& state : states)
            {
                auto map = mapOfSeconds (100.0);
                state (*map);
                paintAt (*map, scale);
                map->mouseMove (mouseAt (*map, 264.0f, 60.0f));
                map->files = true;
                drag (*map, 100.0f, 400.0f);
                paintAt (*map, scale);
            }

            // Every size, down to nothing.
            for (const auto& [w, h] : { std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 30, 10 }, std::pair { 794, 120 }, std::pair { 902, 120 } })
            {
                // A two-hour file, so mapOfSeconds doubles the bin length several times before the
                // count fits its limit.
                auto map = mapOfSeconds (7200.0);
                // Replaces the fixture's 528×120. At 0×0 and 1×1 there is no room for a plot, and
                // 794 and 902 are wider than the fixture.
                map->setSize (w, h);
                map->hoverX = 20.0f;
                paintAt (*map, scale);
            } });
    }

    TEST (MapMeterSmoke, TheOutputMeterPaintsEveryState)
    {
        inBothThemesAndScales ([] (float scale) {
            // Idle, typical levels, levels above full scale, and non-finite or huge values mixed
            // per channel.
            const std::function<void (TolvaEditor::OutputMeter&)> states[] = {
                [] (auto&) {},
                [] (auto& m) { m.active = true; m.rmsDb[0] = -20.4f; m.rmsDb[1] = -22.0f; m.holdDb[0] = -10.0f; m.holdDb[1] = -12.0f; m.peakDb[0] = -6.2f; m.peakDb[1] = -7.0f; },
                [] (auto& m) { m.active = true; m.rmsDb[0] = m.rmsDb[1] = 3.0f; m.holdDb[0] = m.holdDb[1] = 6.0f; m.peakDb[0] = m.peakDb[1] = 0.4f; },
                [] (auto& m) { m.active = true; m.rmsDb[0] = NAN; m.holdDb[0] = inf; m.peakDb[0] = -inf; m.rmsDb[1] = 1.0e30f; m.holdDb[1] = NAN; m.peakDb[1] = 1.0e30f; },
            };

            // Every state at every size, including 0×0 and a column only 10 px wide.
            for (const auto& state : states)
                for (const auto& [w, h] : { std::pair { 96, 344 }, std::pair { 0, 0 }, std::pair { 96, 20 }, std::pair { 96, 100 }, std::pair { 10, 344 } })
                {
                    TolvaEditor::OutputMeter meter;
                    meter.setSize (w, h);
                    state (meter);
                    paintAt (meter, scale);
                    // At the design size, (48, 320) falls inside the peak area (306 to 334 in the
                    // layout test). The same click runs on whatever each other size laid out
                    // during the paint.
                    click (meter, 48.0f, 320.0f);
                } });
    }
} // namespace
} // namespace TolvaTest
