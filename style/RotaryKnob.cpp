// The brand's hardware knob: quarn::LookAndFeel::drawRotarySlider.
#include "style/Colours.h"
#include "style/LookAndFeel.h"
#include "style/ShadowCache.h"
#include "style/Style.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/Properties.h"

namespace quarn
{

namespace
{
    // Builds a shadow centred on its shape, with no offset and the blur rounded to whole pixels.
    // drawShadowForPath skips any radius under 1, so a very small blur gives no shadow at all.
    juce::DropShadow shadowOf (juce::Colour colour, float radius)
    {
        juce::DropShadow shadow;
        shadow.colour = colour;
        shadow.radius = juce::roundToInt (radius);
        shadow.offset = {};
        return shadow;
    }
} // namespace

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // Keeps an 8 px margin on every side, clamped so that tiny bounds give zero. d is the diameter
    // of the largest circle in that inset area, and centre is its middle.
    const auto sw = (float) std::max (width - 16, 0);
    const auto sh = (float) std::max (height - 16, 0);
    const auto d = std::min (sw, sh);
    const juce::Point<float> centre { (float) x + 8.0f + sw / 2.0f, (float) y + 8.0f + sh / 2.0f };
    // Ring, tick and gap sizes scale with d but keep a floor on small knobs. For d = 100 in the
    // refined style: ring 5, tickLength 5, tickGap 3, so q = 50 - 5 - 3 - 2.5 = 39.5.
    const auto ring = style::refined ? std::max (0.05f * d, 2.5f) : std::max (0.062f * d, 3.0f);
    const auto tickLength = std::max (0.05f * d, 2.5f);
    const auto tickGap = std::max (0.03f * d, 1.5f);
    const auto q = 0.5f * d - tickLength - tickGap - 0.5f * ring; // radius of the track and the value arc
    // In the same example, the body radius is 39.5 - 2.5 - 1.5 = 35.5. That leaves 1.5 px between
    // the body and the inner edge of the ring.
    const auto bodyRadius = q - 0.5f * ring - 1.5f;

    // When the bounds are too small for any body, nothing is drawn: no track, no ticks.
    if (bodyRadius <= 0.0f)
        return;

    const auto accent = style::colourOf (slider, dacu::colours::accent);
    const auto enabled = slider.isEnabled();
    const auto over = slider.isMouseOverOrDragging();
    const auto body = juce::Rectangle<float> (centre.x - bodyRadius, centre.y - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);

    // Drop shadow, cast a little downwards.
    {
        juce::Path shape;
        // The shadow shape is the body moved down by a tenth of its radius and blurred by 0.45 of
        // it, so it shows mostly below the knob.
        shape.addEllipse (body.translated (0.0f, 0.1f * bodyRadius));
        drawShadowForPath (g, shadowOf (juce::Colour (0x8C000000), 0.45f * bodyRadius), shape);
    }

