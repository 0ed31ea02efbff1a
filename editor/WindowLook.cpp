#include "editor/WindowLook.h"

#include "editor/Palette.h"
#include "toolkit/Fonts.h"
#include "toolkit/ReleasedAtShutdown.h"

#include <memory>

namespace Tolva
{

namespace
{
    // JUCE's alert window keeps a column this wide left of its text when it has an
    // icon, and its look draws the text from this height down (AlertWindow::updateLayout,
    // LookAndFeel_V4::drawAlertBox); the icon goes in that column, level with the title.
    constexpr int iconColumn = 80;
    constexpr int textTop = 30;

    // The icon's side: a little over two lines of the alert's message, and small enough
    // to keep clear of the column's edges.
    constexpr float iconSide = 44.0f;

    // JUCE's alert frame: a rounded outline 2 px wide, the fill 1 px inside it.
    constexpr float frameCorner = 4.0f;
    constexpr float frameWidth = 2.0f;

    // Below the text JUCE keeps the buttons' row and a gap above it.
    constexpr int gapAboveButtons = 20;

    struct Held
    {
        std::unique_ptr<WindowLook> look;
    };

    /** The warning triangle or the disc of a question or an information, with its mark,
        in the square. */
    void drawIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> square)
    {
        const auto warning = type == juce::MessageBoxIconType::WarningIcon;
        juce::Path shape;
        auto markArea = square;

        if (warning)
        {
            shape.addTriangle (square.getCentreX(), square.getY(), square.getRight(), square.getBottom(), square.getX(), square.getBottom());
            // Softened corners, as JUCE rounds its own triangle.
            shape = shape.createPathWithRoundedCorners (square.getWidth() * 0.08f);
            // The triangle's room is low and narrow: the mark stands in its lower part,
            // around the triangle's centre (two thirds of the way down).
            markArea = square.withTrimmedTop (square.getHeight() * 0.3f);
        }
        else
        {
            shape.addEllipse (square);
        }

        g.setColour (warning ? colours::amberFill : teal);
        g.fillPath (shape);

        const auto mark = juce::String::charToString (warning ? '!' : (type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?'));
        g.setColour (warning ? colours::onAmber : colours::onTeal);
        // The "!" a little smaller than the disc's marks, to stay clear of the slopes.
        g.setFont (dacu::fonts::sans (square.getHeight() * (warning ? 0.62f : 0.7f), dacu::fonts::semiBold));
        g.drawText (mark, markArea, juce::Justification::centred, false);
    }
} // namespace

WindowLook::WindowLook() = default;
WindowLook::~WindowLook() = default;

juce::Typeface::Ptr WindowLook::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return juce::LookAndFeel_V4::getTypefaceForFont (font);

    return dacu::fonts::sansTypeface (font.isBold() ? dacu::fonts::semiBold : dacu::fonts::regular);
}

void WindowLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                               juce::TextLayout& textLayout)
{
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), frameCorner, frameWidth);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), frameCorner);

    auto textLeft = bounds.getX();

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A short alert gets a smaller icon rather than one that reaches its buttons.
        const auto room = bounds.getBottom() - getAlertWindowButtonHeight() - gapAboveButtons - textTop;
        const auto side = juce::jmin (iconSide, (float) room);

        if (side > 0.0f)
        {
            const juce::Rectangle<float> square ((float) bounds.getX() + ((float) iconColumn - side) / 2.0f, (float) textTop, side, side);
            drawIcon (g, alert.getAlertType(), square);
        }

        textLeft += iconColumn;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textLeft, textTop, bounds.getWidth(), bounds.getHeight() - getAlertWindowButtonHeight() - gapAboveButtons).toFloat());
}

WindowLook& WindowLook::installed()
{
    auto& look = *dacu::ReleasedAtShutdown<Held>::get ([] { return Held { std::make_unique<WindowLook>() }; }).look;

    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &look)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        // JUCE keeps the typefaces it has found for a font name; those found through its
        // own default look would otherwise stay in use.
        juce::Typeface::clearTypefaceCache();
    }

    return look;
}

} // namespace Tolva
