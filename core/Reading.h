#pragma once

namespace Tolva
{

/** What one measurement found, live or from a file: the numbers the verdict judges.

    Levels are in dB relative to full scale, with -100 meaning none or not measured;
    times are in seconds, with -1 meaning not measured. The field names are also the
    attribute names of the saved plugin state, so they must not change. A reading
    counts as a measurement of something when rms > -99.
*/
struct Reading
{
    enum Kind
    {
        none = 0,     // nothing measured
        playback = 1, // a real-time pass through the plugin
        complete = 2  // a whole offline render, or a measured file or part of a file
    };

    int kind = none;
    bool finished = false;
    int pass = 0;             // the processor's pass number; 0 for files
    float seconds = 0.0f;     // samples processed / sample rate
    float rms = -100.0f;      // 10 log10 of the mean per-sample power
    float peak = -100.0f;     // largest sample magnitude, dBFS
    float truePeak = -100.0f; // 8x oversampled peak, dBFS
    float noise = -100.0f;    // noise floor in the pauses
    float head = -1.0f;       // room tone before the first voice; 30 = no voice in the first 30 s
    float tail = -1.0f;       // room tone after the last voice, same conventions
    bool headSilent = false;  // most of the head is digital silence
    bool tailSilent = false;
    float gapSilence = 0.0f; // dead silence in runs of 260 ms or more inside the audio
    bool noiseGated = false; // the pauses are digital silence, so no floor (noise is -100)
    int channels = 0;        // 1 or 2, never more
    bool sameChannels = false;
    float sampleRate = 0.0f;
    float startSeconds = -1.0f; // host position at the start of a live pass; -1 = none
};

} // namespace Tolva
