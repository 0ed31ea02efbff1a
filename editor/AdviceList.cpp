/*
 * Lays out and paints the advice area's scrolling list, and paints the heading above it.
 * paintAdvice builds an AdviceContent on every paint, draws the heading in the editor's
 * coordinates and passes the content to AdviceList::update. update rebuilds only when the
 * content's key changed. rebuild turns the texts into TextLayouts stored in laid, one entry per
 * item, and sizes the component to their total height. paint only draws those stored layouts, with
 * marks, bullets and the Oxbel badge, at the same x positions rebuild used.
 */
#include "editor/AdviceList.h"

#include "editor/AdviceContent.h"
#include "editor/Drawing.h"
#include "editor/MainView.h"
#include "editor/Marks.h"
#include "editor/Palette.h"
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

namespace
{
constexpr int regular = 0, medium = 1, semiBold = 2; // weights of quarn::style::fonts::printed

// The list, in its own coordinates.
constexpr float top = 4.0f;          // above the sentence, or the first item
// These sizes are in the list's own pixels and fix every vertical position that rebuild computes.
constexpr float sentenceGap = 14.0f; // under the sentence
constexpr float markSize = 24.0f, markRise = 3.0f;
constexpr float titleLeft = 36.0f;     // titles right of the 24 px marks
constexpr float lineLeft = 52.0f;      // advice lines under the title, behind their bullets
constexpr float oxbelLineLeft = 92.0f; // room for the Oxbel badge before the bullets
constexpr float lineGap = 3.0f, itemFoot = 2.0f, itemMinHeight = 24.0f, itemGap = 11.0f, bodyGap = 2.0f;
constexpr float bulletSize = 5.0f, bulletLeft = 12.5f, bulletDrop = 6.0f;
constexpr float badgeWidth = 34.0f, badgeHeight = 16.0f, badgeCorner = 3.0f, badgeDrop = 1.0f;
constexpr float bottom = 4.0f; // under the last text

// The advice area, in the editor's coordinates.
constexpr float headingInsetX = 18.0f, headingInsetY = 16.0f, headingHeight = 26.0f;
constexpr float noteGap = 14.0f, plateRoom = 28.0f; // the plate draws its text 2 px in, in a box 26 px wider
constexpr float switchRoom = 150.0f;                // right of the note: the Oxbel switch

// Wraps by word at width. A negative width is clamped to zero before it reaches createLayout. The
// height of the returned layout drives the positions in rebuild.
juce::TextLayout layoutText (const juce::String& text, const juce::Font& font, juce::Colour colour, float lineSpacing, float width)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setLineSpacing (lineSpacing);
    attributed.append (text, font, colour);

    juce::TextLayout layout;
    layout.createLayout (attributed, std::max (width, 0.0f));
    return layout;
}

/** The face drawPlate draws in, to measure a headline with. */
juce::Font plateFont()
{
    // This must match drawPlate's face and kerning. paintAdviceHeading places the note by this
    // width, so a mismatch would put the note over the headline or away from it.
    return (quarn::style::refined ? quarn::style::fonts::printed (13.92f, semiBold)
                                  : dacu::fonts::sans (12.0f, dacu::fonts::semiBold))
        .withExtraKerningFactor (0.10f);
}
} // namespace

TolvaEditor::AdviceList::AdviceList() = default;
TolvaEditor::AdviceList::~AdviceList() = default;

// shownKey belongs to the caller and is stored here, so the next paint with the same content
// returns at once. Because of that, the scroll position survives every repaint until the content
// changes.
bool TolvaEditor::AdviceList::update (const Tolva::AdviceContent& content, juce::String& shownKey, int width)
{
    if (content.key == shownKey)
        return false;

    shownKey = content.key;
    rebuild (content, width);

    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
        viewport->setViewPosition (0, 0);

    return true;
}

// The content is copied into members because paint reads only the members. y runs down the list:
// top, the sentence plus its gap, each item plus itemGap, then the body. Example: no sentence and
// one item with a 20 px title and one 18 px line gives a line offset of 23, an item height of
// max(43, 24) = 43, the next y at 4 + 43 + 11 = 58, and the body at 60.
void TolvaEditor::AdviceList::rebuild (const Tolva::AdviceContent& content, int width)
{
    using namespace Tolva;

    sentence = content.sentence;
    sentenceColour = content.sentenceGreen ? colours::meterGreen : colours::text;
    body = content.body;
    stateMode = content.stateMode;
    items = content.items;

    // A negative width is treated as zero.
    const auto w = (float) std::max (width, 0);
    laid.clear();
    sentenceLayout = {};
    auto y = top;

    if (sentence.isNotEmpty())
    {
        sentenceLayout = layoutText (sentence, quarn::style::fonts::printed (22.4f, medium), sentenceColour, 0.0f, w);
        y = top + sentenceLayout.getHeight() + sentenceGap;
    }

    for (const auto& item : items)
    {
        Laid l;
        l.y = y;
        l.title = layoutText (item.title, quarn::style::fonts::printed (15.68f, semiBold), colours::text, 3.0f, w - titleLeft);

        // Oxbel lines start further right to make room for the badge. paint must use the same
        // left.
        const auto left = item.asOxbel ? oxbelLineLeft : lineLeft;
        auto r = l.title.getHeight();

        for (const auto& line : item.lines)
        {
            l.offsets.push_back (r + lineGap);
            l.lines.push_back (layoutText (line, quarn::style::fonts::printed (14.56f, regular), adviceText, 2.0f, w - left));
            r = l.offsets.back() + l.lines.back().getHeight();
        }

        // A title-only item is still at least as tall as the 24 px mark beside it.
        l.height = std::max (r + itemFoot, itemMinHeight);
        y += l.height + itemGap;
        laid.push_back (std::move (l));
    }

    bodyLayout = {};

    if (body.isNotEmpty())
    {
        // A state text is larger and in the advice colour. The verdict's closing message is
        // smaller and faint.
        bodyLayout = stateMode ? layoutText (body, quarn::style::fonts::printed (15.68f, regular), adviceText, 4.0f, w)
                               : layoutText (body, quarn::style::fonts::printed (14.0f, regular), colours::faint, 4.0f, w);
        // bodyGap applies only after items. With no items, the body starts right at y.
        bodyY = items.empty() ? y : y + bodyGap;
        y = bodyY + bodyLayout.getHeight();
    }

    // The position is kept. The height, rounded plus the bottom margin, is what a surrounding
    // viewport scrolls over.
    setBounds (getX(), getY(), (int) w, juce::roundToInt (y) + (int) bottom);
    repaint();
}

