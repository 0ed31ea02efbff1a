#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace dacu
{

/** A typeface made of one face (an embedded one) that draws each character the face
    lacks with an installed face that has it (fonts::systemFaceFor), so that a file
    named in any script reads as itself rather than as a row of missing-glyph boxes.
    The face's name, style and metrics are this typeface's.

    Text the face has throughout is laid out and drawn by the face alone, glyph for glyph,
    so it looks exactly as before. Other text is split into runs by the face that draws
    them; widths, ellipses and drawing all come from the same glyph positions, so they
    agree. A character no installed face has keeps the face's own missing-glyph box.

    A character that is never drawn (a control, a joiner, a direction mark, a variation
    selector and the like) is no face's to fill in. Where the face lacks it, it is blank:
    it draws nothing and takes no width, and the text around it is laid out as if it
    were not there. Tabs, line feeds and carriage returns stay the face's, since JUCE's
    layouts act on them.

    The faces' glyph numbers are kept apart by the face: the face's own pass unchanged
    (its FreeType glyph numbers are the characters, below 2^22); a filling face's are
    its number in the typeface's list (1, 2, ...) times 2^22 plus its own glyph number;
    a blank character's is the number after the last filling face's times 2^22.

    Any thread: the calls of every such typeface, and the search for installed faces,
    take one process-wide lock, since JUCE's faces load glyphs unguarded as they are
    asked for them and one installed face fills in for every typeface. */
class FallbackTypeface final : public juce::Typeface
{
public:
    explicit FallbackTypeface (juce::Typeface::Ptr face);
    ~FallbackTypeface() override;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace dacu

namespace dacu::fonts
{

/** An installed face that has the character, from JUCE's list of the system's font
    families (FreeType's faces; no font path is named here): the first of the faces
    already filling in that has it, else the first family that has it, sans-serif
    families (named "Sans") before the others, each in the list's alphabetical order.
    Null when none has it. Each family is opened once, when a search first reaches it,
    and kept; so are the characters no face has. Any thread. */
juce::Typeface::Ptr systemFaceFor (juce::juce_wchar c);

} // namespace dacu::fonts
