// The toolkit's flat arc knob: dacu::LookAndFeel::drawRotarySlider.
#include "toolkit/Colours.h"
#include "toolkit/Fonts.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/Properties.h"

namespace dacu
{

namespace
{
    // Violet at the origin, the accent halfway, pink at either end of the range.
    juce::Colour heatColour (float angle, float originAngle, float startAngle, float endAngle)
    {
        // p measures how far the angle lies from the origin toward the end it faces, from 0 at the
        // origin to 1 at that end. Each side is scaled separately, so an off-centre origin still
        // reaches 1 at both ends. For example, with start -2.4, end 2.4 and origin 0, an angle of
        // 1.2 gives p = 0.5. The 0.001 floor avoids dividing by zero when the origin sits at an
        // end.
        const auto p = juce::jlimit (0.0f, 1.0f, angle >= originAngle ? (angle - originAngle) / std::max (endAngle - originAngle, 0.001f) : (originAngle - angle) / std::max (originAngle - startAngle, 0.001f));

        // Two linear blends meet at p = 0.5, where both give exactly the accent.
        return p < 0.5f ? juce::Colour (0xFF5B4BC4).interpolatedWith (colours::accent, 2.0f * p)
                        : colours::accent.colour().interpolatedWith (juce::Colour (0xFFE86BD8), 2.0f * (p - 0.5f));
    }
} // namespace

// Layers are drawn back to front: track, optional glow, value arc, pointer dot, then the text.
// Each later layer covers the earlier ones.
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // Leaves a 2 px margin on each side, then centres the largest square that fits. For example,
    // 104 x 84 gives d = 80 and x0 = x + 12.
    const auto w4 = (float) std::max (width - 4, 0);
    const auto h4 = (float) std::max (height - 4, 0);
    const auto d = std::min (w4, h4);
    const auto x0 = (float) x + 2.0f + (w4 - d) / 2.0f;
    const auto y0 = (float) y + 2.0f + (h4 - d) / 2.0f;
    const juce::Point<float> centre { x0 + d / 2.0f, y0 + d / 2.0f };
    // The stroke scales with the knob but never drops below 2 px. The radius leaves 1.2 strokes of
    // room so that caps and dots stay inside the square. For d = 80, t = 2.8 and r = 36.64.
    const auto t = std::max (0.035f * d, 2.0f);
    const auto r = 0.5f * d - 1.2f * t;

    // With the 2 px minimum stroke, any d up to 4.8 gives no positive radius.
    if (r <= 0.0f)
        return;

    const auto& knobProperties = slider.getProperties();
    // By default the arc starts at the minimum; bipolar starts it at value 0, and an explicit
    // origin property overrides both.
    auto origin = (bool) knobProperties[properties::bipolar] ? 0.0 : slider.getMinimum();

    if (const auto* explicitOrigin = knobProperties.getVarPointer (properties::origin))
        origin = (double) *explicitOrigin;

