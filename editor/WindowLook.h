#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tolva
{

/** JUCE's default look from the moment the first editor sets its colours until JUCE
    shuts down (when the app quits or a host unloads the last plugin), whether or not an
    editor is still open: it draws the windows JUCE makes itself around the editors (the
    app's title bar, JUCE's own file chooser where the desktop offers no native one, and
    the questions that chooser asks), in the palette's colours (set by useColours) and
    with the toolkit's faces.

    JUCE resolves every font of its default sans-serif name through the default look, so
    the chooser's list, its file name box, its buttons and the alert's texts are all
    drawn with the toolkit's Inter, and a name in another script with the installed face
    that fills in for it, never as missing-glyph boxes. The editor's own texts name
    their faces and are not affected.

    Message thread only, except getTypefaceForFont, which any thread drawing text may
    reach and which only reads the toolkit's faces. */
class WindowLook final : public juce::LookAndFeel_V4
{
public:
    WindowLook();
    ~WindowLook() override;

    /** JUCE's default sans-serif font as the toolkit's Inter: bold as SemiBold (the
        toolkit's heaviest weight), every other style as Regular. Other fonts as JUCE
        finds them. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** JUCE's alert box, with its icon drawn whole in the column the alert keeps for it
        left of the text (JUCE's own draws it cut off under the text): a warning as an
        amber triangle, a question or an information as a teal disc. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    /** The one look, made on first use and JUCE's default from then on; it is deleted
        with JUCE's other shutdown objects (when the app quits or a host unloads the
        last plugin), and made again if JUCE starts again. */
    static WindowLook& installed();
};

} // namespace Tolva
