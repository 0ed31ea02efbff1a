// tolva_gallery OUT.png: draws every look of the toolkit and the house style into one
// picture with JUCE's software renderer (no display needed), for reviewing them.
// It runs with a temporary home folder, so it never touches the user's settings.
#include "style/Colours.h"
#include "style/Fonts.h"
#include "style/LookAndFeel.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"
#include "toolkit/InfoStrip.h"
#include "toolkit/Properties.h"
#include "toolkit/Settings.h"
#include "tools/home/TemporaryHome.h"

#include <iostream>

namespace
{

// Width of the whole picture; every row is laid out to fit inside it less a margin on each side.
constexpr int canvasWidth = 1240;
constexpr int margin = 24;
const juce::Colour teal { 0xFF2DD4BF };

// A drawing cursor over one Graphics: each section draws at y and then moves y down by what it
// used, so sections are laid out one after another in call order.
struct Page
{
    juce::Graphics& g;
    int y = margin;

    // Takes 42 px in all: 14 px of space, a 16 px caps title, a 1 px rule 18 px below the title's
    // top, and 10 px more before the content starts.
    void heading (const juce::String& text)
    {
        y += 14;
        g.setColour (quarn::style::colours::muted);
        g.setFont (quarn::style::fonts::caps (11.0f));
        g.drawText (text.toUpperCase(), margin, y, canvasWidth - 2 * margin, 16, juce::Justification::centredLeft);
        g.setColour (quarn::style::colours::panelEdge);
        g.fillRect (margin, y + 18, canvasWidth - 2 * margin, 1);
        y += 28;
    }

    // Labels are 14 px tall, so callers add (row height - 14) / 2 to centre one against a row,
    // e.g. +6 for a 26 px row.
    void label (const juce::String& text, int x, int atY, int width = 120)
    {
        g.setColour (quarn::style::colours::faint);
        g.setFont (dacu::fonts::sans (10.5f, dacu::fonts::regular));
        g.drawText (text, x, atY, width, 14, juce::Justification::centredLeft);
    }
};

// Draws with `paint` in a box whose top-left corner is (x, y).
template <typename Paint>
void at (juce::Graphics& g, int x, int y, Paint&& paint)
{
    // The saved state restores the origin after paint, so each call's offset does not add to the
    // previous ones.
    const juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);
    paint();
}

void fonts (Page& page)
{
    page.heading ("Fonts");
    // The bytes are read as UTF-8 through CharPointer_UTF8, not in the String constructor's
    // default encoding.
    const juce::String sample = juce::CharPointer_UTF8 ("Chapter 12 \xe2\x80\x94 RMS \xe2\x88\x92"
                                                        "19.4 dB, peak \xe2\x88\x92"
                                                        "3.1 dB \xc2\xb7 0123456789");

    const std::pair<const char*, juce::Font> faces[] = {
        { "Inter Regular", dacu::fonts::sans (19.0f, dacu::fonts::regular) },
        { "Inter Medium", dacu::fonts::sans (19.0f, dacu::fonts::medium) },
        { "Inter SemiBold", dacu::fonts::sans (19.0f, dacu::fonts::semiBold) },
        { "JetBrains Mono Regular", dacu::fonts::mono (17.0f, false) },
        { "JetBrains Mono Bold", dacu::fonts::mono (17.0f, true) },
        { "Michroma", dacu::fonts::brand (17.0f) },
        { "Plex Condensed Regular", quarn::style::fonts::printed (19.0f, 0) },
        { "Plex Condensed Medium", quarn::style::fonts::printed (19.0f, 1) },
        { "Plex Condensed SemiBold", quarn::style::fonts::printed (19.0f, 2) },
        { "Unbounded Light", quarn::style::fonts::wordmark (19.0f, quarn::style::fonts::wordmarkLight) },
        { "Unbounded ExtraBold", quarn::style::fonts::wordmark (19.0f, quarn::style::fonts::wordmarkHeavy) },
    };

    // One 28 px row per face: the name in a 160 px label column and the sample 170 px from the
    // margin.
    for (const auto& [name, font] : faces)
    {
        page.label (name, margin, page.y + 6, 160);
        page.g.setColour (quarn::style::colours::text);
        page.g.setFont (font);
        page.g.drawText (sample, margin + 170, page.y, canvasWidth - 2 * margin - 170, 26, juce::Justification::centredLeft);
        page.y += 28;
    }

    // Draws the caps face with the global refined flag off and then on, so the flag is left true
    // afterwards, as later sections expect.
    for (const auto refined : { false, true })
    {
        quarn::style::refined = refined;
        page.label (refined ? "caps, refined" : "caps, plain", margin, page.y + 4, 160);
        page.g.setColour (quarn::style::colours::text);
        page.g.setFont (quarn::style::fonts::caps (12.0f));
        page.g.drawText ("LEVEL  PEAKS  NOISE FLOOR  ROOM TONE", margin + 170, page.y, 600, 22, juce::Justification::centredLeft);
        page.y += 24;
    }
}

