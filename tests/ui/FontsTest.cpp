#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/Fonts.h"

#include <DacuFonts.h>
#include <QuarnAssets.h>
#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    juce::String faceOf (const juce::Font& font)
    {
        const auto typeface = font.getTypefacePtr();
        return typeface->getName() + " " + typeface->getStyle();
    }

    TEST (Fonts, EachFunctionMapsItsWeightsToTheEmbeddedFaces)
    {
        using namespace dacu::fonts;
        using quarn::style::fonts::printed;
        using quarn::style::fonts::wordmark;

        const std::pair<juce::Font, const char*> cases[] = {
            { sans (10.0f, regular), "Inter Regular" },
            { sans (10.0f, medium), "Inter Medium" },
            { sans (10.0f, semiBold), "Inter SemiBold" },
            { sans (10.0f, (Weight) 5), "Inter Regular" },
            { sans (10.0f, (Weight) -1), "Inter Regular" },
            { mono (10.0f, true), "JetBrains Mono Bold" },
            { mono (10.0f, false), "JetBrains Mono Regular" },
            { brand (10.0f), "Michroma Regular" },
            { printed (10.0f, 0), "IBM Plex Sans Condensed Regular" },
            { printed (10.0f, 1), "IBM Plex Sans Condensed Medium" },
            { printed (10.0f, 2), "IBM Plex Sans Condensed SemiBold" },
            { printed (10.0f, 7), "IBM Plex Sans Condensed SemiBold" },
            { printed (10.0f, -1), "IBM Plex Sans Condensed SemiBold" },
            { wordmark (10.0f, quarn::style::fonts::wordmarkLight), "Unbounded Light" },
            { wordmark (10.0f, quarn::style::fonts::wordmarkHeavy), "Unbounded ExtraBold" },
            { wordmark (10.0f, (quarn::style::fonts::Wordmark) 2), "Unbounded ExtraBold" },
        };

        for (const auto& [font, expected] : cases)
        {
            EXPECT_EQ (faceOf (font), expected);
            EXPECT_FLOAT_EQ (font.getHeight(), 10.0f) << expected;
            EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f) << expected;
        }

        EXPECT_EQ (sansTypeface (medium).get(), sansTypeface (medium).get()) << "a typeface is parsed once per process";
        EXPECT_EQ (sansTypeface ((Weight) 5).get(), sansTypeface (regular).get());
    }

    TEST (Fonts, CapsFollowTheRefinedSwitchOnEveryCall)
    {
        const auto before = quarn::style::refined;

        quarn::style::refined = true;
        const auto refinedCaps = quarn::style::fonts::caps (10.0f);
        quarn::style::refined = false;
        const auto plainCaps = quarn::style::fonts::caps (10.0f);
        quarn::style::refined = before;

        EXPECT_EQ (faceOf (refinedCaps), "IBM Plex Sans Condensed Medium");
        EXPECT_NEAR (refinedCaps.getHeight(), 11.4f, 1e-5f);
        EXPECT_FLOAT_EQ (refinedCaps.getExtraKerningFactor(), 0.10f);

        EXPECT_EQ (faceOf (plainCaps), "Inter Medium");
        EXPECT_FLOAT_EQ (plainCaps.getHeight(), 10.0f);
        EXPECT_FLOAT_EQ (plainCaps.getExtraKerningFactor(), 0.12f);
    }

    using Lookup = const char* (*) (const char*, int&);
    using FileLookup = const char* (*) (const char*);

    TEST (Resources, LookUpByNameGivesTheBytesOrNothing)
    {
        struct Case
        {
            Lookup lookup;
            const char* name;
            const char* data; // expected; nullptr: none
            int size;
        };

        const Case cases[] = {
            { DacuFonts::getNamedResource, "InterRegular_ttf", DacuFonts::InterRegular_ttf, DacuFonts::InterRegular_ttfSize },
            { DacuFonts::getNamedResource, "ChakraPetchOFL_txt", DacuFonts::ChakraPetchOFL_txt, DacuFonts::ChakraPetchOFL_txtSize },
            { QuarnAssets::getNamedResource, "quarnblockwordmark_svg", QuarnAssets::quarnblockwordmark_svg, QuarnAssets::quarnblockwordmark_svgSize },
            { DacuFonts::getNamedResource, "quarnwordmark_svg", nullptr, 0 }, // the other namespace's
            { QuarnAssets::getNamedResource, "interregular_ttf", nullptr, 0 },
            { DacuFonts::getNamedResource, "Inter-Regular.ttf", nullptr, 0 }, // a file name, not a resource name
            { DacuFonts::getNamedResource, "", nullptr, 0 },
            { QuarnAssets::getNamedResource, "", nullptr, 0 },
            { DacuFonts::getNamedResource, nullptr, nullptr, 0 },
            { QuarnAssets::getNamedResource, nullptr, nullptr, 0 },
        };

        for (const auto& c : cases)
        {
            auto size = -1;
            EXPECT_EQ (c.lookup (c.name, size), c.data) << (c.name != nullptr ? c.name : "null");
            EXPECT_EQ (size, c.size) << (c.name != nullptr ? c.name : "null");
        }

        EXPECT_GT (DacuFonts::InterRegular_ttfSize, 100000) << "a whole font file";
    }

    TEST (Resources, OriginalFileNamesFollowTheListAndTakeAnyName)
    {
        const std::tuple<FileLookup, const char*, const char*> cases[] = {
            { DacuFonts::getNamedResourceOriginalFilename, "MichromaOFL_txt", "Michroma-OFL.txt" },
            { DacuFonts::getNamedResourceOriginalFilename, "InterSemiBold_ttf", "Inter-SemiBold.ttf" },
            { QuarnAssets::getNamedResourceOriginalFilename, "quarnwordmark_svg", "quarn-wordmark.svg" },
            { QuarnAssets::getNamedResourceOriginalFilename, "MichromaOFL_txt", nullptr },
            { DacuFonts::getNamedResourceOriginalFilename, "", nullptr },
            { DacuFonts::getNamedResourceOriginalFilename, nullptr, nullptr },
            { QuarnAssets::getNamedResourceOriginalFilename, nullptr, nullptr },
        };

        for (const auto& [lookup, name, expected] : cases)
        {
            const auto* found = lookup (name);
            EXPECT_EQ (juce::String (found), juce::String (expected)) << (name != nullptr ? name : "null");
            EXPECT_EQ (found == nullptr, expected == nullptr) << (name != nullptr ? name : "null");
        }

        const std::vector<juce::String> dacu (DacuFonts::originalFilenames, DacuFonts::originalFilenames + DacuFonts::namedResourceListSize);
        const std::vector<juce::String> quarn (QuarnAssets::originalFilenames, QuarnAssets::originalFilenames + QuarnAssets::namedResourceListSize);

        EXPECT_EQ (dacu, (std::vector<juce::String> { "Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf", "Inter-Bold.ttf",
                                                      "JetBrainsMono-Regular.ttf", "JetBrainsMono-Bold.ttf", "Michroma-Regular.ttf",
                                                      "ChakraPetch-SemiBold.ttf", "Inter-OFL.txt", "JetBrainsMono-OFL.txt",
                                                      "Michroma-OFL.txt", "ChakraPetch-OFL.txt" }));
        EXPECT_EQ (quarn, (std::vector<juce::String> { "Unbounded-ExtraBold.ttf", "Unbounded-Light.ttf", "IBMPlexSansCondensed-Regular.ttf",
                                                       "IBMPlexSansCondensed-Medium.ttf", "IBMPlexSansCondensed-SemiBold.ttf",
                                                       "Unbounded-OFL.txt", "IBMPlexSansCondensed-OFL.txt", "quarn-wordmark.svg",
                                                       "quarn-block-wordmark.svg" }));
    }

    TEST (Resources, LicenceTextsEndInALineFeedAndComeInTheFacesOrder)
    {
        const std::pair<const char*, int> texts[] = {
            { DacuFonts::InterOFL_txt, DacuFonts::InterOFL_txtSize },
            { DacuFonts::JetBrainsMonoOFL_txt, DacuFonts::JetBrainsMonoOFL_txtSize },
            { DacuFonts::MichromaOFL_txt, DacuFonts::MichromaOFL_txtSize },
            { DacuFonts::ChakraPetchOFL_txt, DacuFonts::ChakraPetchOFL_txtSize },
            { QuarnAssets::IBMPlexSansCondensedOFL_txt, QuarnAssets::IBMPlexSansCondensedOFL_txtSize },
            { QuarnAssets::UnboundedOFL_txt, QuarnAssets::UnboundedOFL_txtSize },
        };

        for (const auto& [data, size] : texts)
        {
            const auto text = juce::String::fromUTF8 (data, size);
            EXPECT_TRUE (text.contains ("SIL Open Font License, Version 1.1")) << text.substring (0, 60);
            EXPECT_TRUE (text.endsWithChar ('\n')) << text.substring (0, 60);
            EXPECT_FALSE (text.containsChar ('\r')) << text.substring (0, 60);
        }

        const auto dacu = dacu::fonts::licences();
        const auto inter = dacu.indexOf ("The Inter Project Authors");
        const auto jetBrains = dacu.indexOf ("The JetBrains Mono Project Authors");
        const auto michroma = dacu.indexOf ("The Michroma Project Authors");
        const auto chakra = dacu.indexOf ("The Chakra Petch Project Authors");
        EXPECT_TRUE (0 <= inter && inter < jetBrains && jetBrains < michroma && michroma < chakra);
        EXPECT_TRUE (dacu.endsWith ("\n\n"));

        const auto quarn = quarn::style::fonts::licences();
        EXPECT_LT (quarn.indexOf ("IBM Corp."), quarn.indexOf ("The Unbounded Project Authors"));
        EXPECT_TRUE (quarn.endsWith (juce::String::fromUTF8 (QuarnAssets::UnboundedOFL_txt, QuarnAssets::UnboundedOFL_txtSize)));
        EXPECT_FALSE (quarn.endsWith ("\n\n"));
    }

} // namespace
} // namespace TolvaTest
