#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** FLAC frames read straight from the file, without decoding: how much of the audio that
    the stream's header promises a file really holds.

    JUCE's FLAC reader zero-fills whatever the decoder could not give and reports success,
    so a file cut inside its audio would be measured with a silent end. The stream's last
    whole frames tell where the audio stops.
*/
namespace Tolva::Flac
{

/** Samples per channel, from the start, that the whole frames of size bytes of a FLAC file
    hold: the length the stream's header gives when the file ends with its last frame (tags
    after it allowed), less when the file was cut inside its audio, 0 when it was cut before
    its first frame.

    -1 when that can't be told, which callers take as "whole": not FLAC, a header with no
    length, frames too large to find at the end, or more false headers there than are worth
    checking. A false sync in the audio data never shortens a whole file: a header only
    counts once the checksum of the frame before it closes exactly where it starts.
*/
juce::int64 wholeSamples (const unsigned char* data, std::size_t size);

/** wholeSamples() of a file, memory-mapped read-only: only its start and its last frames
    are touched. -1 when the file cannot be mapped.
*/
juce::int64 wholeSamplesOfFile (const juce::File& file);

/** Samples per channel that libFLAC decodes from a FLAC file read from start to end
    (frames it cannot decode are passed over, as JUCE's reader passes them): the length
    where wholeSamplesOfFile() can't tell. Decodes the whole file. 0 when it can't be
    opened as FLAC.
*/
juce::int64 decodedSamplesOfFile (const juce::File& file);

} // namespace Tolva::Flac
