/*
 * Shared text measures, number formats and small painted pieces for the editor's views. Widths
 * come from laying text out in a JUCE glyph arrangement, and drawChip and drawPlate size their
 * boxes from that measure. drawMark strokes its known symbols as paths around the disc's centre.
 * It falls back to a font only for other text.
 */
#include "editor/Drawing.h"

#include "core/Words.h"
#include "editor/Palette.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

namespace Tolva
{

namespace
{
    constexpr int semiBold = 2; // weight of quarn::style::fonts::printed

    // The colour's own 0–255 alpha is multiplied by alpha, rounded and clamped. For example, 200 ×
    // 0.5 gives 100, and any alpha above 1 that overflows stays at 255.
    juce::Colour scaledAlpha (juce::Colour colour, float alpha)
    {
        const auto byte = std::min (255, juce::roundToInt (colour.getAlpha() * alpha));
        return colour.withAlpha ((juce::uint8) std::max (0, byte));
    }
} // namespace

float stringWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement line;
    // The width limit of 1e10 means the line is never curtailed, and false asks for no ellipsis.
    line.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    // Passing true includes whitespace in the box, so trailing spaces count toward the width.
    return line.getBoundingBox (0, -1, true).getWidth();
}

juce::String duration (float seconds)
{
    // A billion seconds is past any recording, and keeps the conversion defined.
    const auto s = std::isfinite (seconds) && seconds > 0.0f ? juce::roundToInt (std::min (seconds, 1.0e9f)) : 0;

    // 3599 s reads "59:59", and 3600 s reads "1:00:00".
    if (s < 3600)
        return juce::String::formatted ("%d:%02d", s / 60, s % 60);

    return juce::String::formatted ("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

juce::String number (float dB)
{
    const auto r = round1 (dB);
    // The sign is taken from the rounded value, so a level that rounds to zero gets no sign.
    const auto sign = r < 0.0f ? Words::minus() : (r > 0.0f ? juce::String ("+") : juce::String());
    return sign + Words::tenths (r);
}

float drawChip (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                juce::Colour fill, juce::Colour ink, float alpha, float height)
{
    const auto font = quarn::style::fonts::printed (0.48f * height * 1.12f, semiBold).withExtraKerningFactor (0.04f);
    // There is 0.45 height of padding on each side, and the chip is never narrower than 2.4
    // heights. With a height of 20 and text 40 px wide, the width is 58.
    const auto width = std::max (0.9f * height + stringWidth (font, text), 2.4f * height);

    const auto fitted = std::min (width, area.getWidth());
    // When the area is narrower than the chip, the chip is centred on the area. For example, an
    // area from 0 to 40 with a chip width of 58 places the chip from −9 to 49.
    const juce::Rectangle<float> chip (area.getRight() - fitted + (fitted - width) / 2.0f,
                                       area.getY() + (area.getHeight() - height) / 2.0f,
                                       width, height);

    g.setColour (scaledAlpha (fill, alpha));
    g.fillRoundedRectangle (chip, 5.0f);

    g.setColour (scaledAlpha (ink, alpha));
    g.setFont (font);
    g.drawText (text, chip, juce::Justification::centred, false);
    // The full width is returned even when the chip overflows the area.
    return width;
}

void drawPlate (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text)
{
    const auto font = (quarn::style::refined ? quarn::style::fonts::printed (13.92f, semiBold)
                                             : dacu::fonts::sans (12.0f, dacu::fonts::semiBold))
                          .withExtraKerningFactor (0.10f);

    g.setColour (colours::plate);
    g.setFont (font);
    // The box is 26 px tall and 26 px wider than the text, so drawText never squeezes or cuts the
    // label.
    g.drawText (text, juce::Rectangle<float> (area.getX() + 2.0f, area.getY() + (area.getHeight() - 26.0f) / 2.0f, stringWidth (font, text) + 26.0f, 26.0f),
                juce::Justification::centredLeft, false);
}

void drawMark (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& glyph,
               juce::Colour fill, juce::Colour ink)
{
    g.setColour (fill);
    g.fillEllipse (area);
    g.setColour (ink);

    const auto s = area.getWidth();
    const auto c = area.getCentre();
    const juce::PathStrokeType stroke (0.12f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Symbols are drawn as vectors, never as font glyphs, so that they look the same
    // in every face and at every size.
    const auto line = [&] (std::initializer_list<juce::Point<float>> offsets) {
        juce::Path path;
        bool first = true;

        for (const auto& offset : offsets)
        {
            // Offsets are in units of the disc's width, measured from its centre.
            const auto point = c + offset * s;
            first ? path.startNewSubPath (point) : path.lineTo (point);
            first = false;
        }

        g.strokePath (path, stroke);
    };

    if (glyph == tick)
    {
        line ({ { -0.21f, 0.01f }, { -0.06f, 0.16f }, { 0.22f, -0.15f } });
    }
    else if (glyph == cross)
    {
        line ({ { -0.16f, -0.16f }, { 0.16f, 0.16f } });
        line ({ { 0.16f, -0.16f }, { -0.16f, 0.16f } });
    }
    else if (glyph == dash)
    {
        line ({ { -0.15f, 0.0f }, { 0.15f, 0.0f } });
    }
    else if (glyph == "!")
    {
        line ({ { 0.0f, -0.21f }, { 0.0f, 0.04f } });
        // This is the dot of the "!", 14% of the width across, set below the stroke.
        g.fillEllipse (juce::Rectangle<float> (0.14f * s, 0.14f * s).withCentre (c + juce::Point<float> (0.0f, 0.19f * s)));
    }
    else if (glyph.isNotEmpty())
    {
        // Any other text is drawn centred at a size scaled to the disc.
        g.setFont (quarn::style::fonts::printed (0.55f * s * 1.12f, semiBold));
        g.drawText (glyph, area, juce::Justification::centred, false);
    }
}

} // namespace Tolva