    const auto enabled = slider.isEnabled();
    // A disabled knob draws every faded colour at 35 % of that colour's own alpha, keeping
    // translucent colours in proportion.
    const auto fade = enabled ? 1.0f : 0.35f;
    const auto faded = [fade] (juce::Colour c) {
        return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (c.getAlpha() * fade)));
    };

    // A missing glow reads as 0. The glow is clamped to 0..1 and ignored below 0.02 or when the
    // knob is disabled; halo then brightens the arc by up to 0.3.
    const auto glow = juce::jlimit (0.0f, 1.0f, (float) (double) knobProperties.getWithDefault (properties::glow, 0.0));
    const auto glowing = glow > 0.02f && enabled;
    const auto glowColour = properties::colourOf (slider, properties::glowColour, colours::accent);
    const auto halo = glowing ? 0.3f * glow : 0.0f;

    const auto span = rotaryEndAngle - rotaryStartAngle;
    const auto valueAngle = rotaryStartAngle + sliderPos * span;
    // The origin is clamped into the range first, so an out-of-range origin pins the arc to the
    // nearer end. It is mapped through the same proportion as the value.
    const auto originProportion = slider.valueToProportionOfLength (juce::jlimit (slider.getMinimum(), slider.getMaximum(), origin));
    const auto originAngle = rotaryStartAngle + (float) originProportion * span;

    const juce::PathStrokeType rounded (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (faded (slider.isMouseOverOrDragging() ? colours::track.brighter (0.2f) : colours::track.colour()));
    g.strokePath (knobs::arc (centre, r, rotaryStartAngle, rotaryEndAngle), rounded);

    if (knobs::hasArc (valueAngle, originAngle))
    {
        // Ordering the two ends lets one arc serve a value either below or above the origin.
        const auto lo = std::min (valueAngle, originAngle);
        const auto hi = std::max (valueAngle, originAngle);
        const auto valueArc = knobs::arc (centre, r, lo, hi);

        // Two wider, translucent strokes under the arc make the glow: 3.4 t at 10 % and 2 t at 18
        // % of the glow amount.
        if (glowing)
        {
            g.setColour (glowColour.withAlpha (0.1f * glow));
            g.strokePath (valueArc, juce::PathStrokeType (3.4f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (glowColour.withAlpha (0.18f * glow));
            g.strokePath (valueArc, juce::PathStrokeType (2.0f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // Heat colouring applies only when the knob is enabled; a disabled knob falls to the muted
        // single-colour arc.
        if (enabled && (bool) knobProperties[properties::heat])
        {
            const auto heat = [&] (float angle) {
                return heatColour (angle, originAngle, rotaryStartAngle, rotaryEndAngle).brighter (halo);
            };

            // Short segments, each overlapping the next a little so no seam shows.
            const auto segments = std::max (4, (int) ((hi - lo) / 0.03f));
            // Segments are about 0.03 rad each, with at least 4. For example, a 1.5 rad arc gets
            // 50 segments, each coloured by the heat at its middle.
            const auto step = (hi - lo) / (float) segments;
            const juce::PathStrokeType flat (t, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

            for (int i = 0; i < segments; ++i)
            {
                const auto from = lo + (float) i * step;
                g.setColour (heat (from + step / 2.0f));
                // Butt caps keep the segments from stacking rounded ends; the extra 0.004 rad
                // overlaps each segment into the next.
                g.strokePath (knobs::arc (centre, r, from, from + step + 0.004f), flat);
            }

            // Dots as wide as the stroke at both ends restore the rounded caps that the butt
            // segments lack.
            g.setColour (heat (lo));
            knobs::fillDot (g, centre, r, lo, t);
            g.setColour (heat (hi));
            knobs::fillDot (g, centre, r, hi, t);
        }
        else
        {
            // Without heat, the arc uses the arcColour property or the accent.
            const auto arcColour = properties::colourOf (slider, properties::arcColour, colours::accent);
            g.setColour (faded (enabled ? arcColour.brighter (halo) : colours::textMuted.colour()));
            g.strokePath (valueArc, rounded);
        }
    }

    g.setColour (faded (colours::textPrimary));
    // The pointer dot, 2.2 strokes wide, is drawn over the arc at the value angle.
    knobs::fillDot (g, centre, r, valueAngle, 2.2f * t);

    // The text box is the square inset by 16 % of d on each side: for d = 80, an inset of 12.8
    // leaves a 54.4 square.
    const auto k = 0.16f * d;
    const auto s = std::max (0.0f, d - 2.0f * k);
    const auto inner = juce::Rectangle<float> (x0 + k, y0 + k, s, s);
    const auto value = slider.getTextFromValue (slider.getValue());
    const auto subText = knobProperties[properties::subText].toString();

    g.setColour (faded (enabled ? colours::textPrimary : colours::textMuted));
    g.setFont (fonts::sans (juce::jlimit (12.0f, 28.0f, 0.17f * d), fonts::regular));

    if (subText.isEmpty())
    {
        g.drawFittedText (value, inner.toNearestInt(), juce::Justification::centred, 1);
        return;
    }

    // With sub-text, the value fills the top 58 % of the box, bottom-aligned, and the sub-text
    // fills the rest, top-aligned, so the two lines meet near the middle.
    const auto valueArea = inner.withHeight (0.58f * s);
    g.drawFittedText (value, valueArea.toNearestInt(), juce::Justification::centredBottom, 1);

    g.setColour (faded (colours::textMuted));
    g.setFont (fonts::sans (juce::jlimit (10.0f, 16.0f, 0.11f * d), fonts::regular));
    g.drawFittedText (subText, inner.withTop (valueArea.getBottom()).toNearestInt(), juce::Justification::centredTop, 1);
}

} // namespace dacu
