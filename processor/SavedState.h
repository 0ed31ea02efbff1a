#pragma once

#include "processor/Pass.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace Tolva
{

/** The plugin state that the host keeps with its project: the last export, with its
    reading, finish time and level map, as XML in JUCE's binary wrapper for plugin
    state (the magic number "VC2!", the text length, the text on one line, a zero
    byte). A root element Tolva with version 1 holds a LastExport element (the
    Reading's fields and finishedAt as attributes) when there is an export, and that
    holds a Map element (binSeconds, eventsTotal and four Base64 float arrays) when
    the export has a level map.

    The state comes back from a project file that anyone can hand over, so reading
    never trusts it: see read().
*/
namespace SavedState
{
    /** A real state is under 20 KB; anything over this is refused unread. */
    constexpr int maxBytes = 1 << 20;

    /** The root element for a last export (an empty pass gives the bare root).
        Numbers that are not finite are written as their fields' defaults, and map
        values that are not finite or negative as 0, so a state never holds a value
        that read() would refuse. */
    std::unique_ptr<juce::XmlElement> toXml (const Pass& lastExport);

    /** The whole state block for a last export, byte for byte as JUCE's
        AudioProcessor::copyXmlToBinary writes toXml (lastExport). */
    juce::MemoryBlock write (const Pass& lastExport);

    /** The last export held in a state block.

        Gives nothing for a block that is not a valid state, which must change
        nothing: shorter than 9 bytes or over maxBytes, a wrong magic number, a
        length of 0 or less, text that is not UTF-8, text with a DTD, comment or
        CDATA section or with a processing instruction other than the declaration
        at its very start, text that ends inside a hexadecimal character reference
        or holds an entity other than XML's five and character references (JUCE's
        parser reads on past their end), more than 64 tags (the parser recurses once per level), text
        that does not parse, or a root other than Tolva in any letter case.

        A valid state without a LastExport element (in any letter case) gives an
        empty pass. Attributes are found by their exact names. An attribute that is
        missing, not a number, not finite or out of range counts as missing and
        leaves its field's default: kind must be complete (else the whole pass is
        empty), pass a whole number from 0, channels 1 or 2. finishedAt and
        eventsTotal are read as decimal integers (a fraction is cut off, overflow
        counts as missing). A Map comes back whole or not at all: it is dropped when
        an array's Base64 does not decode whole into 4-byte values, or any value is
        not finite or negative; binSeconds must be finite and positive (else 0.1),
        the arrays are cut to 1024 bins and 64 overs and a pair to the shorter of
        the two, and eventsTotal is raised to the number of overs kept.
    */
    std::optional<Pass> read (const void* data, int sizeInBytes);
} // namespace SavedState

} // namespace Tolva
