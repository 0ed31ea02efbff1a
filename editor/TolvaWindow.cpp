#include "editor/TolvaWindow.h"

#include "editor/Palette.h"
#include "processor/TolvaProcessor.h"

// FRAME: the zoom keys, default zoom, centring and resize corner are still to be written.

TolvaWindowParts::GripLook::~GripLook() = default;

void TolvaWindowParts::GripLook::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

TolvaWindow::TolvaWindow (TolvaProcessor& processor)
    : Holder { std::make_unique<TolvaEditor> (processor) }
    , dacu::ScaledEditor (processor, *editor, "Tolva", 1.0)
    , isApp (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
{
    setLookAndFeel (&grip);
}

TolvaWindow::~TolvaWindow()
{
    setLookAndFeel (nullptr);
}

void TolvaWindow::paint (juce::Graphics& g)
{
    g.fillAll (Tolva::colours::window);
}

bool TolvaWindow::keyPressed (const juce::KeyPress&) { return false; }

void TolvaWindow::resized()
{
    dacu::ScaledEditor::resized();
}

double TolvaWindow::maxZoom() const { return maxScale; }

void TolvaWindow::setZoom (double zoom)
{
    setSize (juce::roundToInt (baseWidth * zoom), juce::roundToInt (baseHeight * zoom));
}

double TolvaWindow::zoom() const { return getWidth() / (double) baseWidth; }

juce::AudioProcessorEditor* TolvaProcessor::createEditor()
{
    return new TolvaWindow (*this);
}
