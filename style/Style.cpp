/*
 * Loads the two embedded SVG wordmarks on first use through ReleasedAtShutdown and keeps them
 * shared. It then draws the block wordmark recoloured, scaled so that its letters match the plain
 * wordmark at the height of a given area. The colour lookup forwards to the property helper under
 * the arc colour key.
 */
#include "style/Style.h"

#include "toolkit/Properties.h"
#include "toolkit/ReleasedAtShutdown.h"

#include <QuarnAssets.h>

namespace quarn::style
{

namespace
{
    struct Drawings
    {
        std::unique_ptr<juce::Drawable> plain, logo; // null when a drawing could not be parsed
    };

    // A failed XML parse or a failed SVG conversion leaves a null drawing, and drawLogo checks for
    // that before any use.
    std::unique_ptr<juce::Drawable> parse (const char* data, int size)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
    }

    const Drawings& drawings()
    {
        return dacu::ReleasedAtShutdown<Drawings>::get ([] {
            Drawings made;
            made.plain = parse (QuarnAssets::quarnwordmark_svg, QuarnAssets::quarnwordmark_svgSize);
            made.logo = parse (QuarnAssets::quarnblockwordmark_svg, QuarnAssets::quarnblockwordmark_svgSize);
            return made;
        });
    }
} // namespace

juce::Colour colourOf (const juce::Component& component, juce::Colour fallback)
{
    return dacu::properties::colourOf (component, dacu::properties::arcColour, fallback);
}

juce::Rectangle<float> drawLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto& [plain, logo] = drawings();

    if (plain == nullptr || logo == nullptr)
        return area;

    const auto bounds = logo->getDrawableBounds();
    const auto plainHeight = plain->getDrawableBounds().getHeight();

    if (bounds.isEmpty() || plainHeight <= 0.0f)
        return area;

    // How much taller the block is than its letters.
    const auto r = bounds.getHeight() / plainHeight;
    // The block's box is area scaled by r, left-aligned and centred on area vertically. With an
    // area 20 high and r = 1.5, the box is 30 high and starts 5 above area.
    const auto box = juce::Rectangle<float> (area.getX(), area.getY() + (area.getHeight() - area.getHeight() * r) / 2.0f,
                                             area.getWidth() * r, area.getHeight() * r);
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
    const auto placed = placement.appliedTo (bounds, box);

    // The shared drawing stays black; each draw recolours a copy.
    auto copy = logo->createCopy();
    copy->replaceColour (juce::Colours::black, colour);
    copy->drawWithin (g, placed, placement, 1.0f);

    // The letters' band is placed's height divided by r, centred within placed. With placed 30
    // high and r = 1.5, the band is 20 high and starts 5 below placed's top.
    return { placed.getX(), placed.getY() + (placed.getHeight() - placed.getHeight() / r) / 2.0f,
             placed.getWidth(), placed.getHeight() / r };
}

} // namespace quarn::style
