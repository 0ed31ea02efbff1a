/*
 * Paints the three level cards and the room-tone row from the values that levelCard and
 * roomToneCells decide. paintLevelCards splits its area into three equal columns with engraved
 * dividers between them. For each column, paintCard stacks the card's rows from the top: chip and
 * title plate, value, subtitle and segmented scale. paintRoomToneRow engraves a groove above its
 * row, puts the ROOM TONE plate on the left and gives each cell a third of the rest. TolvaEditor's
 * paintCards and paintRoomTone only forward to these with the editor's own areas.
 */
#include "editor/LevelCard.h"
#include "editor/MainView.h"
#include "editor/RoomTone.h"

#include "editor/Drawing.h"
#include "editor/Palette.h"
#include "style/Fonts.h"

namespace Tolva
{

namespace
{
    // Weight indices passed as the second argument of printed.
    constexpr int regular = 0, medium = 1, semiBold = 2; // weights of quarn::style::fonts::printed

    // Cards: three across with 12 px between them, content 16 px in from the sides and
    // 10 px from the top and bottom.
    constexpr float cardGap = 12.0f, cardInsetX = 16.0f, cardInsetY = 10.0f;
    constexpr float dividerInset = 14.0f; // the engraved divider is 20 px shorter than the card
    // The rows and gaps below stack to 32 + 1 + 38 + 3 + 15 + 9 + 12 = 110 px. Content shorter
    // than that pushes the scale past the content's foot.
    constexpr float topRow = 32.0f, valueRow = 38.0f, subtitleRow = 15.0f, scaleRow = 12.0f;
    constexpr float topGap = 1.0f, valueGap = 3.0f, subtitleGap = 9.0f;
    constexpr float cardChipHeight = 30.0f, measuringAlpha = 0.55f;
    constexpr float unitGap = 6.0f, unitRise = 5.0f; // "dB" after the number, its box ending 5 px higher
    constexpr float noteRise = 6.0f;                 // the true-peak note's box ends 6 px above the number's
    constexpr float segmentGap = 2.0f, segmentCorner = 1.2f;
    // With segW = (width - 62) / 32, the 32 segments and their gaps fill the width exactly: a 300
    // px scale gives segments about 7.44 px wide.
    constexpr float scaleRoom = 62.0f; // 31 gaps of 2 px between the 32 segments
    constexpr float glowGrowth = 1.5f, glowCorner = 2.0f;
    constexpr juce::uint8 glowAlpha = 0x38, measuringGlowAlpha = 0x1f;
    constexpr float measuringSegmentAlpha = 0.75f;
    constexpr float bandBarHeight = 2.0f, bandBarRise = 5.0f;
    constexpr juce::uint8 bandBarAlpha = 0xb2, edgeMarkAlpha = 0xcc, tickMarkAlpha = 0xb2;
    constexpr float tickLabelTop = 17.0f, tickLabelHeight = 13.0f, tickLabelWidth = 40.0f;
    constexpr juce::uint8 failingEdgeAlpha = 0x2e;
    constexpr float failingEdge = 1.5f;

    // Room tone row.
    constexpr float engraveInset = 14.0f, engraveRise = 6.5f;
    constexpr float rowInset = 16.0f, plateColumn = 132.0f;
    constexpr float markSize = 26.0f, markGap = 10.0f, detailGap = 8.0f;

