#pragma once

#include "editor/TolvaEditor.h"
#include "editor/Zoom.h"
#include "toolkit/ScaledEditor.h"

#include <array>
#include <memory>

class TolvaProcessor;

namespace TolvaWindowParts
{
/** Owns the main component. A base declared before the scaled editor, so that the
    main component exists before the scaled editor is built around it (which needs
    its size) and is destroyed after it. */
struct Holder
{
    std::unique_ptr<TolvaEditor> editor;
};

/** The window's look: draws the resize corner. */
class GripLook : public juce::LookAndFeel_V4
{
public:
    ~GripLook() override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
};
} // namespace TolvaWindowParts

/** What the host (or the standalone application) shows: the main component, always laid
    out at its design size, shown at a zoom of 0.6 to 2.0. Message thread only; the host
    may destroy it at any time, and everything it shows lives on in the processor. */
class TolvaWindow : private TolvaWindowParts::Holder, public dacu::ScaledEditor
{
public:
    /** The zoom steps of the keys and the size menu, in percent. */
    static constexpr std::array<int, 9> sizes = Tolva::zoom::steps;

    explicit TolvaWindow (TolvaProcessor& processor);
    ~TolvaWindow() override;

    void paint (juce::Graphics& g) override;
    /** Ctrl with + or =, - or _, and 0: a zoom step up or down, or 100 % (in the app at
        most the size that fits the screen). Other keys are left to other handlers. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Scales the design to the window, centred across when the window is wider than
        the design's proportions, and stores the zoom shown once the user has sized
        the window (a size the host sets as it opens the window is only shown). */
    void resized() override;

    /** The largest zoom the window may take: 2.0 in the plugin; in the standalone
        application the zoom at which the window fits the main display. */
    double maxZoom() const;

    /** Sets the zoom the user chose (a key, the size menu), limited to minScale..maxScale,
        keeping the window's position, and stores it. */
    void setZoom (double zoom);

    /** The scale the design is shown at: the window's width over the design width, or,
        when the window is wider than the design's proportions (the design then fits
        the height and is centred), its height over the design height. */
    double zoom() const;

    /** Checks files and folders as a drop on the window would: the standalone application
        opens those named on its command line this way. */
    void openFiles (const juce::StringArray& paths);

private:
    TolvaWindowParts::GripLook grip;
    bool isApp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvaWindow)
};