    // Vertical gradient from the lighter colour at the top of the body to the darker colour at its
    // bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3B3D45), centre.x, centre.y - bodyRadius,
                                             juce::Colour (0xFF141518), centre.x, centre.y + bodyRadius, false));
    g.fillEllipse (body);

    // The rim catches the light across the top.
    {
        // A horizontal gradient, transparent at both sides of the body and brightest at its
        // centre, makes the rim highlight fade towards the ends of its arc. The highlight is
        // stronger while the knob is hovered or dragged.
        const auto h = over ? 0.3f : 0.2f;
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.0f), centre.x - bodyRadius, centre.y,
                                    juce::Colours::white.withAlpha (0.0f), centre.x + bodyRadius, centre.y, false);
        light.addColour (0.3, juce::Colours::white.withAlpha (0.35f * h));
        light.addColour (0.5, juce::Colours::white.withAlpha (h));
        light.addColour (0.7, juce::Colours::white.withAlpha (0.35f * h));
        g.setGradientFill (light);

        constexpr auto rimHalfAngle = 0.942478f; // 54 degrees either side of twelve o'clock
        g.strokePath (dacu::knobs::arc (centre, bodyRadius - 1.0f, -rimHalfAngle, rimHalfAngle),
                      juce::PathStrokeType (std::max (0.06f * bodyRadius, 1.0f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Draws a dark outline on the body's edge, then a faint light ring 1 px inside it that
    // brightens on hover. The max keeps the inner size from going negative.
    g.setColour (juce::Colour (0x99000000));
    g.drawEllipse (body, 1.0f);
    g.setColour (juce::Colour (over ? 0x1FFFFFFF : 0x0FFFFFFF));
    g.drawEllipse (body.getX() + 1.0f, body.getY() + 1.0f, std::max (2.0f * bodyRadius - 2.0f, 0.0f),
                   std::max (2.0f * bodyRadius - 2.0f, 0.0f), 1.0f);

    const auto span = rotaryEndAngle - rotaryStartAngle;
    // sliderPos maps linearly from the start angle to the end angle. With a start of -2.4, an end
    // of 2.4 and sliderPos 0.25, valueAngle is -2.4 + 0.25 * 4.8 = -1.2.
    const auto valueAngle = rotaryStartAngle + sliderPos * span;

    g.setColour (enabled ? style::colours::text.withAlpha ((juce::uint8) 0xEB) : style::colours::faint.colour());
    // The pointer runs from 52% to 86% of the body radius along the value angle, and is drawn
    // faint when the knob is disabled.
    g.drawLine ({ dacu::knobs::at (centre, 0.52f * bodyRadius, valueAngle), dacu::knobs::at (centre, 0.86f * bodyRadius, valueAngle) },
                std::max (0.09f * bodyRadius, 1.5f));

    // The whole track is stroked first; the glow, the ticks and the value arc are then painted
    // over it, in that order.
    const juce::PathStrokeType ringStroke (ring, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (style::colours::track);
    g.strokePath (dacu::knobs::arc (centre, q, rotaryStartAngle, rotaryEndAngle), ringStroke);

    const auto& knobProperties = slider.getProperties();
    // A bipolar knob's arc starts at zero clamped into the range. A range of -12 to 12 starts at
    // 0, and a range of 1 to 10 starts at 1. Any other knob starts at its minimum.
    const auto origin = (bool) knobProperties[dacu::properties::bipolar] ? juce::jlimit (slider.getMinimum(), slider.getMaximum(), 0.0)
                                                                         : slider.getMinimum();
    const auto glow = enabled ? juce::jlimit (0.0f, 1.0f, (float) (double) knobProperties.getWithDefault (dacu::properties::glow, 0.0)) : 0.0f;
    // The origin goes through valueToProportionOfLength, as sliderPos does, so both angles agree
    // even on a skewed slider.
    const auto originAngle = rotaryStartAngle + (float) slider.valueToProportionOfLength (origin) * span;
    const auto hasArc = dacu::knobs::hasArc (valueAngle, originAngle);
    // lo and hi put the two angles in order, so the same arc and the same lit ticks serve a value
    // on either side of the origin.
    const auto lo = std::min (valueAngle, originAngle);
    const auto hi = std::max (valueAngle, originAngle);
    // A glow of 0.01 or less draws no shadow.
    const auto glows = glow > 0.01f;

    if (glows)
    {
        juce::Path shape;

        if (hasArc)
        {
            // The glow takes the outline of the arc, stroked at 1.3 times the ring's width.
            // Without an arc, it takes a dot of the ring's radius at the value.
            juce::PathStrokeType (1.3f * ring, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (shape, dacu::knobs::arc (centre, q, lo, hi));
        }
        else
        {
            const auto dot = dacu::knobs::at (centre, q, valueAngle);
            shape.addEllipse (dot.x - ring, dot.y - ring, 2.0f * ring, 2.0f * ring);
        }

        // Two shadows of the same shape are drawn: a wide, fainter halo, then a tighter one at the
        // full glow.
        drawShadowForPath (g, shadowOf (accent.withAlpha (0.6f * glow), 4.0f * ring), shape);
        drawShadowForPath (g, shadowOf (accent.withAlpha (glow), 2.0f * ring), shape);
    }

    // Knobs at least 60 px across get 21 ticks and smaller ones 15, spread evenly with one at each
    // end. For a span of 4.8 with 21 ticks, the step is 4.8 / 20 = 0.24.
    const auto ticks = d >= 60.0f ? 21 : 15;
    const auto tickInner = q + 0.5f * ring + tickGap;

    for (int i = 0; i < ticks; ++i)
    {
        const auto angle = rotaryStartAngle + (float) i * span / (float) (ticks - 1);
        // A tick lights when its angle lies between lo and hi, with 0.01 of slack so that rounding
        // cannot drop a tick exactly at the origin or the value. A disabled knob lights none.
        const auto lit = enabled && lo - 0.01f <= angle && angle <= hi + 0.01f;
        g.setColour (lit ? juce::Colour (0xE6FFFFFF) : (enabled ? juce::Colour (0xFF4A4C54) : style::colours::track.colour()));
        g.drawLine ({ dacu::knobs::at (centre, tickInner, angle), dacu::knobs::at (centre, tickInner + tickLength, angle) }, 1.2f);
    }

    // The value arc brightens with the glow. With no arc but a glow, only an accent dot marks the
    // value.
    if (hasArc)
    {
        g.setColour (enabled ? accent.brighter (0.25f * glow) : style::colours::faint.colour());
        g.strokePath (dacu::knobs::arc (centre, q, lo, hi), ringStroke);
    }
    else if (glows)
    {
        g.setColour (accent.withAlpha (glow));
        dacu::knobs::fillDot (g, centre, q, valueAngle, ring);
    }
}

} // namespace quarn
