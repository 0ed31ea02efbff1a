#pragma once

#include "core/FileBatch.h"
#include "processor/PassDetection.h"
#include "processor/PassRecords.h"
#include "processor/PollTimer.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plugin: what the host (or the standalone app) creates for every instance.

    It passes the audio through untouched, meters the output, recognises playback and
    export passes from the host's play head and offline flag, hands their readings
    and level maps to the message thread through three lock-free slots, keeps the
    last playback and the last export, and saves the last export with the host's
    project. It owns what must outlive an editor window: the file batch, the meters,
    the pass records.

    The work is done by its two halves, which need no more of JUCE than its core and
    audio types: PassDetection, the audio thread's side (the meters, the pass
    tracking, the slots), and PassRecords, the message thread's side (poll, endPass,
    clearReadings and the records). Their members are the processor's own.

    Threads. The host's audio thread runs processBlock and alone touches the meters
    and the pass tracking. The message thread runs the 33 ms timer (poll, endPass),
    the editor and clearReadings, and alone touches the records. The host may call
    getStateInformation and setStateInformation on a thread of its own; they meet
    the message thread only through lock (which guards saved) and restored. The audio
    thread never waits: it hands data over through the slots and publishes the output
    meter as relaxed atomics. The host may destroy the processor on any thread: the
    timer is stopped first, after a poll that is running has returned.
*/
class TolvaProcessor : public juce::AudioProcessor, public Tolva::PassDetection, public Tolva::PassRecords
{
public:
    using ReadingSlot = Tolva::ReadingSlot;
    using MapSlot = Tolva::MapSlot;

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

    Tolva::FileBatch batch; // dropped files; the editor uses only its operations

private:
    Tolva::PollTimer timer; // calls poll every 33 ms on the message thread; made last

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvaProcessor)
};
