#include "processor/TolvaProcessor.h"

#include "processor/SavedState.h"

namespace
{
constexpr int pollMs = 33; // about 30 looks a second at the hand-off

bool onMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}
} // namespace

TolvaProcessor::TolvaProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , PassRecords (static_cast<const PassDetection&> (*this))
    , timer (pollMs, [this] { poll (juce::Time::getMillisecondCounterHiRes() * 0.001); })
{
}

TolvaProcessor::~TolvaProcessor()
{
    // No poll may run while the members go, also when the host unloads the plugin
    // on a thread of its own; the batch then stops its jobs itself.
    timer.stop();
}

const juce::String TolvaProcessor::getName() const { return "Tolva"; }
void TolvaProcessor::releaseResources() {}
double TolvaProcessor::getTailLengthSeconds() const { return 0.0; }
bool TolvaProcessor::acceptsMidi() const { return false; }
bool TolvaProcessor::producesMidi() const { return false; }
bool TolvaProcessor::isMidiEffect() const { return false; }
// createEditor is defined with the window it makes (editor/TolvaWindow.cpp).
bool TolvaProcessor::hasEditor() const { return true; }
int TolvaProcessor::getNumPrograms() { return 1; }
int TolvaProcessor::getCurrentProgram() { return 0; }
void TolvaProcessor::setCurrentProgram (int) {}
const juce::String TolvaProcessor::getProgramName (int) { return {}; }
void TolvaProcessor::changeProgramName (int, const juce::String&) {}

bool TolvaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void TolvaProcessor::prepareToPlay (double sampleRate, int)
{
    prepare (sampleRate);
}

void TolvaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, getTotalNumInputChannels(), getPlayHead(), isNonRealtime());
}

void TolvaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData = Tolva::SavedState::write (savedPass());
}

void TolvaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Not a state of ours: everything stays.
    if (auto pass = Tolva::SavedState::read (data, sizeInBytes))
        restore (std::move (*pass), onMessageThread());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TolvaProcessor();
}
