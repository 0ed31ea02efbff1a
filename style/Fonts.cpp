/*
 * Builds the brand's Font objects from typefaces embedded in the program's assets. Each family's
 * faces are built in one holder the first time a font of that family is asked for. printed and
 * wordmark pick one cached face by weight and set the requested height. caps chooses between the
 * Plex Medium face and the toolkit sans each time it is called. licences joins the two embedded
 * licence texts.
 */
#include "style/Fonts.h"

#include "style/Style.h"
#include "toolkit/Fonts.h"
#include "toolkit/ReleasedAtShutdown.h"

#include <QuarnAssets.h>

namespace quarn::style::fonts
{

namespace
{
    // The licence is kept with the faces that need it, so that no build can embed a
    // face and drop its licence.
    struct Printed
    {
        bool licencesKept;
        juce::Typeface::Ptr regular, medium, semiBold;
    };

    struct Display
    {
        bool licencesKept;
        juce::Typeface::Ptr lightFace, heavyFace;
    };
} // namespace

juce::Font printed (float size, int weight)
{
    const auto& faces = dacu::ReleasedAtShutdown<Printed>::get ([] {
        // Building a face set calls licences(), so the licence texts are decoded together with
        // that family's faces.
        const bool kept = licences().isNotEmpty();
        return Printed { kept,
                         dacu::fonts::embeddedTypeface (QuarnAssets::IBMPlexSansCondensedRegular_ttf, QuarnAssets::IBMPlexSansCondensedRegular_ttfSize),
                         dacu::fonts::embeddedTypeface (QuarnAssets::IBMPlexSansCondensedMedium_ttf, QuarnAssets::IBMPlexSansCondensedMedium_ttfSize),
                         dacu::fonts::embeddedTypeface (QuarnAssets::IBMPlexSansCondensedSemiBold_ttf, QuarnAssets::IBMPlexSansCondensedSemiBold_ttfSize) };
    });

    // Weight 0 gives Regular, 1 gives Medium, and anything else gives SemiBold; for example,
    // printed (12, 5) is SemiBold at height 12.
    const auto& face = weight == 0 ? faces.regular : (weight == 1 ? faces.medium : faces.semiBold);
    return juce::Font (face).withHeight (size);
}

juce::Font wordmark (float size, Wordmark weight)
{
    const auto& faces = dacu::ReleasedAtShutdown<Display>::get ([] {
        const bool kept = licences().isNotEmpty();
        return Display { kept,
                         dacu::fonts::embeddedTypeface (QuarnAssets::UnboundedLight_ttf, QuarnAssets::UnboundedLight_ttfSize),
                         dacu::fonts::embeddedTypeface (QuarnAssets::UnboundedExtraBold_ttf, QuarnAssets::UnboundedExtraBold_ttfSize) };
    });

    return juce::Font (weight == wordmarkLight ? faces.lightFace : faces.heavyFace).withHeight (size);
}

juce::Font caps (float size)
{
    // For example, caps (10) in the refined look gives Plex Medium at height 11.4, with kerning
    // 0.10.
    if (refined)
        return printed (size * 1.14f, 1).withExtraKerningFactor (0.10f);

    return dacu::fonts::sans (size, dacu::fonts::medium).withExtraKerningFactor (0.12f);
}

juce::String licences()
{
    return juce::String::fromUTF8 (QuarnAssets::IBMPlexSansCondensedOFL_txt, QuarnAssets::IBMPlexSansCondensedOFL_txtSize)
           + "\n\n"
           + juce::String::fromUTF8 (QuarnAssets::UnboundedOFL_txt, QuarnAssets::UnboundedOFL_txtSize);
}

} // namespace quarn::style::fonts
