#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** MPEG audio Layer III frame headers: the bit rates an MP3 is made with, and how long its
    frames last, read straight from the file without decoding it.
*/
namespace Tolva::Mp3
{

/** One frame header. An invalid header leaves every other field at its default. */
struct Header
{
    bool valid = false;
    bool mpeg1 = false; // MPEG version 1 (else 2 or 2.5)
    bool mono = false;  // channel mode single channel
    int kbps = 0;
    int sampleRate = 0; // Hz
    int frameBytes = 0; // the whole frame, its 4-byte header included
};

/** What a walk over a file's frames found. The empty scan (no frame) has every number 0
    and mpeg1 true.
*/
struct FileScan
{
    int frames = 0;  // frames counted; a leading Xing, Info or VBRI frame is not one
    int minKbps = 0; // 0 when no frame was counted
    int maxKbps = 0;
    int frameRate = 0;     // Hz, of the last frame counted (or of the information frame); 0 when none
    bool mpeg1 = true;     // the last frame counted is MPEG-1; true when none was counted
    double duration = 0.0; // seconds the counted frames last; 0 when no frame rate was found
};

/** Reads the four header bytes at bytes (Layer III only: any other layer is invalid). */
Header readHeader (const unsigned char* bytes);

/** Walks the frames of size bytes of MP3 data: skips a leading ID3v2 tag, resynchronises
    byte by byte over anything that is not a frame followed by another (or by an ID3v1 tag),
    and stops at a trailing ID3v1 tag. Never fails: data without frames gives the empty scan.
*/
FileScan scan (const unsigned char* data, std::size_t size);

/** scan() over the whole file, memory-mapped read-only and released before returning.
    A file that cannot be mapped (missing, empty, no access) gives the empty scan.
*/
FileScan scanFile (const juce::File& file);

} // namespace Tolva::Mp3