void TolvaEditor::AdviceList::paint (juce::Graphics& g)
{
    using namespace Tolva;

    const auto w = (float) getWidth();

    if (sentence.isNotEmpty())
        sentenceLayout.draw (g, { 0.0f, top, w, sentenceLayout.getHeight() });

    // Bounded by both sizes, so items and laid of different lengths cannot index past either one.
    for (size_t i = 0; i < items.size() && i < laid.size(); ++i)
    {
        const auto& item = items[i];
        const auto& l = laid[i];
        // The mark sits at the left edge, 3 px above the item's top.
        const juce::Rectangle<float> mark (0.0f, l.y - markRise, markSize, markSize);

        switch (item.type)
        {
            case Verdict::Step::caution:
                drawMark (g, mark, Mark::warn);
                break;
            case Verdict::Step::note:
                drawMark (g, mark, Mark::ok);
                break;
            case Verdict::Step::fix:
                // A fix step's mark shows its step number on teal.
                drawMark (g, mark, juce::String (item.stepNumber), teal, colours::onTeal);
                break;
        }

        l.title.draw (g, { titleLeft, l.y, w - titleLeft, l.title.getHeight() });

        const auto left = item.asOxbel ? oxbelLineLeft : lineLeft;

        // The badge is placed at the first line's offset, so it needs at least one line.
        if (item.asOxbel && ! l.lines.empty())
        {
            const juce::Rectangle<float> badge (titleLeft, l.y + l.offsets.front() + badgeDrop, badgeWidth, badgeHeight);
            g.setColour (colours::text);
            g.fillRoundedRectangle (badge, badgeCorner);
            g.setColour (colours::window);
            g.setFont (quarn::style::fonts::wordmark (9.0f, quarn::style::fonts::wordmarkHeavy));
            g.drawText ("Oxbel", badge, juce::Justification::centred, false);
        }

        for (size_t n = 0; n < l.lines.size(); ++n)
        {
            const auto lineTop = l.y + l.offsets[n];
            // Each bullet sits bulletLeft to the left of the line's start and bulletDrop below its
            // top. It is teal for Oxbel settings and muted otherwise.
            g.setColour (item.asOxbel ? tealLit : colours::muted);
            g.fillEllipse (left - bulletLeft, lineTop + bulletDrop, bulletSize, bulletSize);
            l.lines[n].draw (g, { left, lineTop, w - left, l.lines[n].getHeight() });
        }
    }

    // An empty body has a reset layout of height 0, so nothing is drawn.
    if (bodyLayout.getHeight() > 0.0f)
        bodyLayout.draw (g, { 0.0f, bodyY, w, bodyLayout.getHeight() });
}

// Draws the panel, then the headline plate inside the insets. The note, if any, is drawn in amber
// to the plate's right.
void Tolva::paintAdviceHeading (juce::Graphics& g, juce::Rectangle<int> area, const AdviceContent& content, const juce::String& note)
{
    const auto a = area.toFloat();
    paintPanel (g, a, colours::well, colours::panelEdge, 4.0f);

    const auto innerW = std::max (a.getWidth() - 2.0f * headingInsetX, 0.0f);
    const auto innerH = std::max (a.getHeight() - 2.0f * headingInsetY, 0.0f);
    const auto x = a.getX() + headingInsetX;
    const auto y = a.getY() + headingInsetY;

    drawPlate (g, { x, y, innerW, std::min (innerH, headingHeight) }, content.headline);

    if (note.isEmpty())
        return;

    // The note starts past the measured headline, the plate's extra room and a gap. It ends
    // switchRoom before the inner right edge, and text that does not fit is cut with an ellipsis.
    const auto left = x + stringWidth (plateFont(), content.headline) + plateRoom + noteGap;
    const auto width = std::max (std::max (innerW - (left - x), 0.0f) - switchRoom, 0.0f);

    g.setColour (colours::meterAmber);
    g.setFont (quarn::style::fonts::printed (13.44f, medium));
    g.drawText (note, juce::Rectangle<float> (left, y, width, headingHeight), juce::Justification::centredLeft, true);
}

void TolvaEditor::paintAdvice (juce::Graphics& g, const Shown& s, const Tolva::Verdict& verdict, const juce::String& note)
{
    // The list is exactly as wide as the viewport less the scroll bar's room, whether or
    // not the bar shows.
    constexpr int scrollBarRoom = 14;

    // The content is rebuilt on every paint, but the list lays out again only when its key
    // differs. A non-empty note also switches the headline to the "FROM THE LAST" wording.
    const auto content = Tolva::adviceContent (s, verdict, showOxbel, note.isNotEmpty());
    Tolva::paintAdviceHeading (g, adviceArea, content, note);

    // Without a list, only the heading is painted.
    if (adviceList != nullptr)
        adviceList->update (content, adviceKey, adviceBounds.getWidth() - scrollBarRoom);
}
