/*
 * Builds the toolkit's fonts from typeface bytes compiled into the program, each wrapped by
 * embeddedTypeface in a FallbackTypeface. Each family's faces are made together inside a
 * ReleasedAtShutdown<...>::get lambda and used by reference. sans, mono and brand each turn one of
 * those faces into a Font of the asked height, and licences() joins the licence texts that the
 * Inter faces are built alongside.
 */
#include "toolkit/Fonts.h"

#include "toolkit/FallbackTypeface.h"
#include "toolkit/ReleasedAtShutdown.h"

#include <DacuFonts.h>

namespace dacu::fonts
{

namespace
{
    // The licence is kept with the faces that need it, so that no build can embed a
    // face and drop its licence.
    struct Sans
    {
        bool licencesKept;
        juce::Typeface::Ptr regular, medium, semiBold, bold;
    };

    struct Mono
    {
        juce::Typeface::Ptr regular, boldFace;
    };

    struct Brand
    {
        juce::Typeface::Ptr face;
    };

    // Builds Regular, Medium, SemiBold and Bold together in one lambda, although sansTypeface
    // hands out only the first three.
    const Sans& sansFaces()
    {
        return ReleasedAtShutdown<Sans>::get ([] {
            // licences() is read in a separate statement before any face is parsed, so the sans
            // faces are never built without the licence texts being decoded.
            const bool kept = licences().isNotEmpty();
            return Sans { kept,
                          embeddedTypeface (DacuFonts::InterRegular_ttf, DacuFonts::InterRegular_ttfSize),
                          embeddedTypeface (DacuFonts::InterMedium_ttf, DacuFonts::InterMedium_ttfSize),
                          embeddedTypeface (DacuFonts::InterSemiBold_ttf, DacuFonts::InterSemiBold_ttfSize),
                          embeddedTypeface (DacuFonts::InterBold_ttf, DacuFonts::InterBold_ttfSize) };
        });
    }
} // namespace

juce::Typeface::Ptr embeddedTypeface (const char* data, int size)
{
    // The face parsed from the bytes becomes the FallbackTypeface's own face, whose name, metrics
    // and glyphs are used wherever it has the character; the byte count is passed on as size_t.
    return new FallbackTypeface (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}

juce::Typeface::Ptr sansTypeface (Weight weight)
{
    const auto& faces = sansFaces();

    // Any value outside medium and semiBold, for example a Weight cast from 3, falls through to
    // Regular.
    switch (weight)
    {
        case medium:
            return faces.medium;
        case semiBold:
            return faces.semiBold;
        case regular:
        default:
            return faces.regular;
    }
}

juce::Font sans (float size, Weight weight)
{
    return juce::Font (sansTypeface (weight)).withHeight (size);
}

juce::Font mono (float size, bool bold)
{
    const auto& faces = ReleasedAtShutdown<Mono>::get ([] {
        return Mono { embeddedTypeface (DacuFonts::JetBrainsMonoRegular_ttf, DacuFonts::JetBrainsMonoRegular_ttfSize),
                      embeddedTypeface (DacuFonts::JetBrainsMonoBold_ttf, DacuFonts::JetBrainsMonoBold_ttfSize) };
    });

    // The bold flag only picks between the two faces built above; no synthetic emboldening is
    // asked for.
    return juce::Font (bold ? faces.boldFace : faces.regular).withHeight (size);
}

juce::Font brand (float size)
{
    const auto& faces = ReleasedAtShutdown<Brand>::get ([] {
        return Brand { embeddedTypeface (DacuFonts::MichromaRegular_ttf, DacuFonts::MichromaRegular_ttfSize) };
    });

    return juce::Font (faces.face).withHeight (size);
}

juce::String licences()
{
    juce::String text;

    // Each text is decoded from UTF-8 using its byte count. Four texts give four "\n\n"
    // separators, the last one trailing.
    for (auto [data, size] : { std::pair { DacuFonts::InterOFL_txt, DacuFonts::InterOFL_txtSize },
                               std::pair { DacuFonts::JetBrainsMonoOFL_txt, DacuFonts::JetBrainsMonoOFL_txtSize },
                               std::pair { DacuFonts::MichromaOFL_txt, DacuFonts::MichromaOFL_txtSize },
                               std::pair { DacuFonts::ChakraPetchOFL_txt, DacuFonts::ChakraPetchOFL_txtSize } })
        text << juce::String::fromUTF8 (data, size) << "\n\n";

    return text;
}

} // namespace dacu::fonts
