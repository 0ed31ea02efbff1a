/*
 * Tests the font functions of two style layers and two generated resource tables. Fonts built at a
 * height are checked for their face names, height and kerning. Text with characters the embedded
 * faces lack is rendered to images and compared with renders that draw those pieces in the
 * installed face found by dacu::fonts::systemFaceFor. Characters that are never drawn are checked
 * through glyph positions, layout widths and pixels, and /proc/self/maps shows whether any
 * installed font file got opened. Resource lookups are checked for real names and for wrong, empty
 * and null ones, and the licence texts for their content and order.
 */
#include "style/Fonts.h"
#include "style/Style.h"
#include "toolkit/FallbackTypeface.h"
#include "toolkit/Fonts.h"

#include "UiTestSupport.h"

#include <DacuFonts.h>
#include <QuarnAssets.h>
#include <gtest/gtest.h>

namespace TolvaTest
{
namespace
{

    // Joins the typeface's name and style with a space, so the cases below can compare against
    // strings such as "Inter Medium"; the typeface pointer is used without a check.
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

        // The out-of-range weights pin how each function falls back: sans maps 5 and -1 to
        // Regular, while printed maps 7 and -1, and wordmark maps 2, to their heaviest face.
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

        // Each face must also keep the requested height of 10 and no extra kerning, so only caps,
        // tested next, adds letter spacing.
        for (const auto& [font, expected] : cases)
        {
            EXPECT_EQ (faceOf (font), expected);
            EXPECT_FLOAT_EQ (font.getHeight(), 10.0f) << expected;
            EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f) << expected;
        }