void wordmarks (Page& page)
{
    page.heading ("Wordmark (outline: the band drawLogo returns)");
    auto x = margin;

    // Three small logos 200 px apart, at x = 24, 224 and 424; the large one follows at x = 624.
    for (const auto colour : { quarn::style::colours::text.colour(), dacu::colours::accent.colour(), teal })
    {
        // Outlining the rectangle drawLogo returns shows where the mark really lands inside the
        // box it was given.
        const auto band = quarn::style::drawLogo (page.g, { (float) x, (float) page.y + 10.0f, 140.0f, 22.0f }, colour);
        page.g.setColour (juce::Colours::red.withAlpha (0.6f));
        page.g.drawRect (band, 0.5f);
        x += 200;
    }

    const auto big = quarn::style::drawLogo (page.g, { (float) x, (float) page.y, 400.0f, 48.0f }, quarn::style::colours::text);
    page.g.setColour (juce::Colours::red.withAlpha (0.6f));
    page.g.drawRect (big, 0.5f);
    // 80 px covers the 48 px logo, which is drawn from the row's top, plus space below.
    page.y += 80;
}

void buttonRow (Page& page, juce::LookAndFeel& look, juce::TextButton& button, const juce::String& name, int width, int height)
{
    struct State
    {
        const char* name;
        bool toggled, over, down, enabled;
    };

    // The seven columns, in the same order as the header labels drawn by buttons().
    static const State states[] = {
        { "resting", false, false, false, true },
        { "under the pointer", false, true, false, true },
        { "pressed", false, true, true, true },
        { "toggled", true, false, false, true },
        { "toggled, pointer", true, true, false, true },
        { "disabled", false, false, false, false },
        { "toggled, disabled", true, false, false, false },
    };

    // Disabling this local parent makes the button read as disabled without changing the button's
    // own enabled flag.
    juce::Component parent;
    parent.addAndMakeVisible (button);
    button.setSize (width, height);
    page.label (name, margin, page.y + height / 2 - 7, 150);

    for (size_t i = 0; i < std::size (states); ++i)
    {
        const auto& state = states[i];
        // Columns start 160 px after the margin, 150 px apart; the seventh starts at 1084 and ends
        // before 1240.
        const auto x = margin + 160 + (int) i * 150;
        button.setToggleState (state.toggled, juce::dontSendNotification);
        parent.setEnabled (state.enabled);

        at (page.g, x, page.y, [&] {
            // A disabled control is drawn faded by its component, not by the look.
            if (! state.enabled)
                page.g.beginTransparencyLayer (0.5f);

            // Hover and press come from the state table rather than the mouse, so every state is
            // drawn without any input.
            look.drawButtonBackground (page.g, button, juce::Colours::transparentBlack, state.over, state.down);
            look.drawButtonText (page.g, button, state.over, state.down);

            if (! state.enabled)
                page.g.endTransparencyLayer();
        });
    }

    // Detaches the caller's button from this row's local parent before that parent is destroyed at
    // the end of the function.
    parent.removeChildComponent (&button);
    page.y += height + 10;
}

