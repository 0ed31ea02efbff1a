#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

/** The window's zoom arithmetic, as functions of values: the steps that the keys and the
    size menu move through, the zoom a window opens at and the largest it may take, both
    from the main display's user area, and the scale at which a window of any size shows
    the design. TolvaWindow and the size menu only apply what these return. */
namespace Tolva::zoom
{

/** The steps of the keys and the size menu, in percent, ascending. */
inline constexpr std::array<int, 9> steps { 60, 75, 85, 100, 115, 125, 150, 175, 200 };

/** The range of every zoom, as factors of the design size. */
inline constexpr double smallest = 0.6;
inline constexpr double largest = 2.0;

/** A zoom within this of a step counts as that step: the size a window gets from a step
    may round to a width whose zoom lies a little beside it. */
inline constexpr double stepTolerance = 0.005;

/** The zoom a new window opens at when none is stored: 1.0 in the plugin. In the app, the
    largest multiple of 0.05 at which the design leaves 80 px free across and down the main
    display's user area, kept at 1.0 when that is smaller and at most 1.5; 1.0 without a
    main display. */
double defaultZoom (bool isApp, std::optional<juce::Rectangle<int>> mainUserArea);

/** The largest zoom a key or the size menu may ask for: 2.0 in the plugin (its host places
    it); in the app, the zoom at which the window fits the main display with 20 px across
    and 40 px down to spare, within smallest..largest; 2.0 without a main display. */
double maxZoom (bool isApp, std::optional<juce::Rectangle<int>> mainUserArea);

/** A zoom within smallest..largest. */
double limited (double zoom);

enum class Key
{
    none, // not a zoom key (or Ctrl is not held)
    up,   // Ctrl with + or = (also the number pad's +)
    down, // Ctrl with - or _ (also the number pad's -)
    reset // Ctrl with 0
};

/** Which zoom key a key press is. Only presses with the platform's command modifier count. */
Key keyOf (const juce::KeyPress& key);

/** The zoom a key asks for from the current zoom, before limited(): up takes the next step
    (more than stepTolerance above the current zoom), at most fit; down the step below (more
    than stepTolerance below), whatever fit is; reset 1.0, or fit when that is smaller. With
    no step beyond, the zoom stays. */
double afterKey (Key key, double current, double fit);

/** How a window of a size shows the design: at the scale of its width, or, when it is
    shorter than that scale calls for (wider than the design's proportions), at the scale of
    its height, centred across. */
struct Placement
{
    double scale = 1.0;   // the scale the design is shown at: the zoom the window stands for
    float offsetX = 0.0f; // how far right the design is moved to centre it
    bool centred = false;
};

Placement placement (int width, int height);

/** One item of the size menu. */
struct MenuItem
{
    int percent = 100;
    bool enabled = false;
    bool ticked = false;
};

/** The size menu's step items: current is the window's zoom, nothing when the editor has no
    window around it (then no item can be chosen); a step is enabled up to maxZoom, and ticked
    within stepTolerance of the current zoom. */
std::vector<MenuItem> sizeMenu (std::optional<double> current, double maxZoom);

} // namespace Tolva::zoom