        // Comparing raw pointers from two calls shows the typeface object is cached, and the next
        // line shows that an unknown weight gets the same Regular object, not merely a face with
        // the same name.
        EXPECT_EQ (sansTypeface (medium).get(), sansTypeface (medium).get()) << "a typeface is parsed once per process";
        EXPECT_EQ (sansTypeface ((Weight) 5).get(), sansTypeface (regular).get());
    }

    TEST (Fonts, CapsFollowTheRefinedSwitchOnEveryCall)
    {
        // refined is a global that caps reads on each call; it is restored before any expectation
        // runs, so a failed check cannot leave it changed for later tests.
        const auto before = quarn::style::refined;

        quarn::style::refined = true;
        const auto refinedCaps = quarn::style::fonts::caps (10.0f);
        quarn::style::refined = false;
        const auto plainCaps = quarn::style::fonts::caps (10.0f);
        quarn::style::refined = before;

        EXPECT_EQ (faceOf (refinedCaps), "IBM Plex Sans Condensed Medium");
        // At a requested 10, refined caps come out at 11.4, a factor of 1.14, checked with a
        // tolerance because the float product is not exact.
        EXPECT_NEAR (refinedCaps.getHeight(), 11.4f, 1e-5f);
        EXPECT_FLOAT_EQ (refinedCaps.getExtraKerningFactor(), 0.10f);

        // With refined off, caps fall back to Inter Medium at the requested height, with slightly
        // wider spacing (0.12 against 0.10).
        EXPECT_EQ (faceOf (plainCaps), "Inter Medium");
        EXPECT_FLOAT_EQ (plainCaps.getHeight(), 10.0f);
        EXPECT_FLOAT_EQ (plainCaps.getExtraKerningFactor(), 0.12f);
    }

    // Names in other scripts, which none of the embedded faces has: "第一章 序.wav" and
    // "第一章　はじめに.wav" (an ideographic space after the chapter), as their pieces
    // in the embedded faces' script (Latin) and in others.
    struct Piece
    {
        // The piece's text; drawn in the installed face when latin is false, otherwise in the
        // embedded font under test.
        juce::String text;
        // True only for pieces in the embedded faces' script, such as the space and ".wav".
        bool latin;
    };

    // The pieces run in order and join into one file name. Latin pieces sit before and after the
    // others, so the comparison covers a switch of face in both directions within one line.
    const std::vector<Piece> chineseName { { juce::CharPointer_UTF8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0"), false },
                                           { " ", true },
                                           { juce::CharPointer_UTF8 ("\xe5\xba\x8f"), false },
                                           { ".wav", true } };
    const std::vector<Piece> japaneseName { { juce::CharPointer_UTF8 ("\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0\xe3\x80\x80"
                                                                      "\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81\xe3\x81\xab"),
                                              false },
                                            { ".wav", true } };

    // Concatenates the pieces in order; this whole string is what gets drawn in one go and
    // compared with the piece-by-piece render.
    juce::String whole (const std::vector<Piece>& pieces)
    {
        juce::String text;

        for (const auto& piece : pieces)
            text << piece.text;

        return text;
    }

    // These characters come only from an installed face: first and chapter differ in shape, and ha
    // checks that the same face covers the Japanese name.
    constexpr juce::juce_wchar first = 0x7B2C, chapter = 0x7AE0, ha = 0x306F; // 第, 章, は

    /** Every face the font functions give, at the height. */
    std::vector<juce::Font> embeddedFonts (float height)
    {
        using namespace dacu::fonts;
        using quarn::style::fonts::printed;
        using quarn::style::fonts::wordmark;

        // Eleven fonts, with only the valid values of printed and wordmark, so every loop over
        // them covers each embedded face once.
        return { sans (height, regular), sans (height, medium), sans (height, semiBold), mono (height, true), mono (height, false),
                 brand (height), printed (height, 0), printed (height, 1), printed (height, 2),
                 wordmark (height, quarn::style::fonts::wordmarkLight), wordmark (height, quarn::style::fonts::wordmarkHeavy) };
    }

    /** The installed face that fills in the character, failing the test when there is none. */
    juce::Typeface::Ptr installedFaceFor (juce::juce_wchar c)
    {
        // systemFaceFor gives null when no installed face has the character; EXPECT_NE only
        // records the failure and the null is still returned, so callers must assert before using
        // it, as the test below does.
        auto face = dacu::fonts::systemFaceFor (c);
        EXPECT_NE (face, nullptr) << "No installed font has U+" << juce::String::toHexString ((int) c).toUpperCase()
                                  << ", which these tests draw: the set-up (scripts/setup.sh) installs the Debian package "
                                     "fonts-droid-fallback for them";
        return face;
    }

    /** The text laid out on one line from x on the baseline, drawn in white. */
    void drawLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x)
    {
        // The baseline at y 34 in a 48-pixel image leaves room above for ascenders and below for
        // descenders at the 20-pixel height used here.
        juce::GlyphArrangement line;
        line.addLineOfText (font, text, x, 34.0f);
        g.setColour (juce::Colours::white);
        line.draw (g);
    }

    // Renders one line of the text into a 480 by 48 image, starting 4 pixels in from the left.
    juce::Image line (const juce::Font& font, const juce::String& text)
    {
        return render (480, 48, [&] (juce::Graphics& g) { drawLine (g, font, text, 4.0f); });
    }

    /** The largest difference of alpha between two images of one size. */
    int alphaDifference (const juce::Image& a, const juce::Image& b)
    {
        // Starts at zero, so identical images give 0. The loops go by a's size, so b must be at
        // least as large.
        auto most = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                most = std::max (most, std::abs ((int) a.getPixelAt (x, y).getAlpha() - (int) b.getPixelAt (x, y).getAlpha()));

        return most;
    }

    // The first loop shows that no embedded face draws its own box for these characters: two
    // different characters drawn alike would mean a missing-glyph box.
    TEST (Fonts, CharactersTheEmbeddedFacesLackAreDrawnWithAnInstalledFaceThatHasThem)
    {
        // A missing-glyph box is the same for every character; glyphs are not.
        for (const auto& font : embeddedFonts (20.0f))
            EXPECT_FALSE (samePixels (line (font, juce::String::charToString (first)), line (font, juce::String::charToString (chapter))))
                << font.getTypefaceName() << " " << font.getTypefaceStyle();

        // The piece render below draws every non-Latin piece in this one face, which is why ha
        // must map to the same face.
        const auto installed = installedFaceFor (first);
        ASSERT_NE (installed, nullptr);
        EXPECT_EQ (installedFaceFor (ha), installed) << "one face fills in the whole name";

        for (const auto& font : embeddedFonts (20.0f))
        {
            const auto face = font.getTypefaceName() + " " + font.getTypefaceStyle();

            // The name as its pieces drawn one after another, each in the face that has
            // it, each at the width it measures in that face: what the name is drawn as.
            for (const auto* name : { &chineseName, &japaneseName })
            {
                const auto pieces = render (480, 48, [&] (juce::Graphics& g) {
                    auto x = 4.0f;

                    for (const auto& piece : *name)
                    {
                        // Non-Latin pieces take the installed face at the embedded font's height,
                        // matching the height a fallback should draw at.
                        const auto pieceFont = piece.latin ? font : juce::Font (installed).withHeight (font.getHeight());
                        drawLine (g, pieceFont, piece.text, x);
                        // Each piece starts where the previous one ends, measured in its own face,
                        // as one line laid out with fallback would place it.
                        x += pieceFont.getStringWidthFloat (piece.text);
                    }
                });

                // The whole name is drawn through the embedded font alone; any fallback has to
                // come from the font functions.
                const auto drawn = line (font, whole (*name));
                // A non-empty image rules out both renders being blank, which would make the alpha
                // comparison pass with a difference of 0.
                EXPECT_FALSE (opaqueBounds (drawn).isEmpty()) << face;
                // Sums of widths in another order round differently in the last bits.
                EXPECT_LE (alphaDifference (drawn, pieces), 8) << face << ": " << whole (*name);
            }
        }
    }

    TEST (Fonts, TextTheEmbeddedFaceHasIsLaidOutAndDrawnByThatFaceAlone)
    {
        // own is a fresh typeface from the embedded Inter bytes with no fallback, and filled is
        // what the font functions give. For text Inter fully covers, the two must match exactly in
        // glyphs, offsets, width, ascent, name and outlines.
        const auto own = juce::Typeface::createSystemTypefaceFor (DacuFonts::InterRegular_ttf, (size_t) DacuFonts::InterRegular_ttfSize);
        const auto filled = dacu::fonts::sansTypeface (dacu::fonts::regular);
        // Mixes ASCII with characters given as UTF-8 escapes, all of which this test expects Inter
        // itself to have.
        const juce::String text { juce::CharPointer_UTF8 ("Chapter 07 \xe2\x80\x93 \xc5\x92uvre, Fj\xc3\xb6rd (2).wav") };

        juce::Array<int> ownGlyphs, filledGlyphs;
        juce::Array<float> ownOffsets, filledOffsets;
        own->getGlyphPositions (text, ownGlyphs, ownOffsets);
        filled->getGlyphPositions (text, filledGlyphs, filledOffsets);

        EXPECT_EQ (filledGlyphs, ownGlyphs);
        EXPECT_EQ (filledOffsets, ownOffsets);
        EXPECT_EQ (filled->getStringWidth (text), own->getStringWidth (text));
        EXPECT_EQ (filled->getAscent(), own->getAscent());
        EXPECT_EQ (filled->getName(), own->getName());

        // Outlines are compared glyph by glyph, both in whether an outline was found and in the
        // path itself.
        for (const auto glyph : ownGlyphs)
        {
            juce::Path ownPath, filledPath;
            EXPECT_EQ (own->getOutlineForGlyph (glyph, ownPath), filled->getOutlineForGlyph (glyph, filledPath));
            EXPECT_TRUE (ownPath == filledPath) << glyph;
        }
    }

    TEST (Fonts, ACharacterNoInstalledFaceHasKeepsTheEmbeddedFacesBox)
    {
        constexpr juce::juce_wchar nonCharacter = 0xFDD0; // never given a glyph
        EXPECT_EQ (dacu::fonts::systemFaceFor (nonCharacter), nullptr);

        // The embedded Inter font, which the character falls back from and still draws in.
        const auto font = dacu::fonts::sans (20.0f, dacu::fonts::regular);
        const auto text = "A" + juce::String::charToString (nonCharacter) + "B";
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, glyphs, offsets);

        // One glyph for each of the three characters: the character keeps its slot instead of
        // being dropped.
        ASSERT_EQ (glyphs.size(), 3);
        // A later offset for "B" than for the character means the box has a width, and the next
        // line shows something was drawn.
        EXPECT_GT (offsets[2], offsets[1]) << "the box takes room";
        EXPECT_FALSE (opaqueBounds (line (font, text)).isEmpty());
    }

    /** The installed font files this process has open: FreeType maps a face's file into
        memory while the face lives, so the process's own map of its memory lists them. */
    juce::StringArray fontFilesOpen()
    {
        // Reads the process's memory map; on a system without /proc/self/maps the text is empty
        // and the list stays empty.
        juce::StringArray files;
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/maps").loadFileAsString());

        for (const auto& line : lines)
        {
            // Keeps everything from the first slash on, the path column; lines with no path give
            // an empty string that matches no extension.
            const auto path = line.fromFirstOccurrenceOf ("/", true, false);

            for (const auto* extension : { ".ttf", ".otf", ".ttc", ".pfb" })
                if (path.endsWithIgnoreCase (extension))
                    files.addIfNotAlreadyThere (path);
        }

        return files;
    }

    TEST (Fonts, ControlAndOtherNonPrintingCharactersOpenNoInstalledFace)
    {
        const auto font = dacu::fonts::sans (14.0f, dacu::fonts::regular);
        // Joined into one string, so any newly opened file, or a change in order, shows as a
        // difference.
        const auto before = fontFilesOpen().joinIntoString (", ");

        // Line and paragraph breaks, tabs, C0 and C1 controls, and the characters that are
        // never drawn (zero-width spaces and joiners, direction marks, the byte-order mark,
        // variation selectors, tags).
        for (const juce::juce_wchar c : { 0x0A, 0x0D, 0x09, 0x01, 0x1F, 0x7F, 0x85, 0x9F, 0xAD, 0x200B, 0x200D, 0x200E,
                                          0x2028, 0x2029, 0x202E, 0x2060, 0xFE0F, 0xFEFF, 0xE0001, 0xE0041 })
        {
            // The character sits between two Latin runs and then goes through glyph positions, a
            // width and a full layout, each of which could start a search for an installed face.
            const auto text = "Chapter 1" + juce::String::charToString (c) + "Chapter 2";
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            font.getGlyphPositions (text, glyphs, offsets);
            // The text is still measured with a width, so skipping the search does not drop the
            // whole string.
            EXPECT_GT (font.getStringWidthFloat (text), 0.0f);

            juce::AttributedString lines;
            lines.append (text, font);
            juce::TextLayout layout;
            layout.createLayout (lines, 400.0f);

            EXPECT_EQ (fontFilesOpen().joinIntoString (", "), before) << "U+" << juce::String::toHexString ((int) c).toUpperCase();
        }

        // The map does show the faces a search opens.
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (juce::String::charToString (first), glyphs, offsets);
        // This fails if the map cannot be read at all, so the unchanged lists in the loop above
        // cannot pass just because the map is unreadable.
        EXPECT_FALSE (fontFilesOpen().isEmpty());
    }

    // Formats a character code point as, for example, 0x200B into "U+200B"; there is no zero
    // padding, so 0x9 gives "U+9".
    juce::String hex (juce::juce_wchar c)
    {
        return "U+" + juce::String::toHexString ((int) c).toUpperCase();
    }

    // Puts the single character between two strings, for example "A", 0x0A, "V" into a
    // three-character string with a line feed in the middle.
    juce::String between (const juce::String& left, juce::juce_wchar c, const juce::String& right)
    {
        return left + juce::String::charToString (c) + right;
    }

    // Lays the text out at a width of 400, wide enough that these short texts only get a second
    // line when a break character asks for one.
    juce::TextLayout laidOut (const juce::Font& font, const juce::String& text)
    {
        juce::AttributedString attributed;
        attributed.append (text, font);
        juce::TextLayout layout;
        layout.createLayout (attributed, 400.0f);
        return layout;
    }

    TEST (Fonts, ACharacterNeverDrawnThatTheFaceLacksDrawsNothingAndTakesNoWidth)
    {
        // Characters that no embedded face has (their fonts' character maps, read with
        // fc-query): C0 and C1 controls other than tabs and line breaks, joiners, direction
        // marks and embeddings, line and paragraph separators, invisible operators, Hangul
        // fillers, variation selectors and tags.
        const juce::juce_wchar neverDrawn[] = { 0x01, 0x1F, 0x7F, 0x85, 0x9F, 0x061C, 0x180E, 0x200C, 0x200D, 0x200E, 0x200F,
                                                0x2028, 0x2029, 0x202A, 0x202E, 0x2060, 0x2061, 0x2066, 0x206F, 0x3164, 0xFE00,
                                                0xFE0E, 0xFE0F, 0xFFA0, 0xE0001, 0xE0041, 0xE0100 };

        // Two letters of the embedded faces (a pair that may kern), two of an installed
        // face, and one of each: the character joins a run of either kind.
        const std::pair<juce::String, juce::String> letters[] = { { "A", "V" },
                                                                  { juce::String::charToString (first), juce::String::charToString (chapter) },
                                                                  { "V", juce::String::charToString (first) } };
        // Two of the letter pairs use characters only an installed face has, so without one the
        // pixel checks below would mean nothing.
        ASSERT_NE (installedFaceFor (first), nullptr);

        for (const auto& font : embeddedFonts (20.0f))
        {
            const auto face = font.getTypefaceName() + " " + font.getTypefaceStyle();

            for (const auto& [left, right] : letters)
            {
                // The two letters alone give the reference glyphs, offsets and layout width that
                // each text with a character between them must reproduce.
                const auto alone = left + right;
                juce::Array<int> aloneGlyphs;
                juce::Array<float> aloneOffsets;
                font.getGlyphPositions (alone, aloneGlyphs, aloneOffsets);
                const auto aloneWidth = laidOut (font, alone).getWidth();

                for (const auto c : neverDrawn)
                {
                    const auto text = between (left, c, right);
                    const auto where = face + ", " + hex (c) + " in " + alone;

                    juce::Array<int> glyphs;
                    juce::Array<float> offsets;
                    font.getGlyphPositions (text, glyphs, offsets);

                    // getGlyphPositions gives one more offset than glyphs (the end of the last
                    // one), so three glyphs have offsets 0 to 3.
                    ASSERT_EQ (glyphs.size(), 3) << where << ": a glyph a character, as JUCE's layouts count them";
                    EXPECT_EQ (glyphs[0], aloneGlyphs[0]) << where;
                    EXPECT_EQ (glyphs[2], aloneGlyphs[1]) << where;
                    // Traced with A and V: offsets[1] equals the alone offset of V, so A keeps its
                    // width and any kerning with V; offsets[2] equals it too, so the character
                    // adds 0; offsets[3] equals the alone end, so V is unchanged.
                    EXPECT_EQ (offsets[1], aloneOffsets[1]) << where;
                    EXPECT_EQ (offsets[2], aloneOffsets[1]) << where << ": no width";
                    EXPECT_EQ (offsets[3], aloneOffsets[2]) << where;
                    EXPECT_EQ (font.getStringWidthFloat (text), font.getStringWidthFloat (alone)) << where;

                    const auto layout = laidOut (font, text);
                    // The character must not break the line either; line and paragraph separators
                    // are in the list.
                    EXPECT_EQ (layout.getNumLines(), 1) << where;
                    EXPECT_EQ (layout.getWidth(), aloneWidth) << where;

                    // The pixels are compared as well, so the character draws nothing, not even
                    // the box of its face.
                    EXPECT_TRUE (samePixels (line (font, text), line (font, alone))) << where << " is drawn as more than its two letters";
                }
            }
        }
    }

    TEST (Fonts, NeverDrawnCharactersAFaceHasSpacesTabsAndLineBreaksAreLaidOutAsTheFaceLaysThemOut)
    {
        using dacu::fonts::sans;
        using quarn::style::fonts::printed;
        constexpr juce::juce_wchar softHyphen = 0xAD;

        // IBM Plex Sans Condensed and JetBrains Mono draw a soft hyphen; Inter has none.
        const std::tuple<juce::Font, juce::juce_wchar, bool> faces[] = {
            { printed (20.0f, 0), softHyphen, true },
            { dacu::fonts::mono (20.0f, false), softHyphen, true },
            { sans (20.0f, dacu::fonts::regular), softHyphen, false },
        };

        // For Inter, "A", soft hyphen, "V" must render exactly like "AV"; for the other two faces
        // it must differ.
        for (const auto& [font, c, drawn] : faces)
            EXPECT_EQ (samePixels (line (font, between ("A", c, "V")), line (font, "AV")), ! drawn)
                << font.getTypefaceName() << ", " << hex (c);

        // Drawn spaces keep their widths: the no-break and thin spaces, and the ideographic
        // space, which an installed face fills in.
        const auto font = sans (20.0f, dacu::fonts::regular);

        for (const juce::juce_wchar space : { 0xA0, 0x2009, 0x3000 })
        {
            const auto width = font.getStringWidthFloat (juce::String::charToString (space));
            EXPECT_GT (width, 2.0f) << hex (space);
            EXPECT_NEAR (font.getStringWidthFloat (between ("H", space, "I")), font.getStringWidthFloat ("HI") + width, 1e-3f) << hex (space);
        }

        // Tabs and line breaks are laid out by the face itself, as JUCE's layouts expect.
        const auto own = juce::Typeface::createSystemTypefaceFor (DacuFonts::InterRegular_ttf, (size_t) DacuFonts::InterRegular_ttfSize);

        // The typeface the font functions give must lay out tab, line feed and carriage return
        // with the very glyphs and offsets of the raw Inter face, so its fallback does not touch
        // them.
        for (const juce::juce_wchar c : { 0x09, 0x0A, 0x0D })
        {
            const auto text = between ("A", c, "V");
            juce::Array<int> glyphs, ownGlyphs;
            juce::Array<float> offsets, ownOffsets;
            font.getTypefacePtr()->getGlyphPositions (text, glyphs, offsets);
            own->getGlyphPositions (text, ownGlyphs, ownOffsets);
            EXPECT_EQ (glyphs, ownGlyphs) << hex (c);
            EXPECT_EQ (offsets, ownOffsets) << hex (c);
        }

        // The line feed between A and V must still start a second line in a layout.
        EXPECT_EQ (laidOut (font, between ("A", 0x0A, "V")).getNumLines(), 2);
    }

    using Lookup = const char* (*) (const char*, int&);
    using FileLookup = const char* (*) (const char*);

    // Lookups match exact, case-sensitive resource names within their own table; names from the
    // other table, file names, empty names and null all give null with a size of 0.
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
            // Starting at -1 shows that a lookup writes 0 on a miss and does not leave the size
            // untouched.
            auto size = -1;
            EXPECT_EQ (c.lookup (c.name, size), c.data) << (c.name != nullptr ? c.name : "null");
            EXPECT_EQ (size, c.size) << (c.name != nullptr ? c.name : "null");
        }

        // More than 100000 bytes rules out an empty or cut-off font resource.
        EXPECT_GT (DacuFonts::InterRegular_ttfSize, 100000) << "a whole font file";
    }

    TEST (Resources, OriginalFileNamesFollowTheListAndTakeAnyName)
    {
        // Names map to their original file names only within their own table; the licence name in
        // the other table, an empty name and null all give null.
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
            // juce::String turns null into an empty string, so this check cannot tell null from
            // empty; the next one checks nullness on its own.
            EXPECT_EQ (juce::String (found), juce::String (expected)) << (name != nullptr ? name : "null");
            EXPECT_EQ (found == nullptr, expected == nullptr) << (name != nullptr ? name : "null");
        }

        // Each table holds namedResourceListSize entries; the expected lists pin their order, font
        // files before licence texts.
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

    // The licence texts are decoded with their byte sizes, not up to a terminator, and each must
    // name the licence, end in a line feed and contain no carriage return.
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

        // The combined text of the first layer must hold the four licences in the order of the
        // faces, and end with an empty line after the last one.
        const auto dacu = dacu::fonts::licences();
        const auto inter = dacu.indexOf ("The Inter Project Authors");
        const auto jetBrains = dacu.indexOf ("The JetBrains Mono Project Authors");
        const auto michroma = dacu.indexOf ("The Michroma Project Authors");
        const auto chakra = dacu.indexOf ("The Chakra Petch Project Authors");
        EXPECT_TRUE (0 <= inter && inter < jetBrains && jetBrains < michroma && michroma < chakra);
        EXPECT_TRUE (dacu.endsWith ("\n\n"));

        // The second layer's text is expected to hold the licence mentioning "IBM Corp." before
        // the Unbounded one, and to end exactly with the Unbounded text, with no extra empty line
        // after it.
        const auto quarn = quarn::style::fonts::licences();
        EXPECT_LT (quarn.indexOf ("IBM Corp."), quarn.indexOf ("The Unbounded Project Authors"));
        EXPECT_TRUE (quarn.endsWith (juce::String::fromUTF8 (QuarnAssets::UnboundedOFL_txt, QuarnAssets::UnboundedOFL_txtSize)));
        EXPECT_FALSE (quarn.endsWith ("\n\n"));
    }

} // namespace
} // namespace TolvaTest
