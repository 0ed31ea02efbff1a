#pragma once

#include <juce_core/juce_core.h>

/** AIFF chunks read straight from the file, without JUCE's reader.

    JUCE's AIFF reader believes the entry counts of a file's comment (COMT) and marker
    (MARK) chunks: it reads up to 65,535 entries from each, past the chunk's end and
    the file's, and keeps every one. A damaged or hostile file of a few kilobytes made
    of such chunks keeps it busy for minutes. No real file counts more entries than
    its chunk holds.
*/
namespace Tolva::Aiff
{

/** False when a comment or marker chunk of the file counts more entries than its
    length, or the rest of the file, can hold (each takes at least 8 bytes); true for
    every other file, AIFF or not, and for one that cannot be opened (its reader will
    say so).
*/
bool entriesFitTheirChunks (const juce::File& file);

} // namespace Tolva::Aiff