void buttons (Page& page, dacu::LookAndFeel& toolkit, quarn::LookAndFeel& brand)
{
    page.heading ("Buttons");

    // Seven labels, one above each column of buttonRow's state table.
    for (size_t i = 0; i < 7; ++i)
        page.label (std::array { "resting", "under the pointer", "pressed", "toggled", "toggled, pointer", "disabled", "toggled, disabled" }[i],
                    margin + 160 + (int) i * 150, page.y, 140);

    page.y += 18;

    juce::TextButton button ("Export");
    quarn::style::refined = false;
    buttonRow (page, toolkit, button, "toolkit pill", 120, 28);
    // The warning property is removed again after its row, so the rows that follow share this
    // button without drawing it as a warning.
    button.getProperties().set (dacu::properties::warning, true);
    buttonRow (page, toolkit, button, "toolkit, warning", 120, 28);
    button.getProperties().remove (dacu::properties::warning);

    // Brand buttons are drawn refined first and then plain; the flag is set back to true when the
    // loop ends.
    for (const auto refined : { true, false })
    {
        quarn::style::refined = refined;
        const juce::String suffix = refined ? "" : " (plain)";

        juce::TextButton round ("?");
        buttonRow (page, brand, round, "round" + suffix, 24, 24);

        for (const auto* style : { "listen", "segment" })
        {
            // The segment style is shown with the text "Files", each other style with "Listen".
            juce::TextButton text (juce::String (style) == "segment" ? "Files" : "Listen");
            text.getProperties().set (dacu::properties::voiceStyle, style);
            buttonRow (page, brand, text, juce::String (style) + suffix, 110, 30);
        }

        juce::TextButton screen ("A");
        screen.getProperties().set (dacu::properties::voiceStyle, "screen");
        // Colours go into the properties as a signed int holding the ARGB value.
        screen.getProperties().set (dacu::properties::arcColour, (int) teal.getARGB());
        buttonRow (page, brand, screen, "screen, teal" + suffix, 36, 28);
    }

    quarn::style::refined = true;
}

void sliders (Page& page, dacu::LookAndFeel& toolkit)
{
    page.heading ("Bar slider (toolkit)");
    juce::Component parent;
    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    parent.addAndMakeVisible (bar);
    bar.setLookAndFeel (&toolkit);
    // With a range of -60 to 0 in steps of 0.1, the bar draws -18.4 dB as a partly filled bar.
    bar.setRange (-60.0, 0.0, 0.1);
    bar.setValue (-18.4);
    bar.setTextValueSuffix (" dB");
    bar.setBounds (0, 0, 160, 26);

    for (const auto enabled : { true, false })
    {
        parent.setEnabled (enabled);
        page.label (enabled ? "resting" : "disabled", margin, page.y + 6);
        at (page.g, margin + 160, page.y, [&] { bar.paintEntireComponent (page.g, false); });
        page.y += 34;
    }

    // Detaches the look before the slider is destroyed.
    bar.setLookAndFeel (nullptr);
}