    // Multiplies the colour's existing alpha rather than replacing it. An opaque colour at 0.75
    // becomes 191 (255 × 0.75 = 191.25, rounded), and factors above 1 stop at 255.
    juce::Colour scaledAlpha (juce::Colour colour, float factor)
    {
        return colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * factor)));
    }

    /** Two 1 px lines, dark then light beside it: a groove in the panel. */
    void engrave (juce::Graphics& g, juce::Rectangle<float> dark, juce::Point<float> lightOffset)
    {
        g.setColour (colours::engraveDark);
        g.fillRect (dark);
        g.setColour (colours::engraveLight);
        g.fillRect (dark + lightOffset);
    }

    void paintValue (juce::Graphics& g, const LevelCard& card, juce::Rectangle<float> row)
    {
        // "SILENT" uses the smaller 29 px face so the word fits where a 42 px number would go.
        const auto font = quarn::style::fonts::printed (card.silent ? 29.0f : 42.0f, semiBold);
        g.setFont (font);

        // A failing number gets a soft red edge from four faint red copies offset 1.5 px left,
        // right, up and down. They are drawn before the main text so it covers their centres.
        if (card.failing)
        {
            g.setColour (colours::meterRed.withAlpha (failingEdgeAlpha));

            for (const auto offset : { juce::Point<float> (-failingEdge, 0.0f), juce::Point<float> (failingEdge, 0.0f),
                                       juce::Point<float> (0.0f, -failingEdge), juce::Point<float> (0.0f, failingEdge) })
                g.drawText (card.value, row + offset, juce::Justification::bottomLeft, false);
        }

        g.setColour (card.failing ? colours::failing : (card.showsNumber ? colours::text : colours::faint));
        g.drawText (card.value, row, juce::Justification::bottomLeft, false);

        if (card.showsNumber)
        {
            // "dB" starts 6 px after the measured width of the number. Its box is 5 px shorter, so
            // the bottom-justified unit sits 5 px above the number's baseline. The max calls keep
            // both sizes from going negative on narrow rows.
            const auto w = stringWidth (font, card.value);
            g.setColour (colours::muted);
            g.setFont (quarn::style::fonts::printed (15.68f, medium));
            g.drawText ("dB", juce::Rectangle<float> (row.getX() + w + unitGap, row.getY(), std::max (row.getWidth() - w - unitGap, 0.0f), std::max (row.getHeight() - unitRise, 0.0f)),
                        juce::Justification::bottomLeft, false);
        }

        if (card.note.isNotEmpty())
        {
            g.setColour (card.noteAmber ? colours::meterAmber : colours::muted);
            g.setFont (quarn::style::fonts::printed (12.88f, regular));
            // The note shares the value row, right-aligned, with its box 6 px shorter so it sits
            // above the number's baseline.
            g.drawText (card.note, row.withHeight (std::max (row.getHeight() - noteRise, 0.0f)), juce::Justification::bottomRight, false);
        }
    }

    void paintScale (juce::Graphics& g, const LevelCard& card, juce::Rectangle<float> row)
    {
        const auto& scale = *card.scale;
        const auto sw = row.getWidth();
        const auto segW = std::max (sw - scaleRoom, 0.0f) / (float) Scale::segments;

        for (int k = 0; k < Scale::segments; ++k)
        {
            // Segment k starts k × (segW + 2) px in, so the last one ends at 32 × segW + 62, the
            // full width whenever that is at least 62 px.
            const juce::Rectangle<float> segment (row.getX() + (float) k * (segW + segmentGap), row.getY(), segW, scaleRow);
            const auto state = segmentOf (scale, k, card.showsNumber, card.level);

            // Unlit segments get their colour only: no glow and no dimming while measuring.
            if (state == Segment::off || state == Segment::offBand)
            {
                g.setColour (state == Segment::offBand ? colours::ledOffZone : colours::ledOff);
                g.fillRoundedRectangle (segment, segmentCorner);
                continue;
            }

            const auto colour = state == Segment::pass ? colours::meterGreen : (state == Segment::over ? colours::meterRed : colours::ledLow);

            // Lit pass and over segments get a glow, a translucent rounded rectangle 1.5 px larger
            // all round that is painted first. Low segments have none.
            if (state != Segment::low)
            {
                g.setColour (colour.withAlpha (card.measuring ? measuringGlowAlpha : glowAlpha));
                g.fillRoundedRectangle (segment.expanded (glowGrowth), glowCorner);
            }

            g.setColour (card.measuring ? scaledAlpha (colour, measuringSegmentAlpha) : colour);
            g.fillRoundedRectangle (segment, segmentCorner);
        }

        // The band bar is placed by fraction across the full width, ignoring the gaps. On
        // levelScale it runs from 7/18 to 12/18 of the width, 5 px above the segments and 2 px
        // high.
        const auto a = scale.fraction (scale.okLo), b = scale.fraction (scale.okHi);
        g.setColour (colours::meterGreen.withAlpha (bandBarAlpha));
        g.fillRect (juce::Rectangle<float> (row.getX() + a * sw, row.getY() - bandBarRise, (b - a) * sw, bandBarHeight));

        g.setFont (quarn::style::fonts::printed (11.76f, medium));

        for (const auto tick : scale.ticks)
        {
            // Tick positions are kept half a pixel inside the row so the 1 px marks at the scale's
            // ends stay within it.
            const auto x = juce::jlimit (row.getX() + 0.5f, row.getRight() - 0.5f, row.getX() + scale.fraction ((float) tick) * sw);
            const auto edge = isBandEdge (scale, tick);

            g.setColour (edge ? colours::meterGreen.withAlpha (edgeMarkAlpha) : colours::muted.withAlpha (tickMarkAlpha));
            // Each tick is a 1 × 3 px mark starting 1 px below the segments. Edge ticks are green
            // and have their label in the text colour.
            g.fillRect (juce::Rectangle<float> (x - 0.5f, row.getY() + scaleRow + 1.0f, 1.0f, 3.0f));

            g.setColour (edge ? colours::text : colours::muted);
            const juce::Rectangle<float> line (row.getX(), row.getY() + tickLabelTop, sw, tickLabelHeight);

            // Labels at either end are aligned to that edge of the row so they don't spill past
            // it. The others are centred in a 40 px box on their tick: on levelScale, -30 is
            // left-aligned and -12 right-aligned.
            if (x <= row.getX() + 1.0f)
                g.drawText (tickLabel (tick), line, juce::Justification::centredLeft, false);
            else if (x >= row.getRight() - 1.0f)
                g.drawText (tickLabel (tick), line, juce::Justification::centredRight, false);
            else
                g.drawText (tickLabel (tick), juce::Rectangle<float> (x - tickLabelWidth / 2.0f, line.getY(), tickLabelWidth, tickLabelHeight),
                            juce::Justification::centred, false);
        }
    }

    void paintCard (juce::Graphics& g, const LevelCard& card, juce::Rectangle<float> content)
    {
        // The rows are cut from the top in this order, so changing a height moves every row below
        // it.
        auto rows = content;
        const auto top = rows.removeFromTop (topRow);
        rows.removeFromTop (topGap);
        const auto value = rows.removeFromTop (valueRow);
        rows.removeFromTop (valueGap);
        const auto subtitle = rows.removeFromTop (subtitleRow);
        rows.removeFromTop (subtitleGap);
        const auto scale = rows.removeFromTop (scaleRow);

        // The chip is drawn before the title plate and fades to 0.55 while a pass is measuring.
        if (! card.chip.isEmpty())
            drawChip (g, top, card.chip, card.measuring ? measuringAlpha : 1.0f, cardChipHeight);

        drawPlate (g, top, card.title);
        paintValue (g, card, value);

        g.setColour (colours::muted);
        g.setFont (quarn::style::fonts::printed (12.88f, regular));
        // The subtitle is the only card text cut with an ellipsis when it is too wide.
        g.drawText (card.subtitle, subtitle, juce::Justification::centredLeft, true);

        paintScale (g, card, scale.withHeight (scaleRow));
    }
} // namespace

