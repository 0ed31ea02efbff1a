// Every drawing of the toolkit and the brand at many sizes, from nothing up, in
// every state: none may fail, and those too small to have a shape draw nothing.
// Also built with UndefinedBehaviorSanitizer (tolva_ubsan_tests).
#include "UiTestSupport.h"

#include "style/LookAndFeel.h"
#include "style/ShadowCache.h"
#include "style/Style.h"
#include "toolkit/InfoStrip.h"
#include "toolkit/Properties.h"

#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    using TolvaTest::opaqueBounds;
    using TolvaTest::render;

    // Sets the shared quarn::style::refined flag for as long as the scope lives and writes the
    // earlier value back when it ends, so a test that switches the flag, directly or in a loop,
    // leaves it as it found it for the tests after.
    struct RefinedScope
    {
        explicit RefinedScope (bool on)
            : before (quarn::style::refined)
        {
            quarn::style::refined = on;
        }
        ~RefinedScope() { quarn::style::refined = before; }
        // The flag's value when the scope was made; the destructor restores exactly this, whatever
        // the flag was set to in between.
        bool before;
    };

    // The knob settings a slider's owner may give, one set per case.
    const std::vector<std::pair<const char*, juce::NamedValueSet>> knobSettings {
        { "plain", {} },
        { "bipolar", { { dacu::properties::bipolar, true } } },
        { "origin", { { dacu::properties::origin, 5.0 } } },
        { "glow", { { dacu::properties::glow, 1.0 }, { dacu::properties::glowColour, (int) 0xFF2DD4BF } } },
        { "heat", { { dacu::properties::heat, true }, { dacu::properties::glow, 0.5 } } },
        { "sub text", { { dacu::properties::subText, "dB" }, { dacu::properties::arcColour, (int) 0xFFE86BD8 } } },
        { "glow out of range", { { dacu::properties::glow, 7.0 }, { dacu::properties::origin, -50.0 } } },
        { "not numbers", { { dacu::properties::glow, "loud" }, { dacu::properties::origin, "middle" } } },
    };

    // Draws a knob the way a slider paints itself: the value becomes a 0 to 1 proportion of the
    // range, and the slider's own rotary start and end angles are passed. For example, a range of
    // 0 to 10 and a value of 7 give 0.7.
    void drawKnob (juce::LookAndFeel& look, juce::Graphics& g, juce::Slider& slider, int width, int height)
    {
        const auto params = slider.getRotaryParameters();
        look.drawRotarySlider (g, 0, 0, width, height, (float) slider.valueToProportionOfLength (slider.getValue()),
                               params.startAngleRadians, params.endAngleRadians, slider);
    }

    // Each look draws square knobs from 0 to 200 px. Up to 8 px the image must have no opaque
    // pixel at all; from 9 px up the knob only has to draw.
    TEST (LooksSmoke, KnobsDrawAtEverySizeAndNothingWhenTooSmall)
    {
        dacu::LookAndFeel toolkit;
        quarn::LookAndFeel brand;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (0.0, 10.0);
        slider.setValue (7.0);

        // The casts give the initializer list a single element type, so both looks run through the
        // same loop body.
        for (auto* look : { (juce::LookAndFeel*) &toolkit, (juce::LookAndFeel*) &brand })
        {
            for (int size = 0; size <= 200; ++size)
            {
                // Size 0 renders an empty image. Drawing into it still has to go through without
                // trouble.
                const auto image = render (size, size, [&] (juce::Graphics& g) { drawKnob (*look, g, slider, size, size); });

                // Only sizes of 8 px or less are checked for emptiness. Larger sizes are not
                // checked here; the 200 px render below has to show something.
                if (size <= 8)
                {
                    EXPECT_TRUE (opaqueBounds (image).isEmpty()) << "a " << size << " px knob has no room to draw";
                }
            }

            // A non-empty result at 200 px shows that opaqueBounds does see this drawing, so the
            // empty results for the small sizes mean something.
            const auto large = render (200, 200, [&] (juce::Graphics& g) { drawKnob (*look, g, slider, 200, 200); });
            EXPECT_FALSE (opaqueBounds (large).isEmpty());
        }
    }

    // A crash-only sweep with no pixel checks: every knob setting, enabled or not, at values at
    // and around the ends and the middle, at odd sizes, in both looks, with the refined flag off
    // and on.
    TEST (LooksSmoke, KnobsDrawEverySettingEnabledOrNot)
    {
        dacu::LookAndFeel toolkit;
        quarn::LookAndFeel brand;
        juce::Component parent;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        parent.addAndMakeVisible (slider);
        slider.setRange (-12.0, 12.0);

        for (const auto refined : { false, true })
        {
            // The scope restores the flag when each pass of the refined loop ends, so the second
            // pass starts from true and the test ends with the original value.
            const RefinedScope scope (refined);

            for (const auto& [name, properties] : knobSettings)
            {
                // The whole property set is replaced, not merged, so no setting from the previous
                // case carries over into the next.
                slider.getProperties() = properties;

                for (const auto enabled : { true, false })
                {
                    // The slider is disabled through its parent. JUCE's isEnabled also checks the
                    // parents, so the looks see a disabled slider.
                    parent.setEnabled (enabled);

                    // The value -0.0001 sits just below 0, the middle of the range from -12 to 12.
                    for (const auto value : { -12.0, -0.0001, 0.0, 6.0, 12.0 })
                    {
                        slider.setValue (value, juce::dontSendNotification);

                        // The boxes are not square: the height is size / 2 + 5, so size 0 gives 0
                        // x 5 and size 120 gives 120 x 65.
                        for (const auto size : { 0, 3, 17, 33, 59, 75, 76, 120 })
                            for (auto* look : { (juce::LookAndFeel*) &toolkit, (juce::LookAndFeel*) &brand })
                                render (size, size / 2 + 5, [&] (juce::Graphics& g) { drawKnob (*look, g, slider, size, size / 2 + 5); });
                    }
                }
            }
        }

        SUCCEED();
    }

    // Every combination of style text, warning flag and button state is drawn at sizes from
    // nothing to wide and tall. The empty and unknown styles test how the looks handle text they
    // do not expect.
    TEST (LooksSmoke, ButtonsDrawEveryFormAndStateAtEverySize)
    {
        dacu::LookAndFeel toolkit;
        quarn::LookAndFeel brand;
        juce::Component parent;
        juce::TextButton button ("Listen");
        parent.addAndMakeVisible (button);

        for (const auto refined : { false, true })
        {
            const RefinedScope scope (refined);

            for (const auto* style : { "", "listen", "segment", "screen", "anything" })
            {
                button.getProperties().set (dacu::properties::voiceStyle, style);

                for (const auto warning : { false, true })
                {
                    button.getProperties().set (dacu::properties::warning, warning);

                    // The four bits of state stand for toggled (1), highlighted (2), down (4) and
                    // disabled through the parent (8), so the 16 values cover every combination.
                    for (int state = 0; state < 16; ++state)
                    {
                        button.setToggleState ((state & 1) != 0, juce::dontSendNotification);
                        parent.setEnabled ((state & 8) == 0);

                        for (const auto& [width, height] : { std::pair { 0, 0 }, { 1, 1 }, { 6, 6 }, { 7, 7 }, { 24, 24 }, { 90, 26 }, { 26, 90 } })
                        {
                            // The button is given the size of the image, so the bounds the look
                            // reads from the button match what is rendered.
                            button.setSize (width, height);

                            for (auto* look : { (juce::LookAndFeel*) &toolkit, (juce::LookAndFeel*) &brand })
                            {
                                render (width, height, [&] (juce::Graphics& g) {
                                    look->drawButtonBackground (g, button, juce::Colours::red, (state & 2) != 0, (state & 4) != 0);
                                    look->drawButtonText (g, button, (state & 2) != 0, (state & 4) != 0);
                                });
                            }
                        }
                    }
                }
            }
        }

        SUCCEED();
    }

    // Menu items, menu backgrounds, linear sliders, the info strip and the wordmark, each drawn
    // across a range of sizes that starts at zero.
    TEST (LooksSmoke, MenusSlidersStripAndWordmarkDrawAtEverySize)
    {
        dacu::LookAndFeel toolkit;
        quarn::LookAndFeel brand;

        for (int width = 0; width <= 80; ++width)
        {
            // The five bits of flags map in order to the separator, active, highlighted, ticked
            // and has-sub-menu arguments of drawPopupMenuItem, so all 32 combinations are drawn.
            for (int flags = 0; flags < 32; ++flags)
            {
                render (width, 24, [&] (juce::Graphics& g) {
                    // The item area is width x width / 3 inside an image 24 px tall. From 75 px
                    // wide the area is taller than the image; at width 80 it is 26 px.
                    brand.drawPopupMenuItem (g, { 0, 0, width, width / 3 }, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                                             (flags & 8) != 0, (flags & 16) != 0, "Appearance", "Cmd+A", nullptr, nullptr);
                });
            }

            render (width, width, [&] (juce::Graphics& g) { brand.drawPopupMenuBackground (g, width, width); });
        }

        juce::Slider bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
        bar.setRange (0.0, 1.0);

        // Each style is drawn with the slider position at the middle of the range from 0 to size.
        for (int size = 0; size <= 40; ++size)
            for (auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical, juce::Slider::LinearHorizontal })
                for (auto* look : { (juce::LookAndFeel*) &toolkit, (juce::LookAndFeel*) &brand })
                    render (size, size, [&] (juce::Graphics& g) { look->drawLinearSlider (g, 0, 0, size, size, 0.5f * (float) size, 0.0f, (float) size, style, bar); });

        // The unique_ptr takes ownership of the label the look creates and deletes it at the end
        // of the test.
        std::unique_ptr<juce::Label> box (toolkit.createSliderTextBox (bar));
        EXPECT_NE (box, nullptr);

        juce::Component host;
        host.setSize (400, 60);
        dacu::InfoStrip strip (host);
        host.addAndMakeVisible (strip);
        juce::Component control;
        dacu::setHelp (control, "Level", "The loudness of the whole chapter, as ACX measures it: RMS over the file.");

        // The widths run from 0 to 399 in steps of 7, each at heights of 0, 1, 22 and 40.
        for (int width = 0; width <= 400; width += 7)
        {
            for (const auto height : { 0, 1, 22, 40 })
            {
                strip.setSize (width, height);

                // A null pointer stands for nothing under the mouse. The control carries the help
                // that setHelp gave it.
                for (auto* under : { (juce::Component*) nullptr, &control })
                {
                    strip.showHelpFor (under);
                    // Odd widths get idle text and even widths get an empty string, so both are
                    // drawn at many sizes.
                    strip.idleText = width % 2 == 0 ? "" : "Put it last on your output.";
                    render (width, height, [&] (juce::Graphics& g) { strip.paintEntireComponent (g, false); });
                }
            }
        }

        // The box stays 140 px wide while its height grows from 0, so the wordmark is drawn into
        // boxes from flat to nearly half as tall as they are wide.
        for (int height = 0; height <= 60; ++height)
            render (300, 80, [&] (juce::Graphics& g) { quarn::style::drawLogo (g, { 2.0f, 3.0f, 140.0f, (float) height }, juce::Colours::white); });

        SUCCEED();
    }

    // A filled circle, a path of nothing but empty sub-paths, and an empty path each get shadows
    // from a negative radius up to 40, offset 2 px right and 3 px up.
    TEST (LooksSmoke, ShadowsOfAnyRadiusOrPath)
    {
        juce::Path circle;
        circle.addEllipse (10.0f, 10.0f, 30.0f, 30.0f);
        juce::Path starts;
        starts.startNewSubPath (5.0f, 5.0f);
        starts.startNewSubPath (40.0f, 40.0f);

        for (const auto& path : { circle, starts, juce::Path() })
        {
            for (const auto radius : { -3, 0, 1, 2, 7, 40 })
            {
                const auto image = render (60, 60, [&] (juce::Graphics& g) {
                    juce::DropShadow shadow;
                    shadow.colour = juce::Colours::black;
                    shadow.radius = radius;
                    shadow.offset = { 2, -3 };
                    quarn::drawShadowForPath (g, shadow, path);
                });

                // Only radii below 1 are checked, and they must leave the image empty. The other
                // radii only have to draw.
                if (radius < 1)
                {
                    EXPECT_TRUE (opaqueBounds (image).isEmpty()) << "radius " << radius << " draws nothing";
                }
            }
        }
    }

} // namespace
} // namespace TolvaTest