void knobs (Page& page, dacu::LookAndFeel& toolkit, quarn::LookAndFeel& brand)
{
    struct Setting
    {
        const char* name;
        juce::NamedValueSet properties;
        double value;
        bool enabled;
    };

    // Each cell sets the knob's properties, value and enabled state from one of these rows; the
    // values lie within the slider's range of -12 to 12.
    const Setting settings[] = {
        { "plain", {}, 4.0, true },
        { "bipolar", { { dacu::properties::bipolar, true } }, 6.0, true },
        { "bipolar at 0, glow", { { dacu::properties::bipolar, true }, { dacu::properties::glow, 0.5 } }, 0.0, true },
        { "heat, glow", { { dacu::properties::bipolar, true }, { dacu::properties::heat, true }, { dacu::properties::glow, 0.6 } }, -9.0, true },
        { "sub text, pink", { { dacu::properties::subText, "ceiling" }, { dacu::properties::arcColour, (int) 0xFFE86BD8 } }, -3.0, true },
        { "glow 1, teal", { { dacu::properties::glow, 1.0 }, { dacu::properties::arcColour, (int) teal.getARGB() }, { dacu::properties::glowColour, (int) teal.getARGB() } }, 8.0, true },
        { "disabled", { { dacu::properties::glow, 1.0 } }, 5.0, false },
    };

    juce::Component parent;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    parent.addAndMakeVisible (slider);
    slider.setRange (-12.0, 12.0, 0.1);
    slider.setTextValueSuffix (" dB");

    // Both looks draw the same table of settings, each under its own heading.
    for (auto* look : { (juce::LookAndFeel*) &toolkit, (juce::LookAndFeel*) &brand })
    {
        page.heading (look == &toolkit ? "Toolkit knob" : "Brand knob (refined; the last column plain)");

        for (size_t i = 0; i < std::size (settings); ++i)
            page.label (settings[i].name, margin + 110 + (int) i * 150, page.y, 140);

        page.y += 18;

        // Four rows of knob sizes, each row as tall as its size plus 8 px.
        for (const auto size : { 40, 64, 96, 140 })
        {
            page.label (juce::String (size) + " px", margin, page.y + size / 2 - 7);

            for (size_t i = 0; i < std::size (settings); ++i)
            {
                const auto& setting = settings[i];
                // Assigning replaces the whole property set, so no property of the previous cell
                // carries over.
                slider.getProperties() = setting.properties;
                slider.setValue (setting.value, juce::dontSendNotification);
                parent.setEnabled (setting.enabled);
                // Refined is on for every toolkit cell and for every brand cell except the last
                // column (i = 6), which shows the plain brand knob.
                quarn::style::refined = look != &brand || i + 1 < std::size (settings);

                // Both looks are given the slider's own start and end angles, so their arcs cover
                // the same sweep.
                const auto params = slider.getRotaryParameters();
                at (page.g, margin + 110 + (int) i * 150, page.y, [&] {
                    // The proportion is taken along -12 to 12: 6.0 gives 0.75, 0.0 gives 0.5 and
                    // -9.0 gives 0.125.
                    look->drawRotarySlider (page.g, 0, 0, size, size, (float) slider.valueToProportionOfLength (slider.getValue()),
                                            params.startAngleRadians, params.endAngleRadians, slider);
                });
            }

            page.y += size + 8;
        }
    }

    quarn::style::refined = true;
}

void strips (Page& page, dacu::LookAndFeel& toolkit)
{
    page.heading ("Help strip");

    juce::Component host;
    host.setLookAndFeel (&toolkit);
    host.setSize (760, 40);
    juce::Component control;
    dacu::setHelp (control, "Noise floor", juce::CharPointer_UTF8 ("The quietest stretch of the chapter, between the words. ACX wants \xe2\x88\x92"
                                                                   "60 dB or lower."));

    // Each row gets a fresh strip sized 760 by 34; setUp runs after setBounds, so a row may narrow
    // its own strip.
    const auto show = [&] (const juce::String& name, auto&& setUp) {
        auto strip = std::make_unique<dacu::InfoStrip> (host);
        host.addAndMakeVisible (*strip);
        strip->setBounds (0, 0, 760, 34);
        setUp (*strip);
        page.label (name, margin, page.y + 10, 150);
        at (page.g, margin + 160, page.y, [&] { strip->paintEntireComponent (page.g, false); });
        page.y += 40;
    };

    show ("on, nothing pointed at", [] (dacu::InfoStrip&) {});
    show ("on, idle text", [] (dacu::InfoStrip& s) { s.idleText = "Put it last on your output. It only listens: your sound is never changed."; });
    show ("on, over a control", [&] (dacu::InfoStrip& s) { s.showHelpFor (&control); });
    show ("on, \"i\" glyph, narrow", [&] (dacu::InfoStrip& s) { s.glyphInfo = true; s.setBounds (0, 0, 330, 34); s.showHelpFor (&control); });

    // Another plugin switched it off.
    auto file = dacu::settings::open ("Settings");
    // The write goes to the temporary home made in main; saveNow puts it in the file at once,
    // before the strips of the next rows are made.
    file->setValue ("infoStrip", false);
    dacu::settings::saveNow (*file);

    show ("off, idle text", [] (dacu::InfoStrip& s) { s.idleText = "Put it last on your output."; });
    show ("off, over a control", [&] (dacu::InfoStrip& s) { s.showHelpFor (&control); });

    // Detaches the look before the host is destroyed.
    host.setLookAndFeel (nullptr);
}

