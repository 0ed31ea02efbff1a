/*
 * Computes every rectangle of the editor from its bounds and a few flags, with no state of its
 * own. EditorLayout::of first cuts the window into header, footer and body bands, then splits the
 * content into the status row, the upper block and the advice area, and finally places the buttons
 * relative to those areas. StatusLayout::of splits the status row in the same way. It also derives
 * from the files-view state which controls show or are enabled. Both functions carve copies with
 * removeFrom calls, so the order of the cuts decides what each area gets.
 */
#include "editor/EditorLayout.h"

namespace Tolva
{

EditorLayout EditorLayout::of (juce::Rectangle<int> bounds, bool isApp)
{
    EditorLayout l;
    // JUCE's removeFromTop and removeFromBottom shrink `rest` in place and never take more than it
    // has. For bounds 800 high, the header takes 58, the footer 34 and the body the remaining 708.
    auto rest = bounds;

    l.header = rest.removeFromTop (headerHeight).reduced (headerInset, 0);
    l.footer = rest.removeFromBottom (footerHeight).reduced (footerInset, 0);
    l.body = rest.reduced (bodyInset, 0);
    l.content = l.body.reduced (contentInset);

    // A copy is consumed here so that l.content keeps the whole area. With a body 708 high, the
    // content is 684 high after the 12 px inset.
    auto content = l.content;
    l.status = content.removeFromTop (statusHeight);
    content.removeFromTop (gap);
    auto upper = content.removeFromTop (upperHeight);
    content.removeFromTop (gap);
    // The advice area takes whatever lies below the upper block. For content 684 high: 684 − (46 +
    // 12 + 344 + 12) = 270.
    l.advice = content;

    // Only the plugin reserves a meter strip on the right. In the app, `meter` keeps its default
    // empty rectangle and the map, cards and tone use the full width.
    if (! isApp)
    {
        l.meter = upper.removeFromRight (meterWidth);
        upper.removeFromRight (gap);
    }

    l.map = upper.removeFromTop (mapHeight);
    upper.removeFromTop (gap);
    l.cards = upper.removeFromTop (cardsHeight);
    upper.removeFromTop (gap);
    // Room tone gets the rest of the upper block: 344 − 120 − 12 − 148 − 12 = 52 high.
    l.tone = upper;

    // The switch's left edge lies switchRight in from the advice area's right edge, leaving 158 −
    // 140 = 18 px to its right.
    l.oxbelSwitch = { l.advice.getRight() - switchRight, l.advice.getY() + switchTop, switchWidth, switchHeight };
    // The clamps keep the list's size at zero rather than negative when the advice area is shorter
    // than 68 or narrower than 36.
    l.adviceView = { l.advice.getX() + adviceSide, l.advice.getY() + adviceTop,
                     std::max (0, l.advice.getWidth() - 2 * adviceSide), std::max (0, l.advice.getHeight() - adviceTop - adviceBottom) };

    const auto headerMiddle = l.header.getY() + l.header.getHeight() / 2;
    // About sits at the header's right end, centred vertically. View is roundButtonStep to its
    // left, which leaves 34 − 24 = 10 px between the two squares.
    l.about = { l.header.getRight() - roundButton, headerMiddle - roundButton / 2, roundButton, roundButton };
    l.view = l.about.translated (-roundButtonStep, 0);
    l.exportSettings = { l.view.getX() - exportSettingsGap - exportSettingsWidth, headerMiddle - exportSettingsHeight / 2,
                         exportSettingsWidth, exportSettingsHeight };

    l.sizeButton = { l.footer.getRight() - sizeButtonWidth, l.footer.getY() + (l.footer.getHeight() - sizeButtonHeight) / 2,
                     sizeButtonWidth, sizeButtonHeight };
    // The strip starts stripOutset left of the footer and stops stripToSizeButton short of the
    // zoom button. For a footer 1000 wide: 1000 + 6 − 10 − 64 = 932, clamped at zero.
    l.infoStrip = { l.footer.getX() - stripOutset, l.footer.getY() + (l.footer.getHeight() - stripHeight) / 2,
                    std::max (0, l.footer.getWidth() + stripOutset - stripToSizeButton - sizeButtonWidth), stripHeight };

    // Three cards of equal width with two gaps; the last takes what the division leaves.
    const auto card = (l.cards.getWidth() - 2 * gap) / 3;
    // For cards 601 wide, card = (601 − 24) / 3 = 192. Level starts at x, peaks at x + 204, and
    // noise at x + 408 with the leftover 193.
    l.levelSpot = l.cards.withWidth (card);
    l.peaksSpot = l.cards.withX (l.cards.getX() + card + gap).withWidth (card);
    l.noiseSpot = l.cards.withLeft (l.cards.getX() + 2 * card + 2 * gap);

    return l;
}

StatusLayout StatusLayout::of (juce::Rectangle<int> statusArea, bool isApp, bool filesMode, int fileIndex, int fileCount)
{
    StatusLayout l;

    // Trims sideInset from both sides, with the width clamped at zero for a row narrower than 28.
    auto r = statusArea.withTrimmedLeft (sideInset).withWidth (std::max (statusArea.getWidth() - 2 * sideInset, 0));

    // Clear comes off the right end before anything else, so "All files" is later placed to its
    // left.
    l.clear = r.removeFromRight (clearWidth).withSizeKeepingCentre (clearWidth, buttonHeight);
    r.removeFromLeft (leftGap);

    // In the app the tab box is zero wide, so all six tab rectangles are empty and the arrows
    // start right after leftGap.
    const auto tabs = isApp ? 0 : tabsWidth;
    auto box = r.removeFromLeft (tabs).withSizeKeepingCentre (tabs, tabsHeight);
    l.exportTabArea = box.removeFromLeft (exportTabWidth);
    l.playbackTabArea = box.removeFromLeft (playbackTabWidth);
    // The Files slot keeps what the other two leave: 300 − 110 − 100 = 90.
    l.filesTabArea = box;
    l.exportTab = l.exportTabArea.reduced (tabInset);
    l.playbackTab = l.playbackTabArea.reduced (tabInset);
    l.filesTab = l.filesTabArea.reduced (tabInset);

    r.removeFromLeft (isApp ? 0 : arrowsGap);
    l.previous = r.removeFromLeft (arrowSize).withSizeKeepingCentre (arrowSize, arrowSize);
    l.next = r.removeFromLeft (arrowSize).withSizeKeepingCentre (arrowSize, arrowSize);

    r.removeFromRight (allFilesGap);
    l.allFiles = r.removeFromRight (allFilesWidth).withSizeKeepingCentre (allFilesWidth, buttonHeight);

    // For fileIndex 0 of 3, previous is disabled and next enabled. For index 2 of 3, it is the
    // other way round. With no files, both are disabled.
    l.arrowsVisible = filesMode && fileCount >= 2;
    l.previousEnabled = fileIndex > 0;
    l.nextEnabled = fileIndex + 1 < fileCount;
    l.allFilesVisible = filesMode;
    l.allFilesText = fileCount == 0 ? "Add files..." : "All files";
    return l;
}

} // namespace Tolva
