#include "toolkit/FallbackTypeface.h"

#include "toolkit/ReleasedAtShutdown.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dacu
{

namespace
{
    // Glyph numbers from this bit on name the face that fills in (see the header). The
    // characters JUCE decodes from any bytes, even from a name that is not UTF-8, are
    // below it.
    constexpr int faceShift = 22;
    constexpr int glyphMask = (1 << faceShift) - 1;

    // More faces than any text needs (a byte per character names its face); a
    // character past them keeps the face's box.
    constexpr size_t maxFillers = 250;

    // The face number of the characters that draw nothing (see the header): past every
    // filler's, so that its glyph belongs to no face.
    constexpr int blank = (int) maxFillers + 1;

    // A noncharacter: no font maps it, so every face draws its missing glyph for it.
    constexpr juce::juce_wchar noCharacter = 0x10FFFF;

    /** Characters that are never drawn: controls (a line break in a multi-line text among
        them), line and paragraph separators, and the characters a renderer ignores unless
        it knows them (zero-width spaces and joiners, direction marks, the byte-order mark,
        variation selectors, tags). No face is looked for to draw them. */
    bool neverDrawn (juce::juce_wchar c)
    {
        const auto in = [c] (juce::juce_wchar from, juce::juce_wchar to) { return c >= from && c <= to; };

        return in (0x0000, 0x001F) || in (0x007F, 0x009F)                               // C0 and C1 controls
               || c == 0x00AD || c == 0x034F || c == 0x061C || in (0x115F, 0x1160)      // soft hyphen, joiners, fillers
               || in (0x17B4, 0x17B5) || in (0x180B, 0x180F)                            // Khmer and Mongolian format marks
               || in (0x200B, 0x200F) || in (0x2028, 0x202E) || in (0x2060, 0x206F)     // zero widths, marks, separators
               || c == 0x3164 || in (0xFE00, 0xFE0F) || c == 0xFEFF || c == 0xFFA0      // filler, selectors, byte-order mark
               || in (0xFFF0, 0xFFF8) || in (0x1BCA0, 0x1BCA3) || in (0x1D173, 0x1D17A) // format controls
               || in (0xE0000, 0xE0FFF);                                                // tags, more selectors
    }

    /** Surrogates and noncharacters: no font maps them, so no face is looked for, and
        the face's box shows that the text holds something that is not a character. */
    bool unmapped (juce::juce_wchar c)
    {
        return (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    }

    /** One process-wide lock for the faces: JUCE's faces load glyphs as they are asked
        for them, unguarded, and a filling face serves every typeface. */
    juce::CriticalSection& facesLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    /** Answers kept per character (0 stands for "not asked yet"): a table for the
        Latin scripts that most text is in, a map for the rest. */
    class CharAnswers
    {
    public:
        template <typename Ask>
        std::uint8_t get (juce::juce_wchar c, Ask&& ask)
        {
            if (c >= 0 && c < (juce::juce_wchar) latin.size())
            {
                auto& answer = latin[(size_t) c];

                if (answer == 0)
                    answer = ask();

                return answer;
            }

            if (const auto found = others.find (c); found != others.end())
                return found->second;

            const auto answer = ask();
            others.emplace (c, answer);
            return answer;
        }

    private:
        std::array<std::uint8_t, 0x250> latin {}; // Basic Latin to Latin Extended-B
        std::unordered_map<juce::juce_wchar, std::uint8_t> others;
    };

    /** What a face draws for one character: its outline and its advance (height 1). */
    struct Glyph
    {
        juce::Path outline;
        float advance = 0.0f;

        bool operator== (const Glyph& other) const { return advance == other.advance && outline == other.outline; }
    };

    Glyph glyphOf (juce::Typeface& face, juce::juce_wchar c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

        Glyph glyph;

        if (glyphs.size() == 1 && offsets.size() == 2)
        {
            face.getOutlineForGlyph (glyphs[0], glyph.outline);
            glyph.advance = offsets[1];
        }

        return glyph;
    }

    /** Which characters a face has. JUCE's FreeType faces draw a character their font
        does not map with the font's glyph 0 (.notdef, mostly a box) and say nothing of
        it, so a character the face lacks is one it draws as it draws a noncharacter. */
    class Coverage
    {
    public:
        explicit Coverage (juce::Typeface::Ptr f)
            : face (std::move (f))
            , missing (glyphOf (*face, noCharacter))
        {
        }

        bool has (juce::juce_wchar c)
        {
            return answers.get (c, [&] { return glyphOf (*face, c) == missing ? no : yes; }) == yes;
        }

        const juce::Typeface::Ptr face;

    private:
        static constexpr std::uint8_t yes = 1, no = 2;
        const Glyph missing;
        CharAnswers answers;
    };

    /** The installed faces: JUCE's list of the system's families, each made into a
        face the first time a search reaches it and kept, so that no face is opened
        twice and a character no face has costs one look at each face, not a new
        opening of every font file. */
    class SystemFaces
    {
    public:
        juce::Typeface::Ptr faceFor (juce::juce_wchar c)
        {
            if (neverDrawn (c) || unmapped (c) || nowhere.count (c) > 0)
                return nullptr;

            // The faces that already fill in come first, so that one text keeps to few faces.
            for (auto* face : found)
                if (face->has (c))
                    return face->face;

            for (auto& face : made)
                if (face->has (c))
                    return use (*face);

            if (! listed)
            {
                families = familiesToTry();
                listed = true;
            }

            while (tried < families.size())
            {
                auto face = juce::Typeface::createSystemTypefaceFor (juce::Font (families[tried++], 10.0f, juce::Font::plain));

                // A file FreeType cannot open gives a face without a name, which draws nothing.
                if (face == nullptr || face->getName().isEmpty())
                    continue;

                made.push_back (std::make_unique<Coverage> (face));

                if (made.back()->has (c))
                    return use (*made.back());
            }

            nowhere.insert (c);
            return nullptr;
        }

    private:
        bool listed = false;
        juce::StringArray families;
        int tried = 0; // families[0 .. tried) are made, or could not be
        std::vector<std::unique_ptr<Coverage>> made;
        std::vector<Coverage*> found; // of made, those that filled in, in that order
        std::unordered_set<juce::juce_wchar> nowhere;

        juce::Typeface::Ptr use (Coverage& face)
        {
            if (std::find (found.begin(), found.end(), &face) == found.end())
                found.push_back (&face);

            return face.face;
        }

        static juce::StringArray familiesToTry()
        {
            // The embedded faces are sans-serif: a sans-serif face fills in for them best.
            juce::StringArray sans, others;

            for (const auto& family : juce::Font::findAllTypefaceNames())
                (family.containsIgnoreCase ("Sans") ? sans : others).add (family);

            sans.addArray (others);
            return sans;
        }
    };

    // The search's faces hold FreeType faces: released with JUCE's other shutdown
    // objects, not after JUCE is gone.
    struct Installed
    {
        std::unique_ptr<SystemFaces> faces;
    };

    SystemFaces& installed()
    {
        return *ReleasedAtShutdown<Installed>::get ([] { return Installed { std::make_unique<SystemFaces>() }; }).faces;
    }
} // namespace

//==============================================================================
struct FallbackTypeface::State
{
    explicit State (juce::Typeface::Ptr face)
        : own (std::move (face))
    {
    }

    Coverage own;
    std::vector<juce::Typeface::Ptr> fillers; // the face of glyph number k << faceShift is fillers[k - 1]
    CharAnswers faceOf;                       // per character, 1 + its face's number (0 for the own face)

    /** The number of the face that draws c: 0 for the own face, k for fillers[k - 1]. */
    int faceNumber (juce::juce_wchar c)
    {
        return faceOf.get (c, [&] { return (std::uint8_t) (1 + findFace (c)); }) - 1;
    }

    int findFace (juce::juce_wchar c)
    {
        if (own.has (c))
            return 0;

        // JUCE's layouts break lines at a line feed or a carriage return and step over a
        // tab by the width the face gives it: those stay the face's. Any other character
        // that is never drawn would show as the face's box.
        if (neverDrawn (c))
            return c == '\t' || c == '\n' || c == '\r' ? 0 : blank;

        const auto filler = installed().faceFor (c);

        if (filler == nullptr)
            return 0;

        for (size_t i = 0; i < fillers.size(); ++i)
            if (fillers[i] == filler)
                return (int) i + 1;

        if (fillers.size() >= maxFillers)
            return 0;

        fillers.push_back (filler);
        return (int) fillers.size();
    }

    juce::Typeface& face (int number) { return number == 0 ? *own.face : *fillers[(size_t) number - 1]; }

    bool ownHasAll (const juce::String& text)
    {
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
            if (faceNumber (t.getAndAdvance()) != 0)
                return false;

        return true;
    }

    /** The face of a glyph number and the glyph's number in it; no face, so nothing
        drawn, for a blank character's glyph or a number this typeface never gave. */
    std::pair<juce::Typeface*, int> glyphIn (int glyphNumber)
    {
        const auto number = glyphNumber < 0 ? 0 : glyphNumber >> faceShift;

        if (number == 0)
            return { own.face.get(), glyphNumber };

        if ((size_t) number > fillers.size())
            return { nullptr, 0 };

        return { fillers[(size_t) number - 1].get(), glyphNumber & glyphMask };
    }
};

// The face is not shared yet: making its state needs no lock.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr face)
    : juce::Typeface (face->getName(), face->getStyle())
    , state (std::make_unique<State> (std::move (face)))
{
}

FallbackTypeface::~FallbackTypeface() = default;

float FallbackTypeface::getAscent() const { return state->own.face->getAscent(); }
float FallbackTypeface::getDescent() const { return state->own.face->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return state->own.face->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return state->own.face->isHinted(); }

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    const juce::ScopedLock lock (facesLock());

    if (state->ownHasAll (text))
        return state->own.face->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    const juce::ScopedLock lock (facesLock());

    if (state->ownHasAll (text))
    {
        state->own.face->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    xOffsets.add (0.0f);
    auto x = 0.0f;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        // A run of characters that one face draws, with the blank ones among them: the face
        // lays out the run without them, so that they change nothing of it, not even the
        // kerning of the letters either side.
        const auto start = t;
        auto number = blank;
        juce::String drawn;
        drawn.preallocateBytes (text.getNumBytesAsUTF8());

        for (; ! t.isEmpty(); ++t)
        {
            const auto c = *t;
            const auto face = state->faceNumber (c);

            if (face == blank)
                continue;

            if (number != blank && face != number)
                break;

            number = face;
            drawn += c;
        }

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;

        if (number == blank)
            runOffsets.add (0.0f);
        else
            state->face (number).getGlyphPositions (drawn, runGlyphs, runOffsets);

        // A blank character's glyph sits where the next one starts and takes no width.
        auto next = 0;

        for (auto s = start; s != t; ++s)
        {
            if (state->faceNumber (*s) == blank)
            {
                glyphs.add (blank << faceShift);
            }
            else
            {
                if (next == runGlyphs.size())
                    continue;

                const auto glyph = runGlyphs[next++];
                jassert (glyph >= 0 && glyph <= glyphMask);
                glyphs.add (number == 0 ? glyph : (number << faceShift) | (glyph & glyphMask));
            }

            xOffsets.add (x + runOffsets[next]);
        }

        x += runOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    const juce::ScopedLock lock (facesLock());
    const auto [face, glyph] = state->glyphIn (glyphNumber);
    return face != nullptr && face->getOutlineForGlyph (glyph, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    const juce::ScopedLock lock (facesLock());
    const auto [face, glyph] = state->glyphIn (glyphNumber);
    return face != nullptr ? face->getEdgeTableForGlyph (glyph, transform, fontHeight) : nullptr;
}

//==============================================================================
juce::Typeface::Ptr fonts::systemFaceFor (juce::juce_wchar c)
{
    const juce::ScopedLock lock (facesLock());
    return installed().faceFor (c);
}

} // namespace dacu
