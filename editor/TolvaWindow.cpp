#include "editor/TolvaWindow.h"

#include "editor/EditorEnvironment.h"
#include "editor/Palette.h"
#include "editor/Product.h"
#include "processor/TolvaProcessor.h"

namespace
{
bool isStandalone (const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

// The zoom is stored under the window's name, so the plugin and the app keep their own.
juce::String windowNameFor (bool isApp)
{
    return isApp ? Tolva::productName + " app" : Tolva::productName;
}

// The scaled editor asks the desktop through the editor's seam, read at each call, so
// that a test's desktop reaches the window as it reaches the rest of the editor.
dacu::ScaledEditor::Desktop desktopOfTheEditor()
{
    dacu::ScaledEditor::Desktop desktop;
    desktop.mainUserArea = [] { return EditorEnvironment::current().mainUserArea(); };
    desktop.isMouseButtonDown = [] { return EditorEnvironment::current().isMouseButtonDown(); };
    return desktop;
}
} // namespace

//==============================================================================
TolvaWindowParts::GripLook::~GripLook() = default;

void TolvaWindowParts::GripLook::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    constexpr float thickness = 1.2f;
    constexpr float inset = 2.0f;

    const auto alpha = isMouseOver || isMouseDragging ? 1.0f : 0.6f;
    g.setColour (Tolva::colours::faint.withAlpha ((juce::uint8) (alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f))));

    const auto width = (float) w;
    const auto height = (float) h;

    for (const auto k : { 0.3f, 0.55f, 0.8f })
        g.drawLine (k * width, height - inset, width - inset, k * height, thickness);
}

//==============================================================================
TolvaWindow::TolvaWindow (TolvaProcessor& processor)
    : Holder { std::make_unique<TolvaEditor> (processor) }
    , dacu::ScaledEditor (processor, *editor, windowNameFor (isStandalone (processor)),
                          Tolva::zoom::defaultZoom (isStandalone (processor), EditorEnvironment::current().mainUserArea()),
                          desktopOfTheEditor())
    , isApp (isStandalone (processor))
{
    setLookAndFeel (&grip);

    // The app's own window frame resizes it; a grip in its corner would be a second one.
    if (isApp)
        setResizable (true, false);
}

TolvaWindow::~TolvaWindow()
{
    setLookAndFeel (nullptr);
}

void TolvaWindow::paint (juce::Graphics& g)
{
    g.fillAll (Tolva::colours::window);
}

bool TolvaWindow::keyPressed (const juce::KeyPress& key)
{
    const auto zoomKey = Tolva::zoom::keyOf (key);

    if (zoomKey == Tolva::zoom::Key::none)
        return false;

    setZoom (Tolva::zoom::afterKey (zoomKey, zoom(), maxZoom()));
    return true;
}

void TolvaWindow::resized()
{
    if (baseWidth <= 0 || baseHeight <= 0)
        return;

    // A window wider than the design's proportions shows it at the scale its height
    // allows, centred: that scale is the zoom the user sees, so it is the one stored.
    const auto shown = Tolva::zoom::placement (getWidth(), getHeight());

    content->setTransform (juce::AffineTransform::scale ((float) shown.scale).translated (shown.offsetX, 0.0f));
    content->setBounds (0, 0, baseWidth, baseHeight);

    storeZoom (shown.scale);
}

double TolvaWindow::maxZoom() const
{
    return Tolva::zoom::maxZoom (isApp, EditorEnvironment::current().mainUserArea());
}

void TolvaWindow::setZoom (double newZoom)
{
    const auto z = std::min (std::max (newZoom, minScale), maxScale);
    setSize (juce::roundToInt (baseWidth * z), juce::roundToInt (baseHeight * z));

    // Stored also when the window had this size already: a host may have set it.
    storeChosenZoom (zoom());
}

double TolvaWindow::zoom() const
{
    return Tolva::zoom::placement (getWidth(), getHeight()).scale;
}

void TolvaWindow::openFiles (const juce::StringArray& paths)
{
    editor->filesDropped (paths, 0, 0);
}

juce::AudioProcessorEditor* TolvaProcessor::createEditor()
{
    return new TolvaWindow (*this);
}
