#pragma once

#include "core/History.h"
#include "core/Reading.h"
#include "editor/TolvaEditor.h"

#include <functional>
#include <memory>

/** The level of a whole chapter, playback or file over time: the RMS level as a filled
    area with its outline, the peak level as a line, every stored over as a red marker,
    the ACX band and guide lines and a time axis. Hovering shows the time and level
    under the pointer, a click copies the time, and in the files view a drag across it
    checks just that part of the file.

    It has no logic beyond drawing and the mouse: the editor pushes its data in through
    updateMap, and it calls the editor's two actions back. Message thread only. */
class TolvaEditor::ChapterMap : public juce::Component
{
public:
    ChapterMap();
    ~ChapterMap() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Drops both cached images. */
    void resized() override;

    /** Texts, labels, axis, part, button and tip, over the cached images. */
    void paintOnTop (juce::Graphics& g, bool mapDrawn);

    /** A label tag on a dB line, at the plot's right end. */
    void lineLabel (juce::Graphics& g, float dB, juce::Colour colour, const juce::String& text, bool filled) const;

    // Written by the editor (updateMap) and read by the drawing.
    bool files = false;                        // the files view is shown (a part may be dragged)
    bool noFiles = false;                      // the files view is shown and holds no file
    bool unreadable = false;                   // the file shown couldn't be read
    std::function<void (float, float)> onPart; // a part from, to (seconds) was dragged
    std::function<void()> onWholeFile;         // the whole-file button was clicked
    Tolva::Reading reading;                    // reading of the record shown
    std::shared_ptr<Tolva::History> map;       // its level map; empty when there is none
    int measuringSeconds = -1;                 // whole seconds of a running pass of the shown tab; -1 none
    bool exportTab = false;                    // the export tab is shown

    // The drawing's and the mouse's own state.
    juce::Rectangle<float> plot;            // the plotting area, set by every paint
    float hoverX = -1.0f;                   // x of the pointer; -1 outside
    juce::uint32 copiedAt = 0;              // millisecond counter when a time was last copied; 0 none
    juce::Image backImage;                  // the well, band and guide lines at device resolution
    juce::Image mapImage;                   // the level map at device resolution
    float partFrom = 0.0f, partTo = 0.0f;   // the part drawn (none when partTo <= partFrom); the dragged range while dragging
    float priorFrom = 0.0f, priorTo = 0.0f; // the part when the drag began
    float pressX = 0.0f;                    // x of the last press
    bool partBusy = false;                  // the part is queued or being measured
    bool dragging = false;                  // a part is being dragged
    juce::Rectangle<float> wholeButton;     // the whole-file button as last painted; empty when not drawn

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChapterMap)
};
