#include "editor/Zoom.h"

#include "editor/Platform.h"
#include "editor/TolvaEditor.h"

#include <algorithm>
#include <cmath>

namespace Tolva::zoom
{

namespace
{
    constexpr double designWidth = TolvaEditor::designWidth;
    constexpr double designHeight = TolvaEditor::designHeight;

    // Room left around a new app window on the main display, and the largest zoom it
    // opens at by itself: a bigger window is the user's choice.
    constexpr double openingMargin = 80.0;
    constexpr double openingLargest = 1.5;
    constexpr double openingGrain = 20.0; // multiples of 0.05

    // Room the app keeps for its own window frame when it grows (the title bar is taller
    // than the sides are wide).
    constexpr double frameAcross = 20.0;
    constexpr double frameDown = 40.0;

    // Above this much of its design height in excess, a window counts as wider than the
    // design's proportions: half a pixel absorbs the rounding of a constrained size.
    constexpr float aspectSlack = 0.5f;
} // namespace

double defaultZoom (bool isApp, std::optional<juce::Rectangle<int>> mainUserArea)
{
    if (! isApp || ! mainUserArea)
        return 1.0;

    const auto fits = std::min ((mainUserArea->getWidth() - openingMargin) / designWidth,
                                (mainUserArea->getHeight() - openingMargin) / designHeight);
    const auto z = std::floor (fits * openingGrain) / openingGrain;
    return z < 1.0 ? 1.0 : std::min (z, openingLargest);
}

double maxZoom (bool isApp, std::optional<juce::Rectangle<int>> mainUserArea)
{
    if (! isApp || ! mainUserArea)
        return largest;

    const auto fits = std::min ((mainUserArea->getWidth() - frameAcross) / designWidth,
                                (mainUserArea->getHeight() - frameDown) / designHeight);
    return juce::jlimit (smallest, largest, fits);
}

double limited (double zoom)
{
    return std::min (std::max (zoom, smallest), largest);
}

Key keyOf (const juce::KeyPress& key)
{
    if (! platform::isCommandDown (key.getModifiers()))
        return Key::none;

    const auto code = key.getKeyCode();
    const auto text = key.getTextCharacter();

    if (code == '0' || text == '0')
        return Key::reset;

    if (code == '=' || code == '+' || text == '=' || text == '+' || code == juce::KeyPress::numberPadAdd)
        return Key::up;

    if (code == '-' || text == '-' || text == '_' || code == juce::KeyPress::numberPadSubtract)
        return Key::down;

    return Key::none;
}

double afterKey (Key key, double current, double fit)
{
    switch (key)
    {
        case Key::reset:
            return std::min (fit, 1.0);

        case Key::up:
        {
            const auto above = current + stepTolerance;
            const auto step = std::find_if (steps.begin(), steps.end(), [&] (int s) { return s / 100.0 > above; });
            return std::min (fit, step != steps.end() ? *step / 100.0 : current);
        }

        case Key::down:
        {
            const auto below = current - stepTolerance;
            const auto step = std::find_if (steps.rbegin(), steps.rend(), [&] (int s) { return s / 100.0 < below; });
            return step != steps.rend() ? *step / 100.0 : current;
        }

        case Key::none:
            break;
    }

    return current;
}

Placement placement (int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    if (w * (float) designHeight / (float) designWidth - aspectSlack > h)
    {
        const auto t = std::min (w / (float) designWidth, h / (float) designHeight);
        return { (double) t, (w - (float) designWidth * t) * 0.5f, true };
    }

    return { width / designWidth, 0.0f, false };
}

std::vector<MenuItem> sizeMenu (std::optional<double> current, double maxZoom)
{
    // The largest step must stay enabled when maxZoom is exactly that step.
    const auto limit = (current ? maxZoom : 1.0) + 0.000001;
    const auto zoom = current.value_or (1.0);

    std::vector<MenuItem> items;

    for (const auto step : steps)
    {
        const auto factor = step / 100.0;
        items.push_back ({ step, current.has_value() && limit >= factor, std::abs (zoom - factor) < stepTolerance });
    }

    return items;
}

} // namespace Tolva::zoom