void menus (Page& page, quarn::LookAndFeel& brand)
{
    page.heading ("Popup menu (brand)");

    struct Item
    {
        const char* text;
        bool separator, active, highlighted, ticked, subMenu;
    };

    // The last item is inactive yet highlighted, which shows how a disabled entry draws under the
    // pointer.
    const Item items[] = {
        { "Dark", false, true, false, true, false },
        { "Light", false, true, true, false, false },
        { "Auto (follows the system)", false, true, false, false, false },
        { "", true, true, false, false, false },
        { "Size", false, true, false, false, true },
        { "Bigger or smaller: Cmd + and Cmd \xe2\x88\x92", false, false, true, false, false },
    };

    constexpr int width = 260, itemHeight = 26;
    // Six items of 26 px plus 4 px above and below them: 164 px.
    const auto height = (int) std::size (items) * itemHeight + 8;

    at (page.g, margin + 160, page.y, [&] {
        // A menu paints its whole window; here that is the menu's own box.
        page.g.reduceClipRegion (0, 0, width, height);
        brand.drawPopupMenuBackground (page.g, width, height);

        for (size_t i = 0; i < std::size (items); ++i)
        {
            const auto& item = items[i];
            // No shortcut text, icon or text colour is given, so only the look's own colours and
            // layout show.
            brand.drawPopupMenuItem (page.g, { 0, 4 + (int) i * itemHeight, width, itemHeight }, item.separator, item.active,
                                     item.highlighted, item.ticked, item.subMenu, juce::CharPointer_UTF8 (item.text), {}, nullptr, nullptr);
        }
    });

    page.y += height + 16;
}

} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 tells a usage error apart from a failure to make the home folder or to write the
    // picture, which give 1.
    if (argc != 2)
    {
        std::cerr << "usage: tolva_gallery OUT.png\n";
        return 2;
    }

    // A relative argument is taken from the folder the tool was started in.
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    const TolvaTools::TemporaryHome home ("tolva-gallery");

    // Without the temporary home the tool stops before drawing anything, so nothing can be written
    // to the user's real settings.
    if (! home.made())
        return 1;

    auto result = 0;

    {
        // Declared first in this block, so JUCE is shut down only after the looks and the image
        // are destroyed.
        const juce::ScopedJuceInitialiser_GUI gui;
        quarn::LookAndFeel brand;
        dacu::LookAndFeel toolkit;
        quarn::style::refined = true;

        // The canvas starts 2600 px tall and transparent, then is cut down to what the sections
        // used.
        juce::Image image (juce::Image::ARGB, canvasWidth, 2600, true, juce::SoftwareImageType());

        {
            // The Graphics is destroyed at the end of this block, so all drawing into the image is
            // done before it is written out.
            juce::Graphics g (image);
            g.fillAll (quarn::style::colours::window);
            Page page { g };
            fonts (page);
            wordmarks (page);
            buttons (page, toolkit, brand);
            sliders (page, toolkit);
            knobs (page, toolkit, brand);
            strips (page, toolkit);
            menus (page, brand);
            // Keeps only the height the sections used plus one bottom margin.
            image = image.getClippedImage ({ 0, 0, canvasWidth, page.y + margin });
        }

        // The old file is deleted first, because JUCE's FileOutputStream writes after the existing
        // content of a file.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat png;

        // A stream that did not open and a failed PNG encode both report the same error and exit
        // code 1.
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "tolva_gallery: cannot write " << out.getFullPathName() << "\n";
            result = 1;
        }
    }

    return result;
}
