#pragma once

#include "core/ChapterMeter.h"
#include "processor/LiveMeter.h"
#include "processor/MapSlot.h"
#include "processor/ReadingSlot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace Tolva
{

/** The audio thread's side of the processor: everything processBlock does.

    Every block it meters the output for the output meter and publishes the values.
    From the host's play head and offline flag it decides whether a pass is running:
    a playback while the host plays in real time, an export while it renders
    offline. A running pass feeds every sample to the chapter meter, and its reading
    and level map go to the message thread through three slots (see PassRecords,
    which takes them). The audio is never changed.

    Hosts that give a position only where their transport changes (LV2 hosts, by
    the convention of LV2's time:Position) are followed by carrying their last word
    forward: see process().

    [audio thread] Only the audio thread touches the meters and the pass tracking;
    prepare() may change them too, since a host never runs it beside a block. The
    slots and the published meter values are atomics that the message thread reads.
*/
class PassDetection
{
public:
    /** Timeline jumps up to this many samples continue a pass: hosts may move their
        position a little between blocks, a seek or a loop moves it further. */
    static constexpr std::int64_t largestStep = 2048;

    /** A new sample rate, or a new start: ends a running pass with its reading (as
        if the host had stopped) and clears the meters. */
    void prepare (double sampleRate);

    /** One block of audio as the host delivers it: the buffer's first one or two
        channels, of which the first `inputChannels` are input (a mono input is
        metered as two identical channels), the host's play head (may be null) and
        whether the host renders offline.

        The pass rule follows the host's word. A block with a position of its own
        runs while the host plays; offline, a host that has never said it plays
        while rendering runs while its position moves. A block without one, from a
        host that gave positions before, carries the last one forward: on from where
        it was while the host said it was rolling (so the pass goes on), standing
        still while it said it was stopped (so the block is outside any pass, as an
        export's pre-roll is); such a host's playing flag is its word from then on,
        offline too. A host that never gives a position runs a pass while it renders
        offline, unless it has said it plays offline. */
    void process (const juce::AudioBuffer<float>& buffer, int inputChannels, juce::AudioPlayHead* playHead,
                  bool offline);

    //==============================================================================
    ChapterMeter meter; // measures the running pass
    LiveMeter live;     // the output meter's state

    // The output meter, written on every block with input channels (relaxed), read
    // by the editor's timer, which may combine values of two blocks. dB, -100 for
    // silence; 0 until the first block.
    std::atomic<float> outputRmsDb[2] {};
    std::atomic<float> outputHoldDb[2] {};
    std::atomic<float> outputPeakDb[2] {};
    std::atomic<int> outputChannels { 0 };
    std::atomic<juce::uint32> lastBlockMs { 0 }; // getMillisecondCounter() at the last block; 0 never
    std::atomic<bool> resetPeaks { false };      // set by the editor, taken by the audio thread

    // Pass tracking.
    bool passActive = false;
    bool passOffline = false;           // the running pass is an offline render
    bool hostPlaysOffline = false;      // the host said it plays while rendering offline; stays true
    bool lastBlockOffline = false;      // the mode of the previous block
    std::int64_t expectedPosition = -1; // where the next block should start; -1 none
    std::int64_t lastPosition = -1;     // the position of the previous block; -1 none
    int passCount = 0;                  // passes started; the running pass's number
    float passStart = -1.0f;            // host seconds at the pass's start; -1 none
    float lastMapSeconds = 0.0f;        // pass time of the last map publication
    float lastLiveSeconds = 0.0f;       // pass time of the last live publication; 0 none yet

    // The host's last word, for the blocks in which it gives no position.
    bool hostGavePosition = false;   // the play head has given a position; stays true
    bool hostSkipsPositions = false; // ... and later gave a block none; stays true
    bool heldPlaying = false;        // the last position's playing flag
    std::int64_t heldPosition = -1;  // where that position puts the next block; -1 none
    double heldSeconds = -1.0;       // the same in seconds; -1 none

    // The hand-off to the message thread.
    ReadingSlot liveSlot; // the running pass's reading
    ReadingSlot endSlot;  // the reading at the end of a pass
    MapSlot mapSlot;      // the running pass's level map

private:
    struct Position
    {
        bool known = false; // the host gave one, now or before
        bool given = false; // in this block
        bool playing = false;
        std::int64_t samples = -1;
        double seconds = -1.0;
    };

    Position positionOf (juce::AudioPlayHead* playHead);
    void holdPosition (const Position& position, int samples) noexcept;
    void publishMeter (const float* left, const float* right, int channels, int samples) noexcept;
    void startPass (bool offline, float startSeconds) noexcept;
    void endRunningPass() noexcept;
    Reading stamped (bool finished) const noexcept;
};

} // namespace Tolva
