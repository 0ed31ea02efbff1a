/*
 * Draws the About panel: a card centred over the editor with the product name, a maker line
 * carrying the version, a description, numbered steps for the app or the plugin, a trademarks note
 * and a review link. paint lays out the content top-down by cutting rows off one area and records
 * the link's rectangle as it draws it. mouseMove, mouseExit and mouseUp test against that recorded
 * rectangle, so the link responds only once a paint has run. TolvaEditor::showAbout opens and
 * closes the panel, and a click anywhere but the link closes it through onClose.
 */
#include "editor/panels/AboutPanel.h"

#include "editor/Drawing.h"
#include "editor/EditorEnvironment.h"
#include "editor/Palette.h"
#include "editor/Platform.h"
#include "editor/Product.h"
#include "editor/Version.h"
#include "editor/panels/PanelCard.h"
#include "style/Fonts.h"
#include "toolkit/Fonts.h"

namespace
{
// Geometry of the panel, in design units.
namespace Layout
{
    // The content area is the card less its insets on both sides: 560 - 2 × 32 = 496 across and
    // 446 - 2 × 28 = 390 down.
    constexpr float cardWidth = 560.0f;
    constexpr float cardHeight = 446.0f;
    constexpr float insetX = 32.0f, insetY = 28.0f; // the content area, from the card's corner
    constexpr float width = 496.0f, height = 390.0f;
    constexpr float title = 28.0f;
    constexpr float maker = 22.0f, makerGap = 12.0f;
    constexpr float description = 38.0f, descriptionGap = 6.0f;
    constexpr float heading = 18.0f;
    // Each step's row height is chosen from its UTF-8 byte length, not from measured text.
    constexpr float shortStep = 40.0f, longStep = 58.0f; // a step of two lines or three
    constexpr int longStepBytes = 111;                   // from this length a step takes three lines
    constexpr float mark = 20.0f, markGap = 10.0f;
    constexpr int stepLines = 3;
    constexpr float trademarksGap = 4.0f, trademarks = 50.0f;
    constexpr float link = 24.0f;
    constexpr float linkPad = 4.0f; // added to the link text's width
    constexpr float underlineBelowCentre = 8.0f;
    constexpr int paragraphLines = 6;
    // The vertical margin is 10 because the hover underline sits 8 below the link row's centre.
    constexpr int repaintX = 2, repaintY = 10; // around the link: the underline and the cursor's change
} // namespace Layout

// These are indices passed to fonts::printed as its weight argument.
constexpr int regular = 0, semiBold = 2; // weights of quarn::style::fonts::printed

const juce::String domain { "divedaroz.com" };
} // namespace

TolvaEditor::AboutPanel::AboutPanel() = default;
TolvaEditor::AboutPanel::~AboutPanel() = default;

juce::StringArray TolvaEditor::AboutPanel::steps (bool isApp)
{
    // The app's steps describe exporting and dropping files, and the plugin's describe bouncing
    // through it. paint uses these texts in order, numbering them from 1.
    if (isApp)
        return { "Export your chapters as MP3s (or WAVs).",
                 "Drag them onto this window: one, several, or the whole book's folder.",
                 "Step through them with the arrows, or open All files. Fix what each one lists, export again, and drop the new file in.",
                 "Also a plugin (" + Tolva::platform::pluginFormats() + "), to check as you mix in your DAW." };

    return { "Put it last on your output (the stereo out or master).",
             "Bounce a chapter, in any DAW; offline is fine. The result appears when it finishes. To check part of a chapter, bounce just that part.",
             "Fix what it lists, in order, and bounce again.",
             "Finished files: drag WAVs or MP3s onto the window and the Files tab checks them. Pressing play works for a quick look." };
}

juce::String TolvaEditor::AboutPanel::makerLine()
{
    // The version is a C string, so the first operand must be a juce::String for + to concatenate.
    return juce::String ("FREE FROM QUARN    VERSION ") + Tolva::version;
}

juce::String TolvaEditor::AboutPanel::trademarks (bool isApp)
{
    return juce::String ("ACX and Audible belong to Audible, Inc. ") + (isApp ? "This app" : "This plugin")
           + " isn't made or endorsed by them. A pass means the numbers meet ACX's published rules; their reviewers also listen.";
}

juce::String TolvaEditor::AboutPanel::linkText()
{
    return "Finding it useful? Leave a review on " + domain;
}

juce::URL TolvaEditor::AboutPanel::reviewPage()
{
    return juce::URL ("https://" + domain + "/tolva/review");
}

void TolvaEditor::AboutPanel::mouseMove (const juce::MouseEvent& e)
{
    // Only a change in hover state repaints, so moves within the link or outside it do nothing.
    const auto over = linkArea.contains (e.position);

    if (over == overLink)
        return;

    overLink = over;
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Only the link's strip is repainted. It is widened to take in the underline and then clipped
    // to the panel.
    repaint (linkArea.expanded ((float) Layout::repaintX, (float) Layout::repaintY).getSmallestIntegerContainer().getIntersection (getLocalBounds()));
}

void TolvaEditor::AboutPanel::mouseExit (const juce::MouseEvent& e)
{
    // Moving the event to a point off the panel's top-left corner lets mouseMove clear the hover
    // state and the hand cursor.
    mouseMove (e.withNewPosition (juce::Point<float> (-1.0f, -1.0f)));
}