void paintLevelCards (juce::Graphics& g, juce::Rectangle<int> area, const TolvaEditor::Shown& s, const Verdict& verdict)
{
    const auto c = area.toFloat();
    // The gaps come off first, then each column is split: a 900 px area gives 292 px columns and
    // 260 px of content after the 16 px insets.
    const auto cw = (c.getWidth() - 2.0f * cardGap) / 3.0f;
    const auto sw = std::max (std::max (cw, 0.0f) - 2.0f * cardInsetX, 0.0f);
    const auto ch = std::max (c.getHeight() - 2.0f * cardInsetY, 0.0f);

    for (int i = 0; i < LevelCard::count; ++i)
    {
        const auto x = c.getX() + (float) i * (cw + cardGap);

        // Dividers sit in the middle of the 12 px gap before each column after the first. The
        // light line lies 1 px to the right of the dark one.
        if (i > 0)
            engrave (g, { x - cardGap / 2.0f - 0.5f, c.getY() + dividerInset, 1.0f, c.getHeight() - 2.0f * cardInsetY }, { 1.0f, 0.0f });

        // A fresh LevelCard is built for each column on every paint, from the same snapshot and
        // verdict.
        paintCard (g, levelCard (i, s, verdict), { x + cardInsetX, c.getY() + cardInsetY, sw, ch });
    }
}

