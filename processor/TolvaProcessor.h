#pragma once

#include "core/ChapterMeter.h"
#include "core/FileBatch.h"
#include "processor/LiveMeter.h"
#include "processor/MapSlot.h"
#include "processor/Pass.h"
#include "processor/ReadingSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

/** The plugin: what the host (or the standalone app) creates for every instance.

    It passes the audio through untouched, meters the output, recognises playback and
    export passes from the host's play head and offline flag, hands their readings
    and level maps to the message thread through three lock-free slots, keeps the
    last playback and the last export, and saves the last export with the host's
    project. It owns what must outlive an editor window: the file batch, the meters,
    the pass records.

    Threads. The host's audio thread runs processBlock and alone touches the meters
    and the pass tracking. The message thread runs the 33 ms timer (poll, endPass),
    the editor and clearReadings, and alone touches the records. The host may call
    getStateInformation and setStateInformation on a thread of its own; they meet
    the message thread only through lock (which guards saved) and restored. The audio
    thread never waits: it hands data over through the slots and publishes the output
    meter as relaxed atomics.
*/
class TolvaProcessor : public juce::AudioProcessor, private juce::Timer
{
public:
    using ReadingSlot = Tolva::ReadingSlot;
    using MapSlot = Tolva::MapSlot;

    /** Timeline jumps up to this many samples continue a pass: hosts may move their
        position a little between blocks, a seek or a loop moves it further. */
    static constexpr std::int64_t largestStep = 2048;

    /** A pass shorter than this is kept as current but never filed as a record. */
    static constexpr float shortestPass = 0.5f;

    /** A running pass with no new live reading for longer than this has ended. */
    static constexpr double silenceSeconds = 1.5;

    TolvaProcessor();
    ~TolvaProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** [message thread] Takes what the audio thread published: the newest level map,
        a pass end (filed through endPass) and the running pass's live reading; ends
        a running pass that has had no new live reading for more than silenceSeconds;
        shows a state restored off the message thread. nowSeconds is a monotonic
        clock (the timer passes JUCE's high-resolution counter). */
    void poll (double nowSeconds);

    /** [message thread] Files a finished pass: current takes it unless it is older,
        and a pass of at least shortestPass becomes the last export (complete, also
        saved with the project) or the last playback. fromAudio: the end came from
        the audio thread, so live readings of this pass and older ones are ignored. */
    void endPass (Tolva::Reading reading, bool fromAudio);

    /** [message thread] Empties the last export, the last playback and saved, and
        current unless a pass is running (which is filed as usual when it ends). */
    void clearReadings();

    //==============================================================================
    Tolva::FileBatch batch;    // dropped files; the editor uses only its operations
    Tolva::ChapterMeter meter; // [audio thread] measures the running pass
    Tolva::LiveMeter live;     // [audio thread] the output meter's state

    // The output meter, written by the audio thread on every block with input
    // channels (relaxed), read by the editor's timer, which may combine values of two
    // blocks. dB, -100 for silence; 0 until the first block.
    std::atomic<float> outputRmsDb[2] {};
    std::atomic<float> outputHoldDb[2] {};
    std::atomic<float> outputPeakDb[2] {};
    std::atomic<int> outputChannels { 0 };
    std::atomic<juce::uint32> lastBlockMs { 0 }; // getMillisecondCounter() at the last block; 0 never
    std::atomic<bool> resetPeaks { false };      // set by the editor, taken by the audio thread

    // Pass tracking [audio thread; prepareToPlay, which never overlaps it].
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

    // The hand-off: written by the audio thread, copied by poll.
    ReadingSlot liveSlot; // the running pass's reading
    ReadingSlot endSlot;  // the reading at the end of a pass
    MapSlot mapSlot;      // the running pass's level map

    // The records and poll's bookkeeping [message thread only].
    std::uint32_t seenLive = 0, seenEnd = 0, seenMap = 0; // slot counters last taken
    std::shared_ptr<Tolva::History> currentMap;           // the newest map taken
    int mapPass = -1;                                     // the pass of currentMap
    double lastLiveTime = 0.0;                            // poll's clock at the last new live reading
    int endedPass = 0;                                    // the newest pass ended by the audio thread
    bool isLive = false;                                  // current is a running pass
    Tolva::Pass current;                                  // the running pass, or the last one filed
    Tolva::Pass lastExport;                               // the last complete pass of at least 0.5 s
    Tolva::Pass lastPlayback;                             // the last playback of at least 0.5 s
    int lastKind = Tolva::Reading::none;                  // the kind of the last pass that reached 0.5 s
    std::uint32_t changes = 0;                            // +1 at every change of the records; wraps

    juce::CriticalSection lock;           // guards saved, and nothing else
    Tolva::Pass saved;                    // the last export for the host's project [under lock]
    std::atomic<bool> restored { false }; // a restore happened off the message thread; poll shows it

private:
    void timerCallback() override;

    void publishMeter (const float* left, const float* right, int channels, int samples);
    void startPass (bool offline, float startSeconds);
    void endRunningPass();
    Tolva::Reading stamped (bool finished) const;
    void fileEarlierPass (int pass);
    void showSaved();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvaProcessor)
};
