/*
 * Implements an editor that shows fixed-size content at a zoom. The constructor records the
 * content's design size, locks the aspect ratio and the zoom limits into the constrainer, and
 * opens at the stored zoom shrunk to fit the main display. Every resize goes through resized,
 * which rescales the content by a transform and passes the zoom to storeZoom. There, skipSave and
 * userSized decide whether the zoom is written to the settings. Desktop queries go through
 * replaceable functions.
 */
#include "toolkit/ScaledEditor.h"

#include "toolkit/Settings.h"

namespace dacu
{

ScaledEditor::Desktop ScaledEditor::Desktop::system()
{
    Desktop d;

    // Returns the primary display's user area, or nothing when JUCE reports no primary display.
    d.mainUserArea = []() -> std::optional<juce::Rectangle<int>> {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;

        return std::nullopt;
    };

    // Realtime modifiers give the button state now, not the state at the last event.
    d.isMouseButtonDown = [] { return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); };
    return d;
}

ScaledEditor::ScaledEditor (juce::AudioProcessor& processor, juce::Component& contentToShow,
                            const juce::String& name, double defaultZoom, Desktop desktopToAsk)
    : juce::AudioProcessorEditor (processor)
    , content (&contentToShow)
    , windowName (name)
    , keepClickable (*this)
    , desktop (std::move (desktopToAsk))
{
    keepClickable.start();

    baseWidth = contentToShow.getWidth();
    baseHeight = contentToShow.getHeight();
    jassert (baseWidth > 0 && baseHeight > 0); // the content needs its design size first

    addAndMakeVisible (contentToShow);

    // A ratio of 0 turns the fixed aspect off and is reached only when the design size is missing.
    constrainer.setFixedAspectRatio (baseWidth > 0 && baseHeight > 0 ? (double) baseWidth / (double) baseHeight : 0.0);
    // For example, an 800 x 500 design resizes between 480 x 300 and 1600 x 1000.
    constrainer.setSizeLimits (juce::roundToInt (minScale * baseWidth), juce::roundToInt (minScale * baseHeight),
                               juce::roundToInt (maxScale * baseWidth), juce::roundToInt (maxScale * baseHeight));
    setConstrainer (&constrainer);
    setResizable (true, true);

    // fitted sets skipSave when it consults a display, so the resize that follows does not store
    // the fitted zoom.
    const auto zoom = juce::jlimit (minScale, maxScale, fitted (settings::zoomFor (windowName, defaultZoom)));
    setSize (juce::roundToInt (baseWidth * zoom), juce::roundToInt (baseHeight * zoom));
    // Makes sure skipSave is clear once construction ends, whichever path fitted took.
    skipSave = false;
}

ScaledEditor::~ScaledEditor()
{
    keepClickable.stop();
}

void ScaledEditor::resized()
{
    if (baseWidth <= 0)
        return;

    // The zoom comes from the width alone; the constrainer keeps the height in ratio. For example,
    // width 1200 over an 800 design gives a scale of 1.5.
    const auto scale = getWidth() / (double) baseWidth;
    content->setTransform (juce::AffineTransform::scale ((float) scale));
    content->setBounds (0, 0, baseWidth, baseHeight);

    storeZoom (scale);
}

void ScaledEditor::storeZoom (double zoom)
{
    // The host's frame and the corner resize the window only while the user drags them;
    // the last size of a drag may arrive once the button is up, so from the first such
    // resize on, the window is the user's.
    if (! userSized && ! skipSave && desktop.isMouseButtonDown != nullptr && desktop.isMouseButtonDown())
        userSized = true;

    // Rounded to two decimals: 1.2345 is stored as 1.23.
    if (! skipSave && userSized)
        settings::saveZoom (windowName, juce::roundToInt (zoom * 100.0) / 100.0);

    skipSave = false;
}

void ScaledEditor::storeChosenZoom (double zoom)
{
    // Saves regardless of skipSave, and from now on later resizes are stored too.
    userSized = true;
    settings::saveZoom (windowName, juce::roundToInt (zoom * 100.0) / 100.0);
}

double ScaledEditor::fitted (double zoom)
{
    const auto userArea = desktop.mainUserArea != nullptr ? desktop.mainUserArea() : std::nullopt;

    // With no display there is nothing to fit to: only the lower limit applies, and skipSave is
    // left alone.
    if (! userArea)
        return std::max (zoom, minScale);

    skipSave = true;
    return std::max (fitZoom (zoom, *userArea, baseWidth, baseHeight), minScale);
}

double ScaledEditor::fitZoom (double zoom, juce::Rectangle<int> userArea, int designWidth, int designHeight)
{
    // Room for the host's own window frame and toolbars around the editor.
    const auto width = 0.95 * userArea.getWidth();
    // The height is floored at 0 for very short displays; a zero height makes every zoom too big,
    // ending at 0.6.
    const auto height = std::max (0.0, userArea.getHeight() - 80.0);

    const auto tooBig = [&] (double z) { return designWidth * z > width || designHeight * z > height; };

    // A step applies only while the zoom still doesn't fit, and min keeps a zoom already below
    // that step. For example, 1.5 on a 1920 x 1080 area with a 1000 x 700 design fails the height
    // limit of 1000, so the zoom becomes 1.0, which fits.
    for (const auto step : { 1.0, 0.9, 0.85, 0.75, 0.6 })
        if (tooBig (zoom))
            zoom = std::min (step, zoom);

    return zoom;
}

} // namespace dacu
