#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <utility>

/** A file read as bytes, for the parsers that look at a file's frames without decoding
    it (the MP3 frame scan, the FLAC frame check).
*/
namespace Tolva::FileBytes
{

/** Bytes taken by the ID3v2 tag at the start of data (header, body and footer), or 0
    when data does not start with one. The size may reach past the end of data.
*/
inline std::size_t id3v2Bytes (const unsigned char* data, std::size_t size) noexcept
{
    if (size < 10 || std::memcmp (data, "ID3", 3) != 0)
        return 0;

    // The body's size: four 7-bit bytes, most significant first.
    const std::size_t body = (std::size_t (data[6] & 0x7f) << 21) | (std::size_t (data[7] & 0x7f) << 14)
                             | (std::size_t (data[8] & 0x7f) << 7) | std::size_t (data[9] & 0x7f);
    const bool footer = (data[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

/** parse (data, size) over the whole file, memory-mapped read-only and released before
    returning; ifUnmapped when the file cannot be mapped (missing, empty, no access).
*/
template <typename Result, typename Parse>
Result parseMapped (const juce::File& file, Result ifUnmapped, Parse&& parse)
{
    const juce::MemoryMappedFile mapped (file, juce::MemoryMappedFile::readOnly);

    if (mapped.getData() == nullptr || mapped.getSize() == 0)
        return ifUnmapped;

    return std::forward<Parse> (parse) (static_cast<const unsigned char*> (mapped.getData()), mapped.getSize());
}

} // namespace Tolva::FileBytes