void paintRoomToneRow (juce::Graphics& g, juce::Rectangle<int> area, const TolvaEditor::Shown& s, const Verdict& verdict)
{
    const auto r = area.toFloat();
    engrave (g, { r.getX() + engraveInset, r.getY() - engraveRise, r.getWidth() - 2.0f * engraveInset, 1.0f }, { 0.0f, 1.0f });

    auto inner = juce::Rectangle<float> (r.getX() + rowInset, r.getY(), std::max (r.getWidth() - 2.0f * rowInset, 0.0f), r.getHeight());
    // The plate takes up to 132 px from the left. Whatever is left, possibly nothing, is shared by
    // the cells.
    drawPlate (g, inner.removeFromLeft (std::min (inner.getWidth(), plateColumn)), "ROOM TONE");

    const auto w3 = inner.getWidth() / 3.0f;
    const auto h = r.getHeight();
    const auto titleFont = quarn::style::fonts::printed (12.88f, semiBold);

    const auto cells = roomToneCells (s, verdict);

    for (size_t n = 0; n < cells.size(); ++n)
    {
        const auto& cell = cells[n];
        const auto x = inner.getX() + (float) n * w3;

        const auto markColumn = std::min (w3, markSize);
        // The mark is centred vertically. Only when a third is narrower than 26 px does it shift
        // left, so it stays centred on that narrow column.
        drawMark (g, { x + (markColumn - markSize) / 2.0f, r.getY() + (h - markSize) / 2.0f, markSize, markSize }, cell.mark);

        const auto textX = x + markSize + markGap;
        const auto textW = x + w3 - textX;
        // The title band is the top half less 2 px, bottom-justified, so the title sits just above
        // the middle. The value goes in the bottom half from 1 px below it, top-justified.
        const juce::Rectangle<float> titleBand (textX, r.getY(), textW, std::max (h / 2.0f - 2.0f, 0.0f));

        g.setColour (colours::muted);
        g.setFont (titleFont);
        g.drawText (cell.title, titleBand, juce::Justification::bottomLeft, false);

        // The detail starts 8 px after the title's measured width and is clipped to the band's
        // right end, never given a negative width.
        const auto detailX = textX + stringWidth (titleFont, cell.title) + detailGap;
        g.setColour (colours::faint);
        g.setFont (quarn::style::fonts::printed (12.88f, regular));
        g.drawText (cell.detail, titleBand.withLeft (detailX).withWidth (std::max (titleBand.getRight() - detailX, 0.0f)),
                    juce::Justification::bottomLeft, false);

        const auto empty = cell.value.isEmpty();
        g.setColour (empty ? colours::faint : colours::text);
        g.setFont (quarn::style::fonts::printed (15.68f, semiBold));
        // A cell with no value shows "--" in the faint colour instead of an empty space.
        g.drawText (empty ? juce::String ("--") : cell.value,
                    juce::Rectangle<float> (textX, r.getY() + h / 2.0f + 1.0f, textW, std::max (h - h / 2.0f - 1.0f, 0.0f)),
                    juce::Justification::topLeft, false);
    }
}

} // namespace Tolva

void TolvaEditor::paintCards (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict)
{
    // cardsArea is the editor's own layout; paint also checks it against the clip before calling
    // here.
    Tolva::paintLevelCards (g, cardsArea, s, verdict);
}

void TolvaEditor::paintRoomTone (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict)
{
    Tolva::paintRoomToneRow (g, toneArea, s, verdict);
}