// Any click that misses the link closes the panel, including clicks on the card itself.
void TolvaEditor::AboutPanel::mouseUp (const juce::MouseEvent& e)
{
    // The link's right and bottom edges are outside it, as everywhere in JUCE.
    if (linkArea.contains (e.position))
        EditorEnvironment::current().openUrl (reviewPage());
    else if (onClose)
        onClose();
}

void TolvaEditor::AboutPanel::paint (juce::Graphics& g)
{
    namespace colours = Tolva::colours;
    namespace fonts = quarn::style::fonts;

    const auto card = Tolva::panels::cardIn (getLocalBounds(), Layout::cardWidth, Layout::cardHeight);
    Tolva::panels::drawCard (g, getLocalBounds(), card);

    // Every row below is cut from the top of this area, so the order of the calls fixes the
    // vertical layout.
    juce::Rectangle<float> area (card.getX() + Layout::insetX, card.getY() + Layout::insetY, Layout::width, Layout::height);
    const auto x = area.getX();

    // A one-word name: the second run is empty.
    Tolva::panels::drawTitle (g, dacu::fonts::brand (17.0f).withExtraKerningFactor (0.12f), area.removeFromTop (Layout::title),
                              Tolva::productName.toUpperCase(), {});

    // Removes a row of the given height and fits the text into it at 1.12 × the given size, on at
    // most six lines.
    const auto paragraph = [&] (const juce::String& text, float height, juce::Colour colour, float size) {
        g.setColour (colour);
        g.setFont (fonts::printed (size * 1.12f, regular));
        g.drawFittedText (text, area.removeFromTop (height).toNearestInt(), juce::Justification::topLeft, Layout::paragraphLines, 1.0f);
    };

    g.setColour (Tolva::teal);
    g.setFont (fonts::caps (10.0f));
    g.drawText (makerLine(), area.removeFromTop (Layout::maker), juce::Justification::centredLeft, false);
    area.removeFromTop (Layout::makerGap);

    paragraph ("Checks your chapters against ACX's audio rules and tells you what to fix. It never changes your sound.",
               Layout::description, colours::text, 13.0f);
    area.removeFromTop (Layout::descriptionGap);

    g.setColour (colours::muted);
    g.setFont (fonts::printed (14.0f, semiBold));
    g.drawText ("How to use it", area.removeFromTop (Layout::heading), juce::Justification::centredLeft, false);

    const auto texts = steps (isApp);

    for (int i = 0; i < texts.size(); ++i)
    {
        // A step under 111 bytes gets a 40-unit row and a longer one gets 58. For example, the
        // app's third step runs over 111 bytes and so takes the three-line row.
        auto row = area.removeFromTop (texts[i].getNumBytesAsUTF8() < (size_t) Layout::longStepBytes ? Layout::shortStep : Layout::longStep);
        Tolva::drawMark (g, { row.getX(), row.getY(), Layout::mark, Layout::mark }, juce::String (i + 1), Tolva::teal, colours::onTeal);

        g.setColour (Tolva::adviceText);
        g.setFont (fonts::printed (14.0f, regular));
        g.drawFittedText (texts[i], row.withTrimmedLeft (Layout::mark + Layout::markGap).toNearestInt(), juce::Justification::topLeft, Layout::stepLines, 1.0f);
    }

    area.removeFromTop (Layout::trademarksGap);
    paragraph (trademarks (isApp), Layout::trademarks, colours::faint, 11.5f);

    const auto font = fonts::printed (14.0f, semiBold);
    const auto row = area.removeFromTop (Layout::link);
    // The link's hit area is set during paint to the measured text width plus 4. Clicks therefore
    // follow the last painted layout.
    linkArea = { x, row.getY(), std::max (0.0f, Tolva::stringWidth (font, linkText()) + Layout::linkPad), row.getHeight() };

    const auto colour = overLink ? Tolva::tealLit : Tolva::teal;
    g.setColour (colour);
    g.setFont (font);
    g.drawText (linkText(), linkArea, juce::Justification::centredLeft, false);

    // The underline is drawn 4 narrower than the hit area, so it spans only the text.
    if (overLink)
        g.fillRect (linkArea.getX(), linkArea.getY() + linkArea.getHeight() / 2.0f + Layout::underlineBelowCentre, linkArea.getWidth() - Layout::linkPad, 1.0f);
}

void TolvaEditor::showAbout (bool open)
{
    // Acts as a toggle: a call while the panel is open closes it whatever open says, and open =
    // false with no panel does nothing.
    if (aboutPanel != nullptr || ! open)
    {
        aboutPanel.reset();
        return;
    }

    aboutPanel = std::make_unique<AboutPanel>();
    // isApp must be set before the first paint, which chooses the steps and the trademarks wording
    // from it.
    aboutPanel->isApp = isApp;

    // Destroyed after the click that closed it has returned.
    aboutPanel->onClose = [safe = SafePointer<TolvaEditor> (this)] {
        juce::MessageManager::callAsync ([safe] {
            if (safe != nullptr)
                safe->aboutPanel.reset();
        });
    };

    addAndMakeVisible (*aboutPanel);
    // The panel covers the whole editor, so it receives every click until it closes.
    aboutPanel->setBounds (getLocalBounds());
}
