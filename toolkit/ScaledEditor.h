#pragma once

#include "toolkit/HostWindows.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace dacu
{

/** A plugin editor whose content is designed at one fixed size and shown at a zoom
    of 0.6 to 2.0 through a transform, so that the content only ever sees its design
    units. The zoom is stored per window name in the settings store; the editor opens
    at the stored zoom made to fit the main display, and the host and a corner grip
    resize it at the design's aspect ratio.

    Only a zoom the user chose is stored. A host sizes the window as it opens it (to
    fit a window of its own, or to a size it remembers): until the user first sizes the
    window (the corner, the host window's frame, or a zoom the derived editor offers),
    a size the host sets is shown, not stored. Message thread only. */
class ScaledEditor : public juce::AudioProcessorEditor
{
public:
    /** What the editor asks of the desktop, in one place that a product's own seam or a
        test replaces. The defaults call JUCE. */
    struct Desktop
    {
        /** The user area (without menu bar and dock) of the main display, in logical
            pixels; nothing when there is no main display. */
        std::function<std::optional<juce::Rectangle<int>>()> mainUserArea;

        /** Whether a mouse button is held now, wherever the pointer is: a window resized
            meanwhile is being resized by the user (the corner, or the host window's
            frame). */
        std::function<bool()> isMouseButtonDown;

        static Desktop system();
    };

    /** The content must already have its design size; it is not owned, and must
        outlive this editor (a derived class builds it before this base). */
    ScaledEditor (juce::AudioProcessor& processor, juce::Component& content,
                  const juce::String& windowName, double defaultZoom,
                  Desktop desktop = Desktop::system());
    ~ScaledEditor() override;

    /** Scales the content to the editor's width and stores the zoom (storeZoom). */
    void resized() override;

    /** The zoom reduced so that the editor fits the main display, never below
        minScale. With a main display it sets skipSave, so that the size set for the
        fit is not stored over the user's zoom. */
    double fitted (double zoom);

    /** The zoom stepped down (1.0, 0.9, 0.85, 0.75, 0.6) until a design of the given
        size fits 95 % of the width and all but 80 px of the height of a display's
        user area; a zoom that already fits is kept. Not limited to minScale. */
    static double fitZoom (double zoom, juce::Rectangle<int> userArea, int baseWidth, int baseHeight);

    /** Whether the user has sized the window yet; until then the host's sizes are
        shown, not stored. */
    bool sizedByUser() const { return userSized; }

protected:
    /** Stores the zoom shown, to two decimals, unless skipSave is set or the size is
        still the host's: a resize made while a mouse button is held is the user's, and
        from the first one on every size is. Clears skipSave. */
    void storeZoom (double zoom);

    /** The user chose this zoom (a key or a menu of the derived editor): it is stored,
        and the window counts as sized by the user from now on. */
    void storeChosenZoom (double zoom);

    juce::Component* content;
    juce::String windowName; // the zoom is stored under "zoom." + windowName
    double minScale = 0.6;
    double maxScale = 2.0;
    int baseWidth = 0;
    int baseHeight = 0;
    bool skipSave = false; // the next resized() does not store the zoom
    juce::ComponentBoundsConstrainer constrainer;
    hostwindows::KeepClickable keepClickable;

private:
    Desktop desktop;
    bool userSized = false; // the user has sized the window: its sizes are stored

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};

} // namespace dacu
