#include "core/Aiff.h"

namespace Tolva::Aiff
{

bool entriesFitTheirChunks (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk() || in.readInt() != (int) juce::ByteOrder::littleEndianInt ("FORM"))
        return true;

    // The chunks as JUCE's reader walks them: from after the form type to the end the
    // form's length gives, each header followed by its length and a pad byte to an
    // even position.
    const auto formLength = in.readIntBigEndian();
    const auto formEnd = std::min (in.getPosition() + formLength, in.getTotalLength());
    in.skipNextBytes (4);

    constexpr juce::int64 smallestEntry = 8;

    while (in.getPosition() + 8 <= formEnd)
    {
        const auto type = in.readInt();
        const auto length = (juce::int64) (juce::uint32) in.readIntBigEndian();
        const auto start = in.getPosition();

        if (type == (int) juce::ByteOrder::littleEndianInt ("COMT") || type == (int) juce::ByteOrder::littleEndianInt ("MARK"))
        {
            // The entries must fit the chunk, and the chunk the file.
            const auto entries = (juce::int64) (juce::uint16) in.readShortBigEndian();
            const auto room = std::min (length, in.getTotalLength() - start) - 2;

            if (entries * smallestEntry > room)
                return false;
        }

        const auto end = start + length;

        if (! in.setPosition (end + (end & 1)))
            break;
    }

    return true;
}

} // namespace Tolva::Aiff
